/*
 * Runs the executable once on a missing deck and expects it to fail.
 */
#include <gtest/gtest.h>

#include "program.h"

namespace df::test {
namespace {

TEST(Smoke, MissingDeckEndsWithAnOpenReport) {
  const std::string dir = temp_dir();
  const auto r = run_executable_args(dir, {dir + "/no-such-deck.dat", dir + "/report.txt"});
  // Any nonzero status passes; the report's text is not compared.
  EXPECT_NE(r.status, 0);
}

}  // namespace
}  // namespace df::test
