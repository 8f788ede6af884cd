// The console seen from outside.  The screen is a character device: every
// record is sent as it is written, so a title shows while its basin runs and
// comes before an error report that followed it where the two streams meet.
// A unit named USER is the console, named CON.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "one_basin_deck.h"
#include "piped_run.h"
#include "program.h"

namespace df::test {
namespace {

// The short deck's stop: the end-of-file report and where it happened.
std::string end_of_file(const std::string& deck, int lines) {
  return "\r\nrun-time error F6501: READ(" + deck +
         ")\r\n- end of file: a card was read after the last line of the deck (" +
         std::to_string(lines) + " lines)\r\n" + short_deck_stop(deck);
}

TEST(Screen, ATitleShowsWhileItsBasinWaitsForItsNextCard) {
  const std::string dir = temp_dir();
  PipedRun run(dir, {"CON", "r.txt"});
  run.send(kShortDeck);
  EXPECT_TRUE(run.screen_shows(kScreenTitle));
  run.send(kBasinCard);
  const ProgramResult r = run.finish();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kScreenAtNormalEnd);
  EXPECT_EQ(r.err, "");
}

// Standard output and standard error on one file, as a log has them: the
// title comes before the error report that followed it.
TEST(Screen, EveryRecordComesBeforeTheErrorReportThatFollowedIt) {
  const std::string dir = temp_dir();
  write_file(dir + "/short.dat", kShortDeck);
  const ProgramResult r =
      run_executable_args(dir, {"short.dat", "r.txt"}, "", [] { ::dup2(1, 2); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kScreenTitle + end_of_file("short.dat", 5) + "\r\n");
  // A report on the console as well: its records and the screen's, each
  // line ended only when the units are closed after the error report.
  const ProgramResult apart = run_executable_args(dir, {"short.dat", "CON"});
  const ProgramResult merged =
      run_executable_args(dir, {"short.dat", "CON"}, "", [] { ::dup2(1, 2); });
  ASSERT_TRUE(apart.out.ends_with("\r\n\r\n"));
  EXPECT_EQ(merged.out, apart.out.substr(0, apart.out.size() - 4) + apart.err + "\r\n\r\n");
}

// USER counts as CON, and the unit is named CON in the reports.
TEST(Console, AUserDeckIsTheConsoleNamedCon) {
  const std::string dir = temp_dir();
  for (const char* name : {"user", "User.dat"}) {
    const ProgramResult r = run_executable_args(dir, {name, "r.txt"}, kShortDeck);
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.err, end_of_file("CON", 5)) << name;
  }
}

}  // namespace
}  // namespace df::test
