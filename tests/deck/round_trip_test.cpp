// Cards to JSON and back, through the program: the deck made again from its
// JSON gives the same report, screen, error and status as the deck itself,
// on every example deck and on variants of them (a line taken away,
// doubled, cut short, a blank line put before it); a deck that cannot be
// read is refused by --to-json with the run's own report and status.
#include <gtest/gtest.h>

#include <sstream>

#include "deck_support.h"

namespace df::test {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\n";
  return s;
}

std::vector<std::string> variants(const std::string& deck) {
  const std::vector<std::string> lines = lines_of(deck);
  std::vector<std::string> out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const auto at = static_cast<std::ptrdiff_t>(k);
    std::vector<std::string> v = lines;
    v.erase(v.begin() + at);
    out.push_back(joined(v));
    v = lines;
    v.insert(v.begin() + at, lines[k]);
    out.push_back(joined(v));
    v = lines;
    v.insert(v.begin() + at, "");
    out.push_back(joined(v));
    v = lines;
    v[k] = v[k].substr(0, v[k].size() / 2);
    out.push_back(joined(v));
  }
  return out;
}

ProgramResult run_named(const std::string& deck, const std::string& name) {
  const std::string dir = temp_dir();
  write_file(dir + "/" + name, deck);
  ProgramResult r = run_executable_args(dir, {name, "report.txt"});
  r.report = read_file(dir + "/report.txt");
  return r;
}

ProgramResult option(const char* name, const std::string& file, const std::string& bytes) {
  const std::string dir = temp_dir();
  write_file(dir + "/" + file, bytes);
  return run_executable_args(dir, {name, file});
}

void expect_same_run(const ProgramResult& a, const ProgramResult& b, const std::string& deck) {
  EXPECT_EQ(a.status, b.status) << deck;
  EXPECT_EQ(a.report, b.report) << deck;
  EXPECT_EQ(a.out, b.out) << deck;
  EXPECT_EQ(a.err, b.err) << deck;
}

// Returns whether the deck could be read.
bool expect_round_trip(const std::string& deck) {
  const ProgramResult run = run_named(deck, "deck.dat");
  const ProgramResult json = option("--to-json", "deck.dat", deck);
  if (json.status != 0) {
    // The run's own report and status, and nothing on standard output.
    // A run that stops in a formula before it comes to the card that does
    // not read has no such report: the card's report is the one a run would
    // give there.
    EXPECT_EQ(json.status, 1) << deck;
    EXPECT_NE(json.err.find(": READ(deck.dat)\r\n- "), std::string::npos) << json.err;
    if (run.err.find(": READ(") != std::string::npos) {
      EXPECT_EQ(json.err, run.err) << deck;
      EXPECT_EQ(run.status, 1) << deck;
    }
    EXPECT_EQ(json.out, "") << deck;
    return false;
  }
  const ProgramResult cards = option("--to-cards", "deck.json", json.out);
  EXPECT_EQ(cards.status, 0) << cards.err;
  expect_same_run(run, run_named(cards.out, "deck.dat"), deck);
  EXPECT_EQ(option("--to-json", "deck.dat", cards.out).out, json.out) << deck;
  return true;
}

TEST(RoundTrip, EveryExampleDeck) {
  for (const char* name : kExampleDecks) {
    const std::string deck = example(name);
    expect_round_trip(deck);
    // A deck named *.json runs from its cards: the same report.
    const ProgramResult json = option("--to-json", "deck.dat", deck);
    if (json.status == 0) {
      ProgramResult run = run_named(deck, "deck.json");
      ProgramResult from_json = run_named(json.out, "deck.json");
      expect_same_run(run_named(deck, "deck.dat"), from_json, name);
    }
  }
}

TEST(RoundTrip, EveryVariantOfTheExamples) {
  int read = 0, refused = 0;
  for (const char* name : {"methods/method1.dat", "methods/method2.dat", "methods/method3.dat",
                           "methods/method4.dat", "sample.dat"})
    for (const std::string& deck : variants(example(name))) (expect_round_trip(deck) ? read : refused)++;
  EXPECT_GT(read, 50);
  EXPECT_GT(refused, 50);
}

// A METHOD 1 deck with the ratio card S4 (two F8.2 fields), the title and
// the basin card N1 (4F10.3) given.
std::string deck_of(const std::string& s4, const std::string& title, const std::string& n1) {
  return "    1\n    1\n   10    230.00\n    1    1\n0 0\n"
         "    0   12      1.00    0     2.000\n    2\n" + s4 + "\n" + title + "\n" + n1 +
         "\n    0\n";
}

// Every form of a value that the card reader takes converts and comes back,
// and so does a title with a lone CR in it (escaped in the JSON): the JSON
// runs to the cards' report.
TEST(RoundTrip, EveryFormTheCardReaderTakes) {
  const std::string n1 = "    12.500    48.000     1.000     0.650";
  const struct {
    std::string deck;
    const char* json;  // a text the JSON holds
  } cases[] = {
      {deck_of("47483648   14.00", "KAWA", n1), "474836.47"},          // implied decimals
      {deck_of(".6999999   14.00", "KAWA", n1), "0.6999999"},          // no leading zero
      {deck_of("   18.00   14.00", "KAWA", "    12.500    48.000     1.000272.371-38"),
       "2.72371e-36"},                                                // an exponent without E
      {deck_of("   18.00   14.00", "KAWA", "  1.5+20    48.000     1.000     0.650"),
       "1.5e+20"},                                                    // an exponent where needed
      {deck_of("    1800 1.4E+01", "KAWA", "     12500     48000      1000       650"),
       "\"XL\": 12.5"},                                               // integer digits
      {deck_of("   18.00   14.00", "KA\rWA", n1), "\"KA\\rWA\""},       // a lone CR
      {deck_of("   18.00   14.00", "KAWA\r\r", n1), "\"KAWA\\r\""},     // a CR before the line end
      // No ratio (its card S4 still takes a line), S1 leaving both its items.
      {"    1\n    1\n   10    230.00\n    1    1\n/\n    0   12      1.00    0     2.000\n"
       "    0\n\nKAWA\n" + n1 + "\n    0\n",
       "\"RATIO\": []"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(expect_round_trip(c.deck)) << c.deck;
    const ProgramResult json = option("--to-json", "deck.dat", c.deck);
    EXPECT_NE(json.out.find(c.json), std::string::npos) << json.out;
  }
}

// Decks whose runs stop in a formula convert all the same, and their JSON
// runs stop where they do.
TEST(RoundTrip, DecksThatStopInAFormula) {
  for (const std::string& deck :
       {nakayasu_deck(std::string(150, '\n') + "1 0\n"),  // S1 past many blank lines

        nakayasu_deck("1 0\n"), nakayasu_deck("0 0\n", "    12.500    48.000     1.000    1.E+38\n"),
        nakayasu_deck("\n0 0\n", "    12.500    48.000     1.000    1.E+38\n")}) {
    const ProgramResult run = run_named(deck, "deck.dat");
    EXPECT_NE(run.status, 0) << deck;
    EXPECT_TRUE(expect_round_trip(deck)) << deck;
  }
}

}  // namespace
}  // namespace df::test
