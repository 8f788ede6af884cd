// The command line of the deck as data: --to-json, --to-cards, a run of a
// deck named *.json, and --check and --explain on JSON, with their errors:
// the message, the status, and nothing written where nothing belongs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "deck_support.h"

namespace df::test {
namespace {

ProgramResult in_dir(const std::string& file, const std::string& bytes,
                     const std::vector<std::string>& args) {
  const std::string dir = temp_dir();
  write_file(dir + "/" + file, bytes);
  ProgramResult r = run_executable_args(dir, args);
  r.report = read_file(dir + "/report.txt");
  return r;
}

// A METHOD 1 deck on three lines, DT 0.25: the check warns of it.
const std::string kJsonDeck =
    "{\"format\": \"designflood-deck/1\", \"jobs\": [{\"return_periods\": "
    "[{\"IYEAR\": 10, \"RAIN\": 230.0}], \"METHOD\": 1,\n"
    " \"storm\": {\"ISCS\": 0, \"CN\": 0, \"IDUR\": 2, \"TSTEP\": 1.0, \"IPLOT\": 0, "
    "\"RLOSS\": 0, \"RATIO\": [18.0, 14.0]},\n"
    " \"basins\": [{\"TITLE\": \"KAWA\", \"XL\": 12.5, \"AREA\": 48.0, \"DT\": 0.25, \"C\": 0.65, "
    "\"IPRINT\": 0}]}]}\n";

// Its cards, as the card writer types them.
const std::string kCards =
    "    1\n"
    "    1\n"
    "   10    230.00\n"
    "    1    1\n"
    "0 0\n"
    "         2      1.00    0     0.000\n"
    "    2\n"
    "   18.00   14.00\n"
    "KAWA\n"
    "    12.500    48.000     0.250     0.650\n"
    "    0\n";

TEST(DeckCommands, ToCardsWritesTheCardsAndAJsonDeckRunsAsThem) {
  const ProgramResult cards = in_dir("deck.json", kJsonDeck, {"--to-cards", "deck.json"});
  EXPECT_EQ(cards.status, 0) << cards.err;
  EXPECT_EQ(cards.out, kCards);
  EXPECT_EQ(cards.err, "");
  const ProgramResult json = in_dir("deck.json", kJsonDeck, {"deck.json", "report.txt"});
  const ProgramResult plain = in_dir("deck.dat", kCards, {"deck.dat", "report.txt"});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.report, plain.report);
  EXPECT_EQ(json.out, plain.out);
  // A deck named *.json is JSON, whatever it holds.
  const ProgramResult cards_named_json = in_dir("deck.json", kCards, {"deck.json", "report.txt"});
  EXPECT_EQ(cards_named_json.status, 1);
  EXPECT_NE(cards_named_json.err.find("F6904: READ(deck.json)\r\n- a deck is a JSON object {"), std::string::npos)
      << cards_named_json.err;
}

std::string changed_dt() {
  std::string deck = kJsonDeck;
  deck.replace(deck.find("\"DT\": 0.25"), 10, "\"DT\": 1.0");
  return deck;
}

TEST(DeckCommands, TheCheckOfJsonSpeaksOfJsonPlaces) {
  const ProgramResult r = in_dir("deck.json", kJsonDeck, {"--check", "deck.json"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out.rfind("deck.json:3:63-66: warning: jobs[0].basins[0].DT: DT = 0.25 h is below "
                        "0.5 h",
                        0),
            0u)
      << r.out;
  EXPECT_EQ(r.err, "");
  const ProgramResult good = in_dir("deck.json", changed_dt(), {"--check", "deck.json"});
  EXPECT_EQ(good.status, 0) << good.out << good.err;
  EXPECT_EQ(good.out, "");
  // The all-clear line of the cards' check.
  EXPECT_EQ(good.err, "deck.json: 1 job, 1 basin; no problems found\n");
  const ProgramResult explained = in_dir("deck.json", kJsonDeck, {"--explain", "deck.json"});
  EXPECT_EQ(explained.status, 3);
  EXPECT_NE(explained.out.find("N1"), std::string::npos);
  EXPECT_NE(explained.out.find("\ndeck.json:3:63-66: warning: jobs[0].basins[0].DT: "),
            std::string::npos)
      << explained.out;
}

// A document that is not a deck: one error at its place, status 1, and
// nothing else written (no report, nothing on standard output but the
// diagnostic of --check).
TEST(DeckCommands, ABadJsonDeckIsOneErrorEverywhere) {
  std::string bad = kJsonDeck;
  bad.replace(bad.find("\"AREA\": 48.0"), 12, "\"AREA\": \"48\"");
  const std::string report =
      "\r\nrun-time error F6904: READ(deck.json)\r\n"
      "- jobs[0].basins[0].AREA: AREA is a number, not a string, in line 3, columns 51-54\r\n";
  const ProgramResult run = in_dir("deck.json", bad, {"deck.json", "report.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, report);
  EXPECT_EQ(run.report, "") << "no report is made";
  const ProgramResult cards = in_dir("deck.json", bad, {"--to-cards", "deck.json"});
  EXPECT_EQ(cards.status, 1);
  EXPECT_EQ(cards.err, report);
  EXPECT_EQ(cards.out, "");
  const ProgramResult check = in_dir("deck.json", bad, {"--check", "deck.json"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            "deck.json:3:51-54: error: jobs[0].basins[0].AREA: AREA is a number, not a string\n");
  EXPECT_EQ(check.err, report);
}

// A JSON deck is the deck for the outputs too: a report of its name is
// refused and the deck is left as it was.
TEST(DeckCommands, AReportNamedAsTheJsonDeckIsRefused) {
  const std::string dir = temp_dir();
  write_file(dir + "/deck.json", kJsonDeck);
  const ProgramResult r = run_executable_args(dir, {"deck.json", "deck.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\r\nrun-time error F6413: OPEN(deck.json)\r\n"
                   "- the report would overwrite the deck: both names reach the same file\r\n");
  EXPECT_EQ(read_file(dir + "/deck.json"), kJsonDeck);
}

// A card deck that cannot be read: the run's report on standard error, its
// status, and nothing on standard output.
TEST(DeckCommands, ToJsonOfADeckThatCannotBeRead) {
  const std::string deck = example("batch/decks/one_card_short.dat");
  const ProgramResult run = in_dir("deck.dat", deck, {"deck.dat", "report.txt"});
  const ProgramResult json = in_dir("deck.dat", deck, {"--to-json", "deck.dat"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(json.status, run.status);
  EXPECT_EQ(json.err, run.err);
  EXPECT_EQ(json.out, "");
  EXPECT_NE(json.err.find("F6501"), std::string::npos);
}

// A title in another encoding than UTF-8 reads on a card, but JSON holds
// text only: refused, naming the title.  Bytes that only look like UTF-8
// (an overlong form, a surrogate, beyond U+10FFFF) are not UTF-8 either.
TEST(DeckCommands, ATitleThatIsNotUtf8HasNoJsonForm) {
  for (const char* title : {"\xe9T\xc9 BROOK", "DR\xc1\xb6N BROOK", "DR\xed\xa0\x80N BROOK",
                            "DR\xf4\x90\x80\x80N BROOK"}) {
    SCOPED_TRACE(title);
    const ProgramResult r = in_dir("deck.dat",
                                   std::string("    1\n    1\n   10    100.00\n    1    3\n") +
                                       title + "\n      10.0      30.0\n",
                                   {"--to-json", "deck.dat"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "designflood: jobs[0].basins[0].TITLE: the title holds bytes that are not "
                     "UTF-8 text, which JSON cannot hold; type it in UTF-8 (or ASCII, as the report "
                     "prints it)\n");
    EXPECT_EQ(r.out, "");
  }
}

// A document far larger than any deck is refused from its size alone, at
// once and without being read.
TEST(DeckCommands, AHundredMegabyteDocumentIsRefusedUnread) {
  const std::string dir = temp_dir();
  const std::string path = dir + "/huge.json";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 100 << 20), 0);  // a hundred megabytes of holes
  ::close(fd);
  const ProgramResult r = run_executable_args(dir, {"--to-cards", "huge.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\r\nrun-time error F6904: READ(huge.json)\r\n"
                   "- the JSON deck is longer than the 64 MiB that a JSON deck may take\r\n");
  EXPECT_EQ(r.out, "");
}

TEST(DeckCommands, OptionsGoOneAtATimeWithOneDeck) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--to-json"}, "--to-json needs exactly one deck: designflood --to-json DECK"},
      {{"--to-json", "a.dat", "b.dat"}, "--to-json needs exactly one deck: designflood --to-json DECK"},
      {{"--to-cards", "a.json", "--csv", "x.csv"},
       "--to-cards writes no report: --csv, --pdf, --paper and --charts do not go with it"},
      {{"--to-json", "a.dat", "--check"},
       "--check, --explain, --to-json and --to-cards exclude each other: give one of them"},
      {{"--to-json", "a.dat", "--to-json"}, "--to-json is given twice"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = run_executable_args(temp_dir(), c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, std::string("designflood: ") + c.message +
                         "\nTry 'designflood --help' for more information.\n");
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace df::test
