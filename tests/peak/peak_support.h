// Helpers for the tests of the peak routines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run.h"
#include "errors/error.h"
#include "records.h"

namespace df::test {

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

using Records = std::vector<std::string>;

inline void append(Records& to, const Records& more) { to.insert(to.end(), more.begin(), more.end()); }

// The job data a method routine is called with.
struct JobYears {
  std::int32_t NYEAR = 0;
  Years IYEAR;
  Rains RAIN;
  void add(std::int32_t year, float rain) {
    ++NYEAR;
    IYEAR(NYEAR) = year;
    RAIN(NYEAR) = rain;
  }
};

// The floating-point flags are cleared around every test, so that a test
// that ended on an error leaves nothing for the next one.
class PeakTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_fp(); }
  void TearDown() override { clear_fp(); }
};

// The error that `fails` ends the run with ("no error", status 0, if none).
template <class Fails>
RunError error_of(Fails fails) {
  clear_fp();
  try {
    fails();
  } catch (const RunError& e) {
    clear_fp();
    return e;
  }
  return RunError{"no error", 0};
}

// Runs the routine on the deck and returns the error it ended with; the
// records written are left in `m.report`.
template <class Routine>
RunError failure_of(MemoryRun& m, const JobYears& job, Routine routine) {
  return error_of([&] { routine(*m.run, job.NYEAR, job.RAIN, job.IYEAR); });
}

}  // namespace df::test
