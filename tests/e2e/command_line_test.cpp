// The short options, the warnings of a line that holds something in vain,
// and --check=DECK, through the built program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program.h"
#include "shell.h"

namespace df::test {
namespace {

namespace fs = std::filesystem;

TEST(ShortOptions, AreHelpAndVersion) {
  const std::string dir = temp_dir();
  const auto longer = run_executable_args(dir, {"--help"});
  const auto shorter = run_executable_args(dir, {"-h"});
  EXPECT_EQ(shorter.status, 0);
  EXPECT_EQ(shorter.out, longer.out);
  const auto version = run_executable_args(dir, {"-v"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "designflood 1.0.0\n");
  EXPECT_EQ(shorter.err + version.err, "");
}

TEST(ShortOptions, ADeckNamedLikeOneIsGivenAsDotSlash) {
  const std::string dir = temp_dir();
  fs::copy_file(source("examples/batch/decks/kajiyama.dat"), dir + "/-h");
  const auto named = run_executable_args(dir, {"./-h", "a.txt"});
  const auto plain = run_executable_args(dir, {source("examples/batch/decks/kajiyama.dat"), "b.txt"});
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.err, "");
  EXPECT_EQ(read_file(dir + "/a.txt"), read_file(dir + "/b.txt"));
  EXPECT_FALSE(read_file(dir + "/a.txt").empty());
}

struct InVain {
  const char* what;
  std::vector<std::string> extra;  // before the deck and the report
  std::vector<std::string> after;  // after them
  std::string err;
};

// The run is the run without the extra words: the same report and screen,
// status 0, and a warning a line on standard error before the run's own.
TEST(Warnings, ALineHoldingSomethingInVainRunsAsWithoutIt) {
  const InVain cases[] = {
      {"a third file name", {}, {"third.txt"},
       "designflood: warning: the file name third.txt is ignored: a run reads one deck and "
       "writes one report\n"},
      {"--paper without --pdf", {"--paper", "A4"}, {},
       "designflood: warning: --paper a4 has no effect without --pdf\n"},
  };
  const std::string deck = source("examples/batch/decks/rational.dat");
  for (const InVain& c : cases) {
    const std::string dir = temp_dir();
    const auto plain = run_executable_args(dir, {deck, "plain.txt"});
    std::vector<std::string> args = c.extra;
    args.insert(args.end(), {deck, "r.txt"});
    args.insert(args.end(), c.after.begin(), c.after.end());
    const auto r = run_executable_args(dir, args);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.out, plain.out) << c.what;
    EXPECT_EQ(read_file(dir + "/r.txt"), read_file(dir + "/plain.txt")) << c.what;
    EXPECT_FALSE(fs::exists(dir + "/third.txt")) << c.what;
  }
}

// The status stays the run's own: a deck that stops still gives 1, with the
// warning before its error report and the report kept up to the error.
TEST(Warnings, ARunThatStopsKeepsItsStatusAndItsReport) {
  const std::string dir = temp_dir();
  const std::string deck = source("examples/batch/decks/one_card_short.dat");
  const auto plain = run_executable_args(dir, {deck, "plain.txt"});
  const auto r = run_executable_args(dir, {deck, "r.txt", "third.txt"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(r.status, 1);
  const std::string warning =
      "designflood: warning: the file name third.txt is ignored: a run reads one deck and "
      "writes one report\n";
  EXPECT_EQ(r.err, warning + plain.err);
  EXPECT_FALSE(read_file(dir + "/r.txt").empty());
  EXPECT_EQ(read_file(dir + "/r.txt"), read_file(dir + "/plain.txt"));
}

TEST(CheckOption, TakesItsDeckAfterAnEqualsSignAsWell) {
  const std::string dir = temp_dir();
  const std::string deck = source("examples/sample.dat");
  for (const char* option : {"--check", "--explain"}) {
    const auto spaced = run_executable_args(dir, {option, deck});
    const auto joined = run_executable_args(dir, {std::string(option) + "=" + deck});
    EXPECT_EQ(joined.status, spaced.status) << option;
    EXPECT_EQ(joined.out, spaced.out) << option;
    EXPECT_EQ(joined.err, spaced.err) << option;
  }
}

}  // namespace
}  // namespace df::test
