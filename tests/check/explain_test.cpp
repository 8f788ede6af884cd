// designflood --explain: every line of the deck, the card it is, its text
// under a ruler and each field read from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check_support.h"
#include "program.h"

namespace df::test {
namespace {

ProgramResult explain(const std::string& deck) {
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", deck);
  return run_executable_args(dir, {"--explain", "deck.dat"});
}

// The card of every "line N: ..." heading, in order.
std::vector<std::string> cards_of(const std::string& out) {
  std::vector<std::string> ids;
  for (const std::string& line : lines_of(out)) {
    if (line.rfind("line ", 0) != 0) continue;
    const std::size_t colon = line.find(": ");
    ids.push_back(line.substr(colon + 2, line.find(',', colon) - colon - 2));
  }
  return ids;
}

bool has_line_starting(const std::string& out, const std::string& start) {
  for (const std::string& line : lines_of(out))
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

struct MethodDeck {
  const char* name;
  std::vector<std::string> cards;  // the card of each line, from the deck reference
  std::vector<std::string> headings;
  std::vector<std::string> fields;  // field lines, as far as their text
};

TEST(DeckExplain, ShowsEveryLineOfADeckOfEachMethod) {
  const MethodDeck decks[] = {
      {"methods/method1.dat",
       {"J1", "J2", "J3", "J3", "J3", "J4", "S1", "S2", "S3", "S4", "S4", "S4", "J5", "N1", "P1"},
       {"line 4: J3, return period 2 of job 1", "line 11: S4, intensity ratios of job 1 (line 2 of 3)",
        "line 14: N1, Nakayasu basin card of basin 1 of job 1"},
       {"  AREA      11-20   \"    48.000\"  48 km2           basin area",
        "  TSTEP     11-20   \"      1.00\"  1 h              length of one rainfall step",
        "  RATIO(6)  1-8     \"    7.83\"    7.83 %/h",
        "  TITLE     1-80    \"ASA RIVER AT THE RAILWAY BRIDGE\"",
        "  CN        3       \"0\"           0                SCS curve number"}},
      {"methods/method2.dat",
       {"J1", "J2", "J3", "J3", "J4", "S1", "S2", "S3", "S4", "S4", "S4", "J5", "A1", "A2", "A2", "A2", "P1"},
       {"line 15: A2, zone card 2 of basin 1 of job 1", "line 17: P1, print option of basin 1 of job 1"},
       {"  ZLEN      11-20   \"       2.5\"  2.5 km           length of the zone along the flow path",
        "  -         36-45   \"          \"  0 (blank)"}},
      {"methods/method3.dat",
       {"J1", "J2", "J3", "J3", "J3", "J4", "J5", "K1", "J5", "K1"},
       {"line 9: J5, title of basin 2 of job 1", "line 10: K1, Kajiyama basin card of basin 2 of job 1"},
       {"  AREA      11-20   \"     120.0\"  120 km2"}},
      {"methods/method4.dat",
       {"J1", "J2", "J3", "J3", "J3", "J4", "J5", "R1", "R2", "R2", "R2"},
       {"line 10: R2, reach card 2 of basin 1 of job 1"},
       {"  KF        26-30   \"    2\"       2", "  DELL      1-10    \"     600.0\"  600 m"}},
  };
  for (const MethodDeck& d : decks) {
    const ProgramResult r = explain(example(d.name));
    EXPECT_EQ(r.status, 0) << d.name;
    EXPECT_EQ(cards_of(r.out), d.cards) << d.name;
    for (const std::string& h : d.headings) EXPECT_TRUE(has_line_starting(r.out, h)) << d.name << ": " << h;
    for (const std::string& f : d.fields) EXPECT_TRUE(has_line_starting(r.out, f)) << d.name << ": " << f;
  }
}

// The card's text stands under a column ruler.
TEST(DeckExplain, PutsTheCardUnderAColumnRuler) {
  const ProgramResult r = explain(example("methods/method4.dat"));
  const std::vector<std::string> out = lines_of(r.out);
  std::size_t at = 0;
  while (at < out.size() && out[at] != "line 8: R1, Rational basin card of basin 1 of job 1") ++at;
  ASSERT_LT(at + 4, out.size());
  EXPECT_EQ(out[at + 1], "               1         2         3");
  EXPECT_EQ(out[at + 2], "      123456789012345678901234567890");
  EXPECT_EQ(out[at + 3], "      ------------------------------");
  EXPECT_EQ(out[at + 4], "          3      2.50      0.80    2");
}

// A deck that cannot be read: the error under its line, the lines after it
// shown as not read, status 1.
TEST(DeckExplain, ShowsTheErrorUnderItsLineAndTheLinesNeverRead) {
  std::vector<std::string> lines = lines_of(example("methods/method4.dat"));
  lines[8] = "     8OO.0      12.0";
  const ProgramResult r = explain(joined(lines));
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> out = lines_of(r.out);
  std::size_t at = 0;
  while (at < out.size() && out[at] != "line 9: R2, reach card 1 of basin 1 of job 1") ++at;
  ASSERT_LT(at, out.size());
  bool error = false;
  for (std::size_t k = at; k < out.size() && out[k] != "line 10: not read: the run does not come to it"; ++k)
    if (out[k].rfind("  deck.dat:9:1-10: error: DELL of R2, reach card 1 of basin 1 of job 1: invalid real", 0) == 0)
      error = true;
  EXPECT_TRUE(error) << r.out;
  EXPECT_TRUE(has_line_starting(r.out, "line 11: not read: the run does not come to it"));
  EXPECT_EQ(r.err, "\r\nrun-time error F6103: READ(deck.dat)\r\n- invalid real \"8OO.0\" in line 9, columns 1-10\r\n");
}

// Blank lines that the S1 free list passes over, and blank lines after the
// last card, are one block each when there are two or more; a single one
// keeps the block of its own line.
TEST(DeckExplain, BlankLinesPassedOverTogetherAreOneBlock) {
  std::vector<std::string> lines = lines_of(example("methods/method1.dat"));
  ASSERT_EQ(lines[6], "0 0") << "line 7 is the S1 card's values";
  lines.insert(lines.begin() + 6, 5, "");
  lines.insert(lines.end(), {"", "   ", ""});
  const ProgramResult r = explain(joined(lines));
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> out = lines_of(r.out);
  const auto at = [&](const std::string& line) {
    return std::find(out.begin(), out.end(), line) - out.begin();
  };
  const long block = at("lines 7-11: blank, passed over by the S1 free list");
  ASSERT_LT(block, static_cast<long>(out.size())) << r.out;
  EXPECT_EQ(out[block - 1], "");
  EXPECT_EQ(out[block + 1], "");
  EXPECT_EQ(out[block + 2], "line 12: S1, SCS option of job 1 (line 6 of 6)");
  const std::string unread = "lines " + std::to_string(lines.size() - 2) + "-" +
                             std::to_string(lines.size()) +
                             ": blank, not read: the run does not come to them";
  EXPECT_LT(at(unread), static_cast<long>(out.size())) << r.out;
  EXPECT_FALSE(has_line_starting(r.out, "line 7:"));

  lines.erase(lines.begin() + 7, lines.begin() + 11);
  const ProgramResult one = explain(joined(lines));
  EXPECT_TRUE(has_line_starting(one.out, "line 7: S1, SCS option of job 1 (line 1 of 2); passed "
                                         "over by the free list"))
      << one.out;
}

// A deck of 2 MB, nearly all blank lines in the S1 free list: the
// explanation stays within a few times the deck's size.
TEST(DeckExplain, StaysWithinAFewTimesTheSizeOfADeckOfBlankLines) {
  std::vector<std::string> lines = lines_of(example("methods/method1.dat"));
  const std::string deck = joined({lines.begin(), lines.begin() + 6}) +
                           std::string(2 * 1024 * 1024, '\n') +
                           joined({lines.begin() + 6, lines.end()});
  const ProgramResult r = explain(deck);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_LT(r.out.size(), 3 * deck.size());
  EXPECT_LT(r.out.size(), std::size_t{10} << 20);
  EXPECT_TRUE(has_line_starting(r.out, "lines 7-2097158: blank, passed over by the S1 free list"));
}

}  // namespace
}  // namespace df::test
