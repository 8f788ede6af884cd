// The CSV as a client loads it: pandas.read_csv on the CSV of every example
// deck and of decks whose titles are not ASCII, each column of its
// documented type, the titles valid UTF-8 while the report keeps the deck's
// bytes.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "program.h"
#include "shell.h"

namespace df::test {
namespace {

// pandas is Debian's, for Debian's own python3.
constexpr const char kPython[] = "/usr/bin/python3";
constexpr int kToolMissing = 77;

#define EXPECT_LOADS(args)                                                                    \
  do {                                                                                        \
    const Shell check = shell(std::string(kPython) + " " +                                    \
                              source("tests/export/check_csv_pandas.py") + " " + (args));     \
    if (check.status == kToolMissing) GTEST_SKIP() << check.out;                              \
    EXPECT_EQ(check.status, 0) << check.out;                                                  \
  } while (0)

TEST(CsvLoad, EveryExampleDecksCsvLoadsWithItsIntegerColumns) {
  const char* const decks[] = {
      "examples/sample.dat",           "examples/methods/method1.dat",
      "examples/methods/method2.dat",  "examples/methods/method3.dat",
      "examples/methods/method4.dat",  "examples/batch/decks/nakayasu.dat",
      "examples/batch/decks/area_routing.dat", "examples/batch/decks/kajiyama.dat",
      "examples/batch/decks/rational.dat",
  };
  const std::string dir = temp_dir();
  std::string files;
  int n = 0;
  for (const char* deck : decks) {
    const std::string csv = dir + "/" + std::to_string(++n) + ".csv";
    const auto r = run_executable_args(dir, {"--csv", csv, source(deck), "r.txt"});
    ASSERT_EQ(r.status, 0) << deck << r.err;
    files += " " + csv;
  }
  // A run that stops on a missing card leaves a CSV that loads as well.
  const std::string stopped = dir + "/stopped.csv";
  const auto r = run_executable_args(
      dir, {"--csv", stopped, source("examples/batch/decks/one_card_short.dat"), "r.txt"});
  ASSERT_EQ(r.status, 1) << r.err;
  EXPECT_LOADS(files + " " + stopped);
}

// A Kajiyama deck of one basin with the title bytes given.
std::string kajiyama_deck(const std::string& title) {
  return "    1\n    1\n   10    230.00\n    1    3\n" + title + "\n      10.0      30.0\n";
}

struct TitleCase {
  const char* what;
  std::string bytes;  // the title card
  std::string utf8;   // the title in the CSV
};

TEST(CsvLoad, ATitleInUtf8CutOrLatin1IsValidUtf8InTheCsvAndTheReportKeepsItsBytes) {
  // 80 bytes: 26 times "RÍO" (3 bytes each) and the first byte of a 27th Í.
  std::string cut;
  for (int k = 0; k < 26; ++k) cut += "R\xC3\x8D";
  cut += "R\xC3";
  std::string whole = cut.substr(0, 79);
  ASSERT_EQ(cut.size(), 80u);
  const TitleCase cases[] = {
      {"an 80-byte UTF-8 title cut inside its last character", cut, whole},
      {"a Latin-1 title", "W\xD6RTHSEE AT ST. P\xC9TER", "W\xC3\x96RTHSEE AT ST. P\xC3\x89TER"},
  };
  for (const TitleCase& c : cases) {
    const std::string dir = temp_dir();
    write_file(dir + "/d.dat", kajiyama_deck(c.bytes));
    const auto r = run_executable_args(dir, {"--csv", "r.csv", "d.dat", "r.txt"});
    ASSERT_EQ(r.status, 0) << c.what << r.err;
    EXPECT_NE(read_file(dir + "/r.txt").find(c.bytes), std::string::npos) << c.what;
    EXPECT_NE(read_file(dir + "/r.csv").find("," + c.utf8 + ","), std::string::npos) << c.what;
    EXPECT_LOADS(dir + "/r.csv --title " + shell_quoted(c.utf8));
  }
}

}  // namespace
}  // namespace df::test
