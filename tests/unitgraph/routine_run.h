// Running one basin routine on a deck in memory: the records it writes and
// the report that ends the run, if one does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records.h"
#include "errors/error.h"
#include "arith/real.h"

namespace df::test {

inline std::string sp(std::size_t n) { return std::string(n, ' '); }

struct Ending {
  bool failed = false;
  std::string text;
  int status = 0;
};

// Calls the routine with the run's job data, as the basin loop does.
template <class Routine>
Ending run_basin(MemoryRun& m, Routine routine) {
  clear_fp();
  try {
    routine(*m.run, m.run->job.NYEAR, m.run->job.RAIN, m.run->job.IYEAR);
  } catch (const RunError& e) {
    clear_fp();
    return {true, e.text, e.status};
  }
  return {};
}

// The run ended with the report and status given, after `records` records.
inline void expect_ending(const Ending& end, const MemoryRun& m, const std::string& text,
                          int status, std::size_t records, const char* name) {
  EXPECT_TRUE(end.failed) << name;
  EXPECT_EQ(end.text, text) << name;
  EXPECT_EQ(end.status, status) << name;
  EXPECT_EQ(m.report.records.size(), records) << name;
}

inline std::vector<std::string> first(const std::vector<std::string>& records, std::size_t n) {
  return {records.begin(), records.begin() + static_cast<std::ptrdiff_t>(std::min(n, records.size()))};
}

inline std::string limit_report(const std::string& description) {
  return "\r\nrun-time error F6900: READ(deck.dat)\r\n- " + description + "\r\n";
}

inline const std::string kDivideByZero =
    "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n";
inline const std::string kInvalid =
    "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n";

}  // namespace df::test
