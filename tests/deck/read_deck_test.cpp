// Reading a deck of cards into the model: every field by its card's name,
// through the routines' own card readers, computing nothing.
#include <gtest/gtest.h>

#include <memory>

#include "deck/read_deck.h"
#include "deck_support.h"
#include "errors/error.h"
#include "recio/unit.h"

namespace df {
namespace {

using test::example;
using test::nakayasu_deck;

Deck read_text(const std::string& text) {
  TextDeck cards(text);
  return read_deck(cards);
}

// The METHOD 2 example of the deck reference, card by card.
TEST(ReadDeck, TheAreaRoutingExampleByItsCards) {
  const Deck d = read_text(example("methods/method2.dat"));
  EXPECT_EQ(d.fields.integer("NJOB"), 1);
  EXPECT_EQ(d.fields.integer("NYEAR"), 2);
  ASSERT_EQ(d.jobs.size(), 1u);
  const DeckJob& job = d.jobs[0];
  ASSERT_EQ(job.return_periods.size(), 2u);
  EXPECT_EQ(job.return_periods[1].integer("IYEAR"), 100);
  EXPECT_EQ(job.return_periods[1].real("RAIN"), 350.0f);
  EXPECT_EQ(job.fields.integer("METHOD"), 2);
  ASSERT_TRUE(job.storm);
  const Record& s = job.storm->fields;
  EXPECT_EQ(s.integer("ISCS"), 1);
  EXPECT_EQ(s.real("CN"), 75.0f);
  EXPECT_EQ(s.integer("IDUR"), 6);
  EXPECT_EQ(s.real("TSTEP"), 0.5f);
  EXPECT_EQ(s.integer("IPLOT"), 0);
  EXPECT_EQ(s.real("RLOSS"), 0.0f);
  EXPECT_EQ(s.integer("NRATIO"), 12);
  const std::vector<float> ratios = {20.00f, 18.00f, 16.00f, 14.00f, 12.80f, 11.67f,
                                     10.86f, 10.00f, 9.33f,  8.80f,  8.27f,  7.83f};
  EXPECT_EQ(job.storm->RATIO, ratios);
  EXPECT_EQ(job.storm->S1_LINES, 1);
  ASSERT_EQ(job.basins.size(), 1u);
  const DeckBasin& b = job.basins[0];
  EXPECT_EQ(b.fields.kind(), RecordKind::AreaRouting);
  EXPECT_EQ(b.fields.text("TITLE"), "MIDORI CREEK ABOVE THE CULVERT");
  EXPECT_EQ(b.fields.integer("NA"), 3);
  EXPECT_EQ(b.fields.real("DT"), 0.5f);
  EXPECT_EQ(b.fields.real("XL"), 6.5f);
  EXPECT_EQ(b.fields.real("COFF"), 0.7f);
  EXPECT_EQ(b.fields.real("BET"), 0.5f);
  EXPECT_EQ(b.fields.integer("IPRINT"), 0);
  ASSERT_EQ(b.zones.size(), 3u);
  EXPECT_EQ(b.zones[1].real("ZAREA"), 6.0f);
  EXPECT_EQ(b.zones[1].real("ZLEN"), 2.5f);
  EXPECT_EQ(b.zones[1].real("ZFALL"), 40.0f);
}

TEST(ReadDeck, EveryMethodAndJobOfTheSample) {
  const Deck d = read_text(example("sample.dat"));
  ASSERT_EQ(d.jobs.size(), 4u);
  const RecordKind kinds[] = {RecordKind::Nakayasu, RecordKind::AreaRouting, RecordKind::Kajiyama,
                              RecordKind::Rational};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(d.jobs[k].basins[0].fields.kind(), kinds[k]);
    EXPECT_EQ(d.jobs[k].storm.has_value(), k < 2);
    EXPECT_EQ(d.jobs[k].return_periods.size(), 3u);
  }
  EXPECT_EQ(d.jobs[3].basins[0].reaches.size(), 3u);
  EXPECT_EQ(d.jobs[3].basins[0].reaches[0].real("DELL"), 2000.0f);
  EXPECT_EQ(d.jobs[3].basins[0].fields.integer("KF"), 1);
  EXPECT_FALSE(deck_disagreement(d));
}

// The free list S1: an item left empty or cut off by the slash is absent
// (it keeps the previous job's value); the lines it takes are kept.
TEST(ReadDeck, TheFreeListKeepsWhatItLeaves) {
  const struct {
    const char* s1;
    bool iscs, cn;
    std::int32_t ISCS;
    float CN;
    std::int32_t lines;
  } cases[] = {
      {"1 75.0\n", true, true, 1, 75.0f, 1},
      {"1,75\n", true, true, 1, 75.0f, 1},
      {",80\n", false, true, 0, 80.0f, 1},
      {"0 /\n", true, false, 0, 0.0f, 1},
      {"/\n", false, false, 0, 0.0f, 1},
      {"2*\n", false, false, 0, 0.0f, 1},
      {"2*1\n", true, true, 1, 1.0f, 1},
      {"\n\n1 75.0\n", true, true, 1, 75.0f, 3},  // blank lines passed over
      {"1\n75.0\n", true, true, 1, 75.0f, 2},     // a value carried to the next line
  };
  for (const auto& c : cases) {
    const Deck d = read_text(nakayasu_deck(c.s1));
    const DeckStorm& s = *d.jobs[0].storm;
    EXPECT_EQ(s.fields.has("ISCS"), c.iscs) << c.s1;
    EXPECT_EQ(s.fields.has("CN"), c.cn) << c.s1;
    EXPECT_EQ(s.fields.integer("ISCS"), c.ISCS) << c.s1;
    EXPECT_EQ(s.fields.real("CN"), c.CN) << c.s1;
    EXPECT_EQ(s.S1_LINES, c.lines) << c.s1;
    EXPECT_EQ(s.fields.integer("IDUR"), 12) << c.s1;
  }
}

// Nothing is computed: decks whose runs stop in a formula read in full.
TEST(ReadDeck, DecksWhoseRunsStopInAFormulaStillRead) {
  const std::string decks[] = {
      nakayasu_deck("1 0\n"),  // CN 0 with the SCS excess: a division by zero
      nakayasu_deck("0 0\n", "    12.500    48.000     1.000    1.E+38\n"),  // C overflows
      // TSTEP 0: NRAIN is a division by zero.
      "    1\n    1\n   10    230.00\n    1    1\n0 0\n    0   12      0.00    0     2.000\n"
      "    1\n   18.00\nKAWA\n    12.500    48.000     1.000     0.650\n    0\n",
  };
  for (const std::string& deck : decks) {
    const Deck d = read_text(deck);
    EXPECT_EQ(d.jobs[0].basins[0].fields.real("AREA"), 48.0f) << deck;
    EXPECT_EQ(d.jobs[0].basins[0].fields.integer("IPRINT"), 0) << deck;
  }
}

// A card that does not read gives the run's own report, word for word.
TEST(ReadDeck, ACardThatDoesNotReadGivesTheRunsReport) {
  const struct {
    std::string deck;
    const char* report;
  } cases[] = {
      {nakayasu_deck("0 0\n", "    12.500    48.000     1.000     8OO.0\n"),
       "\r\nrun-time error F6103: READ(deck.dat)\r\n"
       "- invalid real \"8OO.0\" in line 10, columns 31-40\r\n"},
      {"    1\n   13\n",
       "\r\nrun-time error F6900: READ(deck.dat)\r\n"
       "- NYEAR = 13 exceeds the limit of 12 (return periods), deck line 2\r\n"},
  };
  for (const auto& c : cases) {
    try {
      read_text(c.deck);
      ADD_FAILURE() << c.deck;
    } catch (const RunError& e) {
      EXPECT_EQ(e.text, c.report);
      EXPECT_EQ(e.status, 1);
    }
  }
}

}  // namespace
}  // namespace df
