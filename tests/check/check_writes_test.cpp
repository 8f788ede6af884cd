// --check and --explain check their own output: one that cannot be written
// whole (a full device, a reader that has gone) ends with status 2 and the
// reason on standard error, not with the status of the deck's diagnostics.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "broken_outputs.h"
#include "check_support.h"
#include "program.h"

namespace df::test {
namespace {

struct WriteCase {
  const char* name;
  const char* option;
  std::string deck;
  std::function<void()> output;
  std::string err;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// A deck that has something to say: NJOB 0 is a warning.
std::string warned_deck() {
  std::vector<std::string> lines = lines_of(example("methods/method3.dat"));
  lines[0] = "    0";
  return joined(lines);
}

// A deck whose explanation is far larger than a pipe holds.
std::string long_deck() {
  std::string deck;
  for (int k = 0; k < 200; ++k) deck += example("methods/method3.dat");
  return deck;
}

class CheckOutput : public testing::TestWithParam<WriteCase> {};

TEST_P(CheckOutput, ThatCannotBeWrittenEndsWithStatusTwoAndTheReason) {
  const WriteCase& c = GetParam();
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", c.deck);
  const ProgramResult r = run_executable_args(dir, {c.option, "deck.dat"}, "", c.output);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(read_file(dir + "/deck.dat"), c.deck);
}

INSTANTIATE_TEST_SUITE_P(
    Check, CheckOutput,
    testing::Values(
        WriteCase{"ExplanationOnAFullDevice", "--explain", example("methods/method3.dat"),
                  to_a_full_device,
                  "designflood: cannot write the explanation to standard output: No space left "
                  "on device\n"},
        WriteCase{"DiagnosticsOnAFullDevice", "--check", warned_deck(), to_a_full_device,
                  "designflood: cannot write the diagnostics to standard output: No space left "
                  "on device\n"},
        WriteCase{"ExplanationIntoAPipeWithoutReader", "--explain", long_deck(),
                  to_a_closed_pipe,
                  "designflood: cannot write the explanation to standard output: Broken pipe\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing to say is nothing to write on standard output: a full device
// there does not change the status of a deck without diagnostics, and the
// count of what was checked still goes to standard error.
TEST(CheckOutput, NothingToSayOnAFullDeviceIsStillNothingToSay) {
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", example("methods/method3.dat"));
  const ProgramResult r = run_executable_args(dir, {"--check", "deck.dat"}, "", to_a_full_device);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "deck.dat: 1 job, 2 basins; no problems found\n");
}

}  // namespace
}  // namespace df::test
