// A stop carries where in the deck it happened: the job, the basin and its
// title, the card and its line (and the columns of a field that did not
// read), and what was being computed.  Small decks of one job, run through
// the job loop in memory.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "arith/real.h"
#include "jobs/job_loop.h"
#include "records.h"

namespace df::test {
namespace {

// One job of two return periods; the storm of twelve one-hour steps.
const std::string kJob = "    1\n    2\n   10    100.00\n   50    200.00\n";
const std::string kStorm = "0 0\n    0   12      1.00    0     0.000\n    3\n   20.00   15.00   12.00\n";

// The optionals are all compared, so an empty one demands that the stop leave that part unset; it
// does not skip the check.
struct StopCase {
  const char* name;
  std::string deck;
  std::string code;
  // Lines count from 1. When the deck runs out, the line is the one the missing card would have
  // had: 12 for a deck of 11 lines.
  std::optional<long> line;
  // Columns count from 1 and both ends belong to the field: 11 to 20 is the second field of ten,
  // blanks included, while field_text holds only 48.OOO.
  std::optional<std::size_t> first_column;
  std::optional<std::size_t> last_column;
  std::optional<int> job;
  std::optional<int> basin;
  std::optional<std::string> title;
  std::optional<std::string> card;
  std::optional<std::string> computing;
  std::optional<std::string> quantity;
  std::optional<std::string> field_text;
};

// Returns the stop by value, since the run it came from ends with this function. The
// floating-point flags are cleared before the run and again after a stop, so that one case cannot
// disturb the next.
RunError stop_of(const std::string& deck) {
  MemoryRun m(deck);
  clear_fp();
  try {
    run_jobs(*m.run);
  } catch (const RunError& e) {
    clear_fp();
    return e;
  }
  // A deck that runs to its end also comes back as an error, so the case fails on its comparisons.
  return RunError("no stop", 0);
}

TEST(StopPlace, TheErrorSaysWhereInTheDeck) {
  const StopCase cases[] = {
      {"a field that does not read",
       kJob + "    1    1\n" + kStorm + "KAWA RIVER\n    12.500    48.OOO     1.000     0.650\n",
       "F6103", 11, 11, 20, 1, 1, "KAWA RIVER", "N1", {}, {}, "48.OOO"},
      {"a card short", kJob + "    1    1\n" + kStorm + "KAWA RIVER\n    12.500    48.000     1.000     0.650\n",
       "F6501", 12, {}, {}, 1, 1, "KAWA RIVER", "P1", {}, {}, {}},
      {"a title card short", kJob + "    1    1\n" + kStorm, "F6501", 10, {}, {}, 1, 1, {}, "J5",
       {}, {}, {}},
      {"too many ratios", kJob + "    1    1\n0 0\n    0   12      1.00    0     0.000\n   17\n",
       "F6900", 8, {}, {}, 1, {}, {}, "S3", {}, "NRATIO", {}},
      {"a step of zero", kJob + "    1    1\n0 0\n    0   12      0.00    0     0.000\n", "M6103",
       7, {}, {}, 1, {}, {}, "S2", "the number of rainfall steps", {}, {}},
      {"a flood of no step",
       kJob + "    1    1\n" + kStorm + "KAWA RIVER\n    12.500    48.000     0.000     0.650\n    0\n",
       "M6103", 11, {}, {}, 1, 1, "KAWA RIVER", "N1",
       "the flood hydrograph of the 10-year return period", {}, {}},
      {"a negative area in a power",
       kJob + "    1    1\n" + kStorm + "KAWA RIVER\n    12.000   -45.000     1.000     0.600\n    0\n",
       "M6201", 11, {}, {}, 1, 1, "KAWA RIVER", "N1", "the Nakayasu unit hydrograph", {}, {}},
      {"a zone of no length",
       kJob + "    1    2\n" + kStorm +
           "ZONES\n    1      1.00      9.00      0.70      0.00      0.50\n       5.0       0.0      30.0\n",
       "M6103", 12, {}, {}, 1, 1, "ZONES", "A2", {}, {}, {}},
  };
  for (const StopCase& c : cases) {
    const RunError e = stop_of(c.deck);
    EXPECT_EQ(e.code(), c.code) << c.name;
    EXPECT_EQ(e.line, c.line) << c.name;
    EXPECT_EQ(e.first_column, c.first_column) << c.name;
    EXPECT_EQ(e.last_column, c.last_column) << c.name;
    EXPECT_EQ(e.job, c.job) << c.name;
    EXPECT_EQ(e.basin, c.basin) << c.name;
    EXPECT_EQ(e.basin_title, c.title) << c.name;
    EXPECT_EQ(e.card, c.card) << c.name;
    EXPECT_EQ(e.computing, c.computing) << c.name;
    EXPECT_EQ(e.quantity, c.quantity) << c.name;
    EXPECT_EQ(e.field_text, c.field_text) << c.name;
    EXPECT_EQ(e.deck, "deck.dat") << c.name;
  }
}

}  // namespace
}  // namespace df::test
