// The JSON form of a deck: what it looks like, that it converts both ways
// without loss, and that a document that is not a deck is refused at its
// line and column with the path of the value.
#include <gtest/gtest.h>

#include <string>

#include "deck/deck_json.h"
#include "deck/read_deck.h"
#include "deck/write_cards.h"
#include "deck_support.h"
#include "recio/unit.h"

namespace df {
namespace {

using test::example;

// Reads card text into a Deck, for the example files, the fixtures and the output of to_cards
// alike, so a round trip goes back through the same reader that took the original cards.
Deck read_text(const std::string& text) {
  TextDeck cards(text);
  return read_deck(cards);
}

// The METHOD 3 example of the deck reference, worked out from its cards: a
// record of values alone stands on one line.
const char* const kMethod3Json = R"({
  "format": "designflood-deck/1",
  "NJOB": 1,
  "NYEAR": 3,
  "jobs": [
    {
      "return_periods": [
        {"IYEAR": 2, "RAIN": 150.0},
        {"IYEAR": 10, "RAIN": 230.0},
        {"IYEAR": 100, "RAIN": 350.0}
      ],
      "NBASIN": 2,
      "METHOD": 3,
      "basins": [
        {"TITLE": "KURO RIVER AT THE TOWN WEIR", "XL": 10.0, "AREA": 30.0},
        {"TITLE": "SHIRO RIVER AT THE GAUGE", "XL": 25.0, "AREA": 120.0}
      ]
    }
  ]
}
)";

// Compares the whole text, so key order, indentation, the decimals of each real and the final
// newline are all fixed here. The raw string opens directly with its brace and ends with a newline
// after the last one, and to_json has to match both.
TEST(DeckJson, TheKajiyamaExampleAsJson) {
  EXPECT_EQ(to_json(read_text(example("methods/method3.dat"))), kMethod3Json);
}

// The example decks of METHOD 3 and 4 are typed as the card writer types:
// each value right in its field with the field's decimals.
TEST(DeckJson, CardsWrittenAsTheExamplesTypeThem) {
  // Starts from the JSON text, so from_json and to_cards are checked together against the typed
  // file, byte for byte.
  EXPECT_EQ(to_cards(from_json(kMethod3Json)), example("methods/method3.dat"));
  // METHOD 4 goes from cards to a Deck and back to cards without passing through JSON, so a
  // failure here lies in the card reader or the card writer.
  const std::string method4 = example("methods/method4.dat");
  EXPECT_EQ(to_cards(read_text(method4)), method4);
}

// A free-list item left empty is absent from JSON; the blank lines before S1
// are kept as S1_LINES.
TEST(DeckJson, WhatTheFreeListLeavesIsAbsent) {
  // The S1 text is a blank line and then ",80". The empty first item is ISCS and the second is CN
  // = 80, and the two lines together give S1_LINES = 2.
  const Deck d = read_text(test::nakayasu_deck("\n,80\n"));
  const std::string json = to_json(d);
  // Matching across line breaks also fixes the order: CN comes directly after the opening brace,
  // with no null or zero standing in for ISCS, and S1_LINES comes between CN and IDUR.
  EXPECT_NE(json.find("\"storm\": {\n        \"CN\": 80.0,\n        \"S1_LINES\": 2,\n"
                      "        \"IDUR\": 12,"),
            std::string::npos)
      << json;
  EXPECT_EQ(json.find("ISCS"), std::string::npos);
  const std::string cards = to_cards(from_json(json));
  // 44 characters are the first six lines with their line ends: 6 + 6 + 16 + 11 + 1 + 4. The blank
  // line and the leading comma have to come back as they were typed, since S1 is a free list and
  // not a card of fixed columns.
  EXPECT_EQ(cards.substr(0, 44), "    1\n    1\n   10    230.00\n    1    1\n\n,80\n");
  EXPECT_EQ(read_text(cards), d);
}

// Three trips for each deck: Deck to JSON and back, that result to cards and back, and the JSON of
// those cards again. The cards are compared after reading and not as text, because an example may
// be typed with other spacing than to_cards uses.
TEST(DeckJson, EveryExampleBothWaysWithoutLoss) {
  for (const char* name : test::kExampleDecks) {
    // Passes over batch/decks/one_card_short.dat, the one name in the list with "short" in it. The
    // test is on the path, so a new example with that word anywhere in its path would be skipped
    // too.
    if (std::string(name).find("short") != std::string::npos) continue;
    const Deck d = read_text(example(name));
    const std::string json = to_json(d);
    const Deck back = from_json(json);
    EXPECT_EQ(back, d) << name;
    const std::string cards = to_cards(back);
    EXPECT_EQ(read_text(cards), d) << name;
    EXPECT_EQ(to_json(read_text(cards)), json) << name;
  }
}

// The deck reference shows the sample deck as JSON: that JSON is the sample.
TEST(DeckJson, TheReferencesJsonIsTheSample) {
  // DF_SOURCE_DIR has to be defined by the build as a string, the root of the source tree, since
  // the document is read from there when the test runs.
  const std::string doc = test::read_file(std::string(DF_SOURCE_DIR) + "/docs/deck-format.md");
  // The JSON is an indented code block, so its first line is a brace after exactly four blanks. If
  // the sentence before it is reworded, the inner find gives npos, the outer search from npos
  // finds nothing either, and the assertion below stops the test.
  const std::size_t from = doc.find("\n    {\n", doc.find("The JSON of `examples/sample.dat`"));
  ASSERT_NE(from, std::string::npos);
  // Braces nested inside the JSON are indented further, so the first closing brace at exactly four
  // blanks ends the block.
  const std::size_t to = doc.find("\n    }\n", from);
  ASSERT_NE(to, std::string::npos);
  std::string json;
  // The slice starts after the newline at `from` and ends at to + 7, just past the newline that
  // follows the closing brace. The four blanks of the code block are then cut from each line; a
  // line shorter than that is kept as it is, because substr(4) would throw on it.
  for (const std::string& line : test::lines_of(doc.substr(from + 1, to + 6 - from)))
    json += (line.size() >= 4 ? line.substr(4) : line) + "\n";
  // First the meaning, then the exact text: the document could hold an equal deck in another
  // layout and pass the first check alone.
  EXPECT_EQ(from_json(json), read_text(example("sample.dat")));
  EXPECT_EQ(json, to_json(read_text(example("sample.dat"))));
}

// The counts may be left out: the lists say them.
TEST(DeckJson, CountsLeftOutAreTheLists) {
  // The reals are typed partly without a point (100, 180, 800). An integer is taken where a real
  // belongs, while METHOD given as 3.0 is refused in the table further down.
  const Deck d = from_json(R"({"format": "designflood-deck/1", "jobs": [
      {"return_periods": [{"IYEAR": 10, "RAIN": 100}, {"IYEAR": 50, "RAIN": 180}],
       "METHOD": 4,
       "basins": [{"TITLE": "A", "AREA": 2.5, "C": 0.8, "KF": 2,
                   "reaches": [{"DELL": 800, "DELH": 12}]}]}]})");
  // The counts are stored as fields of the Deck although the JSON has none of them, so code that
  // asks for NJOB, NYEAR, NBASIN or NR finds a value whichever form the deck came from.
  EXPECT_EQ(d.fields.integer("NJOB"), 1);
  EXPECT_EQ(d.fields.integer("NYEAR"), 2);
  EXPECT_EQ(d.jobs[0].fields.integer("NBASIN"), 1);
  EXPECT_EQ(d.jobs[0].basins[0].fields.integer("NR"), 1);
  EXPECT_EQ(d.jobs[0].return_periods[1].real("RAIN"), 180.0f);
}

// A deck of METHOD 3 on five lines, for the refusals below.
const std::string kDeck =
    "{\"format\": \"designflood-deck/1\",\n"
    " \"NYEAR\": 1,\n"
    " \"jobs\": [{\"return_periods\": [{\"IYEAR\": 10, \"RAIN\": 100.0}],\n"
    "           \"METHOD\": 3,\n"
    "           \"basins\": [{\"TITLE\": \"NISHI BROOK\", \"XL\": 10.0, \"AREA\": 30.0}]}]}\n";

// Returns the text with the first occurrence of `from` replaced; later ones stay. Replacements may
// be nested, and the inner one is made first, so an outer pattern has to match the text as the
// inner one left it.
std::string changed(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // A pattern that is not found is a failure of its own, otherwise a case would go on testing an
  // unchanged deck. ADD_FAILURE is used because FAIL returns from the function and so needs one of
  // type void.
  if (at == std::string::npos) ADD_FAILURE() << from;
  else text.replace(at, from.size(), to);
  return text;
}

// n return periods as the inside of a JSON list, without the brackets. Each is 23 characters and
// the separator 2, so item k starts 25 * k columns after the first; the case of 13 periods counts
// its column from that.
std::string periods(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += std::string(k ? ", " : "") + "{\"IYEAR\": 1, \"RAIN\": 1}";
  return s;
}

// One bad document and the error it must give. Lines and columns count from 1 and last_column is
// included: in `"METHOD": 3.0` the value stands at columns 22 to 24. A string's range takes in its
// quotes and counts an escape as it is typed, so the title with \" in it ends one column later
// though it has the same 81 characters. For something missing, the place is the opening brace of
// the object that lacks it, while the path names the absent key.
struct Refusal {
  const char* what;
  std::string text;
  long line;
  std::size_t column, last_column;
  const char* path;
  const char* message;
};

TEST(DeckJson, EachBadDocumentIsOneErrorAtItsPlace) {
  // The unchanged deck has to be taken first, so that each refusal below comes from its own
  // change.
  EXPECT_NO_THROW(from_json(kDeck));
  // Changes that remove a line's content leave its newline, so the lines after it keep their
  // numbers. In the case of 13 periods NYEAR is removed as well, which leaves the capacity of 12
  // as the limit that is broken.
  const Refusal cases[] = {
      {"not JSON", changed(kDeck, "\"METHOD\": 3,", "\"METHOD\": 3,,"), 4, 24, 24, "",
       "not JSON: syntax error while parsing object key - unexpected ','; expected string literal"},
      {"another format", changed(kDeck, "deck/1", "deck/2"), 1, 12, 31, "format",
       "this program reads the format \"designflood-deck/1\", not \"designflood-deck/2\""},
      {"no format", changed(kDeck, "\"format\": \"designflood-deck/1\",\n", "\n"), 1, 1, 1, "format",
       "format is missing: a deck begins with \"format\": \"designflood-deck/1\""},
      {"an unknown key", changed(kDeck, "\"AREA\"", "\"AERA\""), 5, 60, 65,
       "jobs[0].basins[0].AERA", "unknown key \"AERA\"; did you mean \"AREA\"?"},
      {"a missing field", changed(kDeck, ", \"AREA\": 30.0", ""), 5, 23, 23,
       "jobs[0].basins[0].AREA", "AREA is missing (card K1: basin area)"},
      {"a wrong type", changed(kDeck, "\"XL\": 10.0", "\"XL\": \"10\""), 5, 54, 57,
       "jobs[0].basins[0].XL", "XL is a number, not a string"},
      {"an integer with a fraction", changed(kDeck, "\"METHOD\": 3", "\"METHOD\": 3.0"), 4, 22, 24,
       "jobs[0].METHOD",
       "METHOD is an integer, not a number with a fraction or an exponent (3.0)"},
      {"outside its columns", changed(kDeck, "\"IYEAR\": 10", "\"IYEAR\": 123456"), 3, 41, 46,
       "jobs[0].return_periods[0].IYEAR",
       "IYEAR = 123456 does not fit the 5 columns of IYEAR on card J3"},
      {"a title too long", changed(kDeck, "NISHI BROOK", std::string(81, 'N')), 5, 33, 115,
       "jobs[0].basins[0].TITLE", "the text is 81 characters long, beyond the 80 columns of TITLE on card J5"},
      {"a title too long, a quote in it", changed(kDeck, "NISHI BROOK", std::string(79, 'N') + "\\\"N"),
       5, 33, 116, "jobs[0].basins[0].TITLE",
       "the text is 81 characters long, beyond the 80 columns of TITLE on card J5"},
      {"beyond a single value", changed(kDeck, "\"AREA\": 30.0", "\"AREA\": 1e39"), 5, 68, 71,
       "jobs[0].basins[0].AREA", "AREA = 1e39 is beyond the range of a 32-bit real"},
      {"more return periods than 12",
       changed(changed(kDeck, "{\"IYEAR\": 10, \"RAIN\": 100.0}", periods(13)), " \"NYEAR\": 1,\n",
               "\n"),
       3, 31 + 12 * 25, 31 + 12 * 25, "jobs[0].return_periods[12]",
       "more than the 12 return periods (NYEAR) that the program takes"},
      {"NYEAR against the list", changed(kDeck, "\"NYEAR\": 1", "\"NYEAR\": 2"), 3, 30, 30,
       "jobs[0].return_periods",
       "1 return periods, but NYEAR = 2 asks for 2 in every job"},
      {"another METHOD's cards", changed(kDeck, "\"METHOD\": 3", "\"METHOD\": 4"), 5, 48, 51,
       "jobs[0].basins[0].XL",
       "METHOD 4 (Rational) takes the basin cards J5, R1, R2, which have no XL"},
      {"storm cards missing", changed(kDeck, "\"METHOD\": 3", "\"METHOD\": 1"), 3, 11, 11,
       "jobs[0].storm", "storm is missing: METHOD 1 takes the storm cards S1 to S4"},
      {"a key twice", changed(kDeck, "\"XL\": 10.0", "\"XL\": 10.0, \"XL\": 11.0"), 5, 60, 63,
       "jobs[0].basins[0].XL", "XL is given twice"},
      {"a list where an object belongs", changed(kDeck, "[{\"TITLE\"", "[[{\"TITLE\""), 5, 23, 23,
       "jobs[0].basins[0]", "an object {...} belongs here, not a list"},
      {"not an object", "[1, 2]", 1, 1, 1, "",
       "a deck is a JSON object {\"format\": \"designflood-deck/1\", ...}, not a list"},
  };
  for (const Refusal& c : cases) {
    try {
      from_json(c.text);
      // Reached only when from_json returns normally. The failure does not end the test, so the
      // remaining cases still run.
      ADD_FAILURE() << c.what << " was taken";
    } catch (const JsonDeckError& e) {
      EXPECT_EQ(e.line, c.line) << c.what;
      EXPECT_EQ(e.column, c.column) << c.what;
      EXPECT_EQ(e.last_column, c.last_column) << c.what;
      EXPECT_EQ(e.path, c.path) << c.what;
      EXPECT_EQ(e.message, c.message) << c.what;
    }
  }
}

// Capacities of the lists inside a storm and a basin.
TEST(DeckJson, ListsBeyondTheirCapacitiesAreRefused) {
  // 17 ratios, one beyond the capacity. The list is left open here because the storm text below
  // adds the closing bracket, and the same open text is searched for again when the ratios are cut
  // back.
  std::string ratios = "[";
  for (int k = 0; k < 17; ++k) ratios += k ? ", 1.0" : "1.0";
  // The storm is put in ahead of "basins" by replacing that key with the storm followed by the key
  // itself.
  const std::string storm = changed(changed(kDeck, "\"METHOD\": 3", "\"METHOD\": 1"),
                                    "\"basins\"",
                                    "\"storm\": {\"ISCS\": 0, \"CN\": 0, \"IDUR\": 1, \"TSTEP\": 1, "
                                    "\"IPLOT\": 0, \"RLOSS\": 0, \"RATIO\": " + ratios + "]},\n \"basins\"");
  try {
    from_json(storm);
    ADD_FAILURE();
  } catch (const JsonDeckError& e) {
    // Indices count from 0, so RATIO[16] is the seventeenth ratio, the first one too many.
    EXPECT_EQ(e.path, "jobs[0].storm.RATIO[16]");
    EXPECT_EQ(e.message, "more than the 16 intensity ratios (NRATIO) that the program takes");
  }
  std::string zones;
  // 101 zones against a capacity of 100; the one refused is zones[100].
  for (int k = 0; k < 101; ++k) zones += std::string(k ? "," : "") + "{\"ZAREA\":1,\"ZLEN\":1,\"ZFALL\":1}";
  // The deck becomes one of METHOD 2, and the basin's XL and AREA give way to the keys that this
  // method takes.
  const std::string area =
      changed(changed(storm, "\"METHOD\": 1", "\"METHOD\": 2"), "\"XL\": 10.0, \"AREA\": 30.0",
              "\"DT\": 1, \"XL\": 1, \"COFF\": 1, \"BET\": 1, \"IPRINT\": 0, \"zones\": [" + zones + "]");
  try {
    // The 17 ratios are cut to one, otherwise their own refusal would be reported in place of that
    // of the zones.
    from_json(changed(area, ratios, "[1.0"));
    ADD_FAILURE();
  } catch (const JsonDeckError& e) {
    EXPECT_EQ(e.path, "jobs[0].basins[0].zones[100]");
    EXPECT_EQ(e.message, "more than the 100 zones (NA) that the program takes");
  }
}

// What a deck's parts must agree on, each refused with its path, and the
// values at the edge of what a field or a count takes.
TEST(DeckJson, PartsThatDisagreeAndValuesAtTheirEdges) {
  // Ends with the "basins" key, so that replacing "basins" by this text inserts a storm and keeps
  // the list after it.
  const std::string storm =
      "\"storm\": {\"ISCS\": 0, \"CN\": 0, \"IDUR\": 1, \"TSTEP\": 1, \"IPLOT\": 0, "
      "\"RLOSS\": 0, \"RATIO\": [1.0]},\n \"basins\"";
  // Takes the place of the closing "]}]}" of kDeck: it closes the first job, adds a second with
  // two return periods, and closes the deck again. With NYEAR removed, the first job's single
  // period sets the count that the second job breaks.
  const std::string second_job =
      "]}, {\"return_periods\": [" + periods(2) +
      "], \"METHOD\": 3, \"basins\": [{\"TITLE\": \"B\", \"XL\": 1, \"AREA\": 1}]}]}";
  // Path and message are checked here, not the place. Counts below 1 are not treated alike: NBASIN
  // 0 and NJOB 0 agree with a list of one, but NYEAR -1 asks for no return period, so the one
  // given is too many. IYEAR 4294967296 is 2 to the power 32; cut to 32 bits it would be 0 and
  // seem to fit its five columns.
  const struct {
    const char* what;
    std::string text;
    const char* path;     // nullptr: the deck is taken
    const char* message;
  } cases[] = {
      {"NYEAR of the first job",
       changed(changed(kDeck, " \"NYEAR\": 1,\n", "\n"), "]}]}\n", second_job),
       "jobs[1].return_periods",
       "2 return periods, but NYEAR = 1 (those of the first job) asks for 1 in every job"},
      {"NYEAR given below 0 is no return period", changed(kDeck, "\"NYEAR\": 1", "\"NYEAR\": -1"),
       "jobs[0].return_periods", "1 return periods, but NYEAR = -1 asks for 0 in every job"},
      {"a METHOD 2 basin of no zone",
       changed(changed(changed(kDeck, "\"basins\"", storm), "\"METHOD\": 3", "\"METHOD\": 2"),
               "\"XL\": 10.0, \"AREA\": 30.0",
               "\"DT\": 1, \"XL\": 1, \"COFF\": 1, \"BET\": 1, \"IPRINT\": 0, \"zones\": []"),
       "jobs[0].basins[0].zones", "a basin of METHOD 2 has at least one zone"},
      {"a METHOD 4 basin without its reaches",
       changed(changed(kDeck, "\"METHOD\": 3", "\"METHOD\": 4"), "\"XL\": 10.0, \"AREA\": 30.0",
               "\"AREA\": 30.0, \"C\": 0.5, \"KF\": 1"),
       "jobs[0].basins[0].reaches", "reaches is missing (cards R2)"},
      {"a storm without its ratios",
       changed(changed(changed(kDeck, "\"basins\"", storm), "\"METHOD\": 3", "\"METHOD\": 1"),
               ", \"RATIO\": [1.0]", ""),
       "jobs[0].storm.RATIO", "RATIO is missing (card S4)"},
      {"a storm that is no object", changed(kDeck, "\"basins\"", "\"storm\": 3, \"basins\""),
       "jobs[0].storm", "storm is an object {...}, not an integer"},
      {"an integer beyond 64 bits", changed(kDeck, "\"IYEAR\": 10", "\"IYEAR\": 100000000000000000000"),
       "jobs[0].return_periods[0].IYEAR",
       "IYEAR = 100000000000000000000 does not fit the 5 columns of IYEAR on card J3"},
      {"a title with a quote and a backslash", changed(kDeck, "NISHI BROOK", R"(NISHI \"B\\)"),
       nullptr, nullptr},
      {"a format that is no string", changed(kDeck, "\"designflood-deck/1\"", "1"), "format",
       "this program reads the format \"designflood-deck/1\", not an integer"},
      {"zones beside METHOD 3", changed(kDeck, "\"AREA\": 30.0", "\"AREA\": 30.0, \"zones\": []"),
       "jobs[0].basins[0].zones", "METHOD 3 (Kajiyama) has no zone cards A2"},
      {"reaches beside METHOD 3",
       changed(kDeck, "\"AREA\": 30.0", "\"AREA\": 30.0, \"reaches\": []"),
       "jobs[0].basins[0].reaches", "METHOD 3 (Kajiyama) has no reach cards R2"},
      {"a storm for METHOD 3", changed(kDeck, "\"basins\"", storm), "jobs[0].storm",
       "METHOD 3 has no storm cards"},
      {"NBASIN 0 is one basin", changed(kDeck, "\"METHOD\": 3", "\"METHOD\": 3, \"NBASIN\": 0"),
       nullptr, nullptr},
      {"NBASIN against the list", changed(kDeck, "\"METHOD\": 3", "\"METHOD\": 3, \"NBASIN\": 2"),
       "jobs[0].NBASIN", "NBASIN = 2 asks for 2 basins, but basins holds 1"},
      {"NJOB 0 is one job", changed(kDeck, " \"NYEAR\": 1,", " \"NYEAR\": 1, \"NJOB\": 0,"),
       nullptr, nullptr},
      {"NJOB against the list", changed(kDeck, " \"NYEAR\": 1,", " \"NYEAR\": 1, \"NJOB\": 2,"),
       "NJOB", "NJOB = 2 asks for 2 jobs, but jobs holds 1"},
      {"NYEAR 12 with 12 periods",
       changed(changed(kDeck, "{\"IYEAR\": 10, \"RAIN\": 100.0}", periods(12)), "\"NYEAR\": 1",
               "\"NYEAR\": 12"),
       nullptr, nullptr},
      {"no job", changed(kDeck, kDeck.substr(kDeck.find("{\"return")), "]}\n"), "jobs",
       "a deck has at least one job"},
      {"no basin",
       changed(kDeck, "{\"TITLE\": \"NISHI BROOK\", \"XL\": 10.0, \"AREA\": 30.0}", ""),
       "jobs[0].basins", "a job has at least one basin"},
      {"a ratio that is no number",
       changed(changed(changed(kDeck, "\"basins\"", storm), "\"METHOD\": 3", "\"METHOD\": 1"),
               "[1.0]", "[\"1\"]"),
       "jobs[0].storm.RATIO[0]", "RATIO is a number, not a string"},
      {"a list in the ratios",
       changed(changed(changed(kDeck, "\"basins\"", storm), "\"METHOD\": 3", "\"METHOD\": 1"),
               "[1.0]", "[[1.0]]"),
       "jobs[0].storm.RATIO[0]", "a ratio is a number, not a list"},
      {"S1 on no line",
       changed(changed(changed(kDeck, "\"basins\"", storm), "\"METHOD\": 3", "\"METHOD\": 1"),
               "\"ISCS\": 0", "\"ISCS\": 0, \"S1_LINES\": 0"),
       "jobs[0].storm.S1_LINES", "S1_LINES = 0 is below the limit of 1 (lines of the free list S1)"},
      {"a title with a line end", changed(kDeck, "NISHI BROOK", "NISHI\\nBROOK"),
       "jobs[0].basins[0].TITLE", "the text holds a line end: a card is one line"},
      {"a title with a lone CR", changed(kDeck, "NISHI BROOK", "NISHI\\rBROOK"), nullptr, nullptr},
      {"an integer beyond 32 bits", changed(kDeck, "\"IYEAR\": 10", "\"IYEAR\": 4294967296"),
       "jobs[0].return_periods[0].IYEAR",
       "IYEAR = 4294967296 does not fit the 5 columns of IYEAR on card J3"},
      {"a real no text of its columns reads back", changed(kDeck, "\"XL\": 10.0", "\"XL\": -1.2345679e-30"),
       "jobs[0].basins[0].XL",
       "XL = -1.2345679e-30 cannot be written in the 10 columns of XL on card K1 so that it reads "
       "back the same"},
      {"a real in the form of no leading zero", changed(kDeck, "\"XL\": 10.0", "\"XL\": 0.6999999"),
       nullptr, nullptr},
  };
  for (const auto& c : cases) {
    try {
      const Deck d = from_json(c.text);
      // A null path marks a deck that has to be taken, so arriving here with a path means a bad
      // document got through.
      EXPECT_FALSE(c.path) << c.what << " was taken";
      if (!c.path) {
        // A deck that from_json takes must also satisfy deck_disagreement, so the two have to
        // accept the same edge values, such as NBASIN 0 with one basin.
        EXPECT_FALSE(deck_disagreement(d)) << c.what;
      }
    } catch (const JsonDeckError& e) {
      // Stops before the comparisons, since a null path or message cannot be compared as text.
      // Being an assertion it also ends the whole test, and the cases after it are not run.
      ASSERT_TRUE(c.path) << c.what << ": " << e.message;
      EXPECT_EQ(e.path, c.path) << c.what;
      EXPECT_EQ(e.message, c.message) << c.what;
    }
  }
  // The table shows only that a title with a lone CR is taken; this shows that the JSON escape
  // becomes a real CR in the field and is not dropped or turned into a blank.
  EXPECT_EQ(from_json(changed(kDeck, "NISHI BROOK", "NISHI\\rBROOK")).jobs[0].basins[0].fields.text("TITLE"),
            "NISHI\rBROOK");
}

// A document far beyond any deck, or nested far deeper than one, is refused
// as soon as it is seen: before it is parsed, or at the first level that no
// deck has.
TEST(DeckJson, HugeOrDeepDocumentsAreRefusedAtOnce) {
  try {
    // One byte over the limit: 64 * 1024 * 1024 + 1 = 67108865. The text is nothing but blanks,
    // which is no JSON either, so getting the message about length shows that the size is checked
    // before the syntax.
    from_json(std::string(kMaxJsonDeckBytes + 1, ' '));
    ADD_FAILURE();
  } catch (const JsonDeckError& e) {
    EXPECT_EQ(e.line, 1);
    EXPECT_EQ(e.message, "the document is 67108865 bytes long, more than the 64 MiB that a JSON "
                         "deck may take");
  }
  // About two million characters, well under the size limit, so this document does get as far as
  // being parsed. A reader that followed all of the million levels by recursion could run out of
  // stack.
  const std::string deep = "{\"format\": \"designflood-deck/1\", \"jobs\": [" +
                           std::string(1000000, '[') + std::string(1000000, ']') + "]}";
  try {
    from_json(deep);
    ADD_FAILURE();
  } catch (const JsonDeckError& e) {
    // Column 42 is the bracket that opens jobs and 43 the first of the million, standing where the
    // first job's object belongs. The error is placed there, at the outermost wrong bracket and
    // not at the deepest.
    EXPECT_EQ(e.column, 43u);
    EXPECT_EQ(e.path, "jobs[0]");
    EXPECT_EQ(e.message, "an object {...} belongs here, not a list");
  }
}

}  // namespace
}  // namespace df
