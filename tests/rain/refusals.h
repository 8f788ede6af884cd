// What the rain tests expect of a run that ends on an error: the report on
// standard error and the exit status.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "errors/error.h"
#include "arith/real.h"

namespace df::test {

inline const std::string kDivideByZero =
    "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n";
inline const std::string kInvalid =
    "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n";

// The report of a deck beyond a capacity (the deck is named deck.dat).
inline std::string limit_report(const std::string& what) {
  return "\r\nrun-time error F6900: READ(deck.dat)\r\n- " + what + "\r\n";
}

inline void expect_run_error(const std::function<void()>& fails, const std::string& text,
                             int status, const std::string& name) {
  clear_fp();
  try {
    fails();
    ADD_FAILURE() << name << ": the run goes on";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text, text) << name;
    EXPECT_EQ(e.status, status) << name;
  }
}

}  // namespace df::test
