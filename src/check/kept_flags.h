// The check's own arithmetic (its messages, its bounds) must leave the
// floating-point flags as the run's formulas left them: a flag it raised
// would end the next formula called as if that formula had failed.
#pragma once

#include <cfenv>

namespace df {

class KeptFlags {
 public:
  KeptFlags() { std::fegetexceptflag(&flags_, FE_ALL_EXCEPT); }
  ~KeptFlags() { std::fesetexceptflag(&flags_, FE_ALL_EXCEPT); }
  KeptFlags(const KeptFlags&) = delete;
  KeptFlags& operator=(const KeptFlags&) = delete;

 private:
  std::fexcept_t flags_;
};

}  // namespace df
