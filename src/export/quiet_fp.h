// The run checks the floating-point flags whenever a value is stored, so
// that an overflow in a formula ends the run.  Work done beside the report
// (number text, drawing) must neither raise a flag that the next store would
// take for the formula's, nor clear one that a formula raised: it runs with
// the flags put aside and given back afterwards.
#pragma once

#include <cfenv>

namespace df {

class QuietFp {
 public:
  QuietFp() { std::feholdexcept(&saved_); }
  ~QuietFp() { std::fesetenv(&saved_); }
  QuietFp(const QuietFp&) = delete;
  QuietFp& operator=(const QuietFp&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace df
