// The model: the fields of each record by their cards' names and columns,
// values by name with their kinds, and the parts of a deck agreeing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "deck/deck_model.h"
#include "deck/write_cards.h"

namespace df {
namespace {

// Pins down the deck held in memory: which fields each kind of record has and where they stand on
// their cards, what set() takes, when two records are equal, and which decks are turned away. The
// tests of whole decks build a consistent one with one_kajiyama_basin() or lists_deck(), alter it
// and compare the path and message of the error, if one is due. Errors come in two ways:
// deck_disagreement() returns an optional one, while set() and to_cards() throw DeckError, so the
// loops check them differently.
struct Column {
  const char* name;
  const char* card;
  std::size_t column, width;
  int decimals;
};

// Compares by position, so the order of the fields is part of what is tested. The size is asserted
// first because the loop indexes both lists by the length of want. A failed assert leaves this
// helper but not the calling test, so the other record kinds are still checked.
void expect_fields(RecordKind kind, const std::vector<Column>& want) {
  const auto fields = record_fields(kind);
  ASSERT_EQ(fields.size(), want.size()) << record_cards(kind);
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(fields[k].name, want[k].name);
    EXPECT_EQ(fields[k].card->id(), want[k].card) << want[k].name;
    EXPECT_EQ(fields[k].column, want[k].column) << want[k].name;
    EXPECT_EQ(fields[k].width, want[k].width) << want[k].name;
    EXPECT_EQ(fields[k].decimals, want[k].decimals) << want[k].name;
  }
}

// The columns are those of the deck reference's card tables.
TEST(DeckModel, FieldsCarryTheirCardsColumns) {
  expect_fields(RecordKind::Deck, {{"NJOB", "J1", 1, 5, 0}, {"NYEAR", "J2", 1, 5, 0}});
  expect_fields(RecordKind::ReturnPeriod, {{"IYEAR", "J3", 1, 5, 0}, {"RAIN", "J3", 6, 10, 2}});
  expect_fields(RecordKind::Job, {{"NBASIN", "J4", 1, 5, 0}, {"METHOD", "J4", 6, 5, 0}});
  // S1 is a free list (no columns); the unused columns 1-5 of S2 hold no field.
  expect_fields(RecordKind::Storm, {{"ISCS", "S1", 0, 0, 0},
                                    {"CN", "S1", 0, 0, 0},
                                    {"IDUR", "S2", 6, 5, 0},
                                    {"TSTEP", "S2", 11, 10, 2},
                                    {"IPLOT", "S2", 21, 5, 0},
                                    {"RLOSS", "S2", 26, 10, 3},
                                    {"NRATIO", "S3", 1, 5, 0}});
  // Columns start again at 1 on each card, so a field's place is its card and column together:
  // TITLE, XL and IPRINT all stand at column 1, on J5, N1 and P1.
  expect_fields(RecordKind::Nakayasu, {{"TITLE", "J5", 1, 80, 0},
                                       {"XL", "N1", 1, 10, 3},
                                       {"AREA", "N1", 11, 10, 3},
                                       {"DT", "N1", 21, 10, 3},
                                       {"C", "N1", 31, 10, 3},
                                       {"IPRINT", "P1", 1, 5, 0}});
  // Columns 36-45 of A1 are not used.
  expect_fields(RecordKind::AreaRouting, {{"TITLE", "J5", 1, 80, 0},
                                          {"NA", "A1", 1, 5, 0},
                                          {"DT", "A1", 6, 10, 2},
                                          {"XL", "A1", 16, 10, 2},
                                          {"COFF", "A1", 26, 10, 2},
                                          {"BET", "A1", 46, 10, 2},
                                          {"IPRINT", "P1", 1, 5, 0}});
  // Zero decimals do not make a field an integer: XL on K1 takes the real -1.2345679e-30f further
  // down. This kind has no print option card, hence no IPRINT.
  expect_fields(RecordKind::Kajiyama,
                {{"TITLE", "J5", 1, 80, 0}, {"XL", "K1", 1, 10, 0}, {"AREA", "K1", 11, 10, 0}});
  expect_fields(RecordKind::Rational, {{"TITLE", "J5", 1, 80, 0},
                                       {"NR", "R1", 1, 5, 0},
                                       {"AREA", "R1", 6, 10, 2},
                                       {"C", "R1", 16, 10, 2},
                                       {"KF", "R1", 26, 5, 0}});
  // The repeated cards A2 and R2 are record kinds of their own, because a basin holds a list of
  // them beside its own fields.
  expect_fields(RecordKind::Zone,
                {{"ZAREA", "A2", 1, 10, 0}, {"ZLEN", "A2", 11, 10, 0}, {"ZFALL", "A2", 21, 10, 0}});
  expect_fields(RecordKind::Reach, {{"DELL", "R2", 1, 10, 0}, {"DELH", "R2", 11, 10, 0}});
}

TEST(DeckModel, ValuesByNameWithTheirKinds) {
  Record n1(RecordKind::Nakayasu);
  n1.set("AREA", 14.2f);
  EXPECT_EQ(n1.real("AREA"), 14.2f);
  n1.set("AREA", 14);  // an integer for a real field
  EXPECT_EQ(n1.real("AREA"), 14.0f);
  n1.set("TITLE", std::string("KAWA"));
  EXPECT_EQ(n1.text("TITLE"), "KAWA");
  EXPECT_FALSE(n1.has("DT"));

  Record storm(RecordKind::Storm);
  storm.set("CN", 75.0f);
  storm.set("CN", std::monostate{});  // a free-list item may be left empty
  EXPECT_FALSE(storm.has("CN"));

  // A misspelt name gets a suggestion when a field is close to it, as AREA is to ARAE; WIDTH has
  // none. The last row is the counterpart of CN above: a field on a fixed-column card such as AREA
  // cannot be emptied with monostate.
  const struct {
    const char* name;
    FieldValue value;
    const char* message;
  } refused[] = {
      {"ARAE", 1.0f, "no field ARAE on the cards J5, N1, P1; did you mean AREA?"},
      {"WIDTH", 1.0f, "no field WIDTH on the cards J5, N1, P1"},
      {"AREA", std::string("x"), "AREA takes a number"},
      {"IPRINT", 1.5f, "IPRINT takes an integer"},
      {"TITLE", 3, "TITLE takes a text"},
      {"AREA", std::monostate{}, "AREA must be given"},
  };
  for (const auto& r : refused) {
    try {
      n1.set(r.name, r.value);
      // Reached when set() returns instead of throwing. It marks the test as failed without
      // leaving the loop, so the remaining rows still run.
      ADD_FAILURE() << r.name << " was taken";
    } catch (const DeckError& e) {
      EXPECT_EQ(e.message, r.message);
    }
  }
}

// A consistent deck to alter: one job, one return period and one basin, with each count equal to
// the length of its list. METHOD 3 and RecordKind::Kajiyama belong together, and changing one
// without the other makes the parts disagree.
Deck one_kajiyama_basin() {
  Deck d;
  d.fields.set("NJOB", 1);
  d.fields.set("NYEAR", 1);
  // The references job, period and b stay good because each list gets a single entry here. A
  // second emplace_back on d.jobs could move the job they point into.
  DeckJob& job = d.jobs.emplace_back();
  Record& period = job.return_periods.emplace_back(RecordKind::ReturnPeriod);
  period.set("IYEAR", 10);
  period.set("RAIN", 100.0f);
  job.fields.set("NBASIN", 1);
  job.fields.set("METHOD", 3);
  DeckBasin& b = job.basins.emplace_back(RecordKind::Kajiyama);
  b.fields.set("TITLE", std::string("NISHI BROOK"));
  b.fields.set("XL", 10.0f);
  b.fields.set("AREA", 30.0f);
  return d;
}

TEST(DeckModel, PartsThatDisagreeAreNamed) {
  // The unaltered deck must pass first, so that an error below can be put down to the change of
  // its row.
  EXPECT_FALSE(deck_disagreement(one_kajiyama_basin()));
  const struct {
    const char* what;
    // A plain function pointer is enough, as none of these lambdas captures anything.
    void (*change)(Deck&);
    const char* path;
    const char* message;
  } cases[] = {
      {"NJOB", [](Deck& d) { d.fields.set("NJOB", 2); }, "jobs", "1 entries, but NJOB = 2 asks for 2"},
      {"NJOB 0 is one job", [](Deck& d) { d.fields.set("NJOB", 0); }, nullptr, nullptr},
      {"NYEAR", [](Deck& d) { d.fields.set("NYEAR", 2); }, "jobs[0].return_periods",
       "1 entries, but NYEAR = 2 asks for 2"},
      {"NYEAR 13", [](Deck& d) { d.fields.set("NYEAR", 13); }, "NYEAR",
       "NYEAR = 13 exceeds the limit of 12 (return periods)"},
      {"a storm for METHOD 3",
       [](Deck& d) { d.jobs[0].storm.emplace(); }, "jobs[0].storm", "METHOD 3 has no storm cards"},
      {"METHOD 1 without a storm", [](Deck& d) { d.jobs[0].fields.set("METHOD", 1); },
       "jobs[0].storm", "METHOD 1 takes the storm cards S1 to S4"},
      {"another METHOD's basin", [](Deck& d) {
         // Only METHOD changes, while the basin keeps its Kajiyama record, so the message names
         // both the cards METHOD 4 wants and those the basin has.
         d.jobs[0].fields.set("METHOD", 4);
       }, "jobs[0].basins[0]", "METHOD 4 takes the cards J5, R1, R2, not J5, K1"},
      {"a field missing",
       [](Deck& d) { d.jobs[0].basins[0].fields = Record(RecordKind::Kajiyama); },
       "jobs[0].basins[0].TITLE", "the field is missing"},
      {"zones beside METHOD 3",
       [](Deck& d) { d.jobs[0].basins[0].zones.emplace_back(RecordKind::Zone); },
       "jobs[0].basins[0].zones", "only a basin of METHOD 2 has zones"},
      {"reaches beside METHOD 3",
       [](Deck& d) { d.jobs[0].basins[0].reaches.emplace_back(RecordKind::Reach); },
       "jobs[0].basins[0].reaches", "only a basin of METHOD 4 has reaches"},
      {"a second basin NBASIN does not count",
       [](Deck& d) { d.jobs[0].basins.push_back(d.jobs[0].basins[0]); }, "jobs[0].basins",
       "2 entries, but NBASIN = 1 asks for 1"},
  };
  for (const auto& c : cases) {
    // Each row alters a deck of its own, so no change carries over to the next.
    Deck d = one_kajiyama_basin();
    c.change(d);
    const auto e = deck_disagreement(d);
    if (!c.path) {
      EXPECT_FALSE(e) << c.what;
      continue;
    }
    // Must stop the test on failure, since the next lines reach through e, which would be empty.
    ASSERT_TRUE(e) << c.what;
    EXPECT_EQ(e->path, c.path) << c.what;
    EXPECT_EQ(e->message, c.message) << c.what;
  }
}

// A METHOD 2 job (storm, zones) and a METHOD 4 job (reaches) in one deck,
// every list of the length its count asks, for the capacities below.
Deck lists_deck(int years, int ratios, int zones, int reaches) {
  Deck d = one_kajiyama_basin();
  DeckJob& area = d.jobs[0];
  area.return_periods.assign(static_cast<std::size_t>(years), area.return_periods[0]);
  area.fields.set("METHOD", 2);
  DeckStorm& s = area.storm.emplace();
  for (const char* name : {"ISCS", "IDUR", "IPLOT"}) s.fields.set(name, 1);
  for (const char* name : {"CN", "TSTEP", "RLOSS"}) s.fields.set(name, 1.0f);
  // NRATIO keeps the count as given, even a negative one, while the list below is cut off at zero
  // entries. That is how a count of -1 with an empty list gets tested.
  s.fields.set("NRATIO", ratios);
  // Without the max, -1 cast to size_t would become a huge length. The zones and reaches below
  // need the same guard.
  s.RATIO.assign(static_cast<std::size_t>(std::max(ratios, 0)), 1.0f);
  DeckBasin& b = area.basins[0];
  // A record gets its kind when it is built, so the Kajiyama basin is replaced whole to suit
  // METHOD 2.
  b = DeckBasin(RecordKind::AreaRouting);
  b.fields.set("TITLE", std::string("A"));
  // Fills DT, XL, COFF and BET by kind rather than by name. The integers IPRINT and NA are set
  // after it, because a field left empty would be reported as missing.
  for (const auto& f : b.fields.fields())
    if (f.kind == FieldKind::Real) b.fields.set(f.name, 1.0f);
  b.fields.set("IPRINT", 0);
  b.fields.set("NA", zones);
  Record zone(RecordKind::Zone);
  for (const auto& f : zone.fields()) zone.set(f.name, 1.0f);
  b.zones.assign(static_cast<std::size_t>(std::max(zones, 0)), zone);
  DeckJob rational = one_kajiyama_basin().jobs[0];
  // NYEAR is one count for the whole deck, so this job needs as many return periods as the first.
  rational.return_periods = area.return_periods;
  rational.fields.set("METHOD", 4);
  DeckBasin& r = rational.basins[0];
  r = DeckBasin(RecordKind::Rational);
  r.fields.set("TITLE", std::string("R"));
  r.fields.set("AREA", 1.0f);
  r.fields.set("C", 0.5f);
  r.fields.set("KF", 1);
  r.fields.set("NR", reaches);
  Record reach(RecordKind::Reach);
  for (const auto& f : reach.fields()) reach.set(f.name, 1.0f);
  r.reaches.assign(static_cast<std::size_t>(std::max(reaches, 0)), reach);
  // Adding a job may move the ones already there, after which area, s and b would dangle; none of
  // them may be used past this point.
  d.jobs.push_back(rational);
  d.fields.set("NJOB", 2);
  d.fields.set("NYEAR", years);
  return d;
}

// Each count at its capacity is taken, one past it refused with the limit of
// the one table the card readers keep to.
TEST(DeckModel, EveryCountAtTheEdgesOfItsCapacity) {
  // lists_deck() gives each list the length its count asks for, so 13 return periods really come
  // with NYEAR = 13 and the error can only be the limit, not a mismatch. Just one count per
  // refused row is out of range. Zones differ from the others at the low end: NA = 0 is refused,
  // while ratios and reaches may be 0 or negative.
  const struct {
    int years, ratios, zones, reaches;
    const char* path;  // nullptr: taken
    const char* message;
  } cases[] = {
      {12, 16, 100, 20, nullptr, nullptr},
      {13, 1, 1, 1, "NYEAR", "NYEAR = 13 exceeds the limit of 12 (return periods)"},
      {1, 17, 1, 1, "jobs[0].storm.NRATIO", "NRATIO = 17 exceeds the limit of 16 (intensity ratios)"},
      {1, 1, 101, 1, "jobs[0].basins[0].NA", "NA = 101 exceeds the limit of 100 (zones)"},
      {1, 1, 0, 1, "jobs[0].basins[0].NA", "NA = 0 is below the limit of 1 (zones)"},
      {1, 1, 1, 21, "jobs[1].basins[0].NR", "NR = 21 exceeds the limit of 20 (reaches)"},
      {1, -1, 1, -3, nullptr, nullptr},  // a count below 0: no entries
      {0, 0, 1, 0, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const auto e = deck_disagreement(lists_deck(c.years, c.ratios, c.zones, c.reaches));
    if (!c.path) {
      // The streamed text is evaluated only if the expectation fails, and then e does hold an
      // error, so reaching through it is fine here.
      EXPECT_FALSE(e) << c.years << " " << c.ratios << " " << e->path << ": " << e->message;
      continue;
    }
    ASSERT_TRUE(e) << c.message;
    EXPECT_EQ(e->path, c.path);
    EXPECT_EQ(e->message, c.message);
  }
  // S1_LINES has limits but no list to agree with, so it is set directly on a deck that is
  // otherwise consistent. It is tried just below the lower limit, just past the upper one and on
  // the upper one itself, 67108864.
  for (const auto& [lines, message] :
       {std::pair{0, "S1_LINES = 0 is below the limit of 1 (lines of the free list S1)"},
        std::pair{kFreeListLinesCapacity.most + 1,
                  "S1_LINES = 67108865 exceeds the limit of 67108864 (lines of the free list S1)"},
        std::pair{kFreeListLinesCapacity.most, ""}}) {
    Deck d = lists_deck(1, 1, 1, 1);
    d.jobs[0].storm->S1_LINES = lines;
    const auto e = deck_disagreement(d);
    EXPECT_EQ(e ? e->message : "", message);
  }
}

// A record keeps each value as it was set, bit for bit: copies are whole
// and their own, an absent value is absent, and two records are the same
// when every bit is.
TEST(DeckModel, ARecordKeepsItsValuesBitForBit) {
  Record n1(RecordKind::Nakayasu);
  n1.set("TITLE", std::string("KAWA\rGAWA"));
  n1.set("C", 0.0f);
  n1.set("IPRINT", -7);
  Record copy = n1;
  EXPECT_EQ(copy, n1);
  // The copy was taken before this change and must keep its own title, carriage return included.
  // Records that shared their text would fail the next check.
  n1.set("TITLE", std::string("OTHER"));
  EXPECT_EQ(copy.text("TITLE"), "KAWA\rGAWA");
  EXPECT_NE(copy, n1);
  // Assigning over a record that already holds a different title must replace everything, not just
  // what was empty.
  copy = n1;
  EXPECT_EQ(copy, n1);
  Record zero = copy;
  zero.set("C", -0.0f);  // the same number, another value of the card
  // As floats 0.0f == -0.0f is true, so a record comparison built on == would call these two
  // equal. The next two lines show that the value still equals zero and differs in its sign bit
  // alone.
  EXPECT_NE(zero, copy);
  EXPECT_EQ(std::get<float>(zero.get("C")), 0.0f);
  EXPECT_TRUE(std::signbit(std::get<float>(zero.get("C"))));
  EXPECT_EQ(copy.integer("IPRINT"), -7);
  const Record fresh(RecordKind::Nakayasu);
  // get() tells an absent value apart from a zero; integer() and real() do not, as both give 0 for
  // a field never set. Code that cares about the difference has to ask has() or get().
  EXPECT_TRUE(std::holds_alternative<std::monostate>(fresh.get("AREA")));
  EXPECT_EQ(fresh.integer("IPRINT"), 0);
  EXPECT_EQ(fresh.real("AREA"), 0.0f);
  EXPECT_EQ(fresh.text("TITLE"), "");
  // Neither record has a value set, so the kind alone must make them differ.
  EXPECT_NE(fresh, Record(RecordKind::AreaRouting));
  Record storm(RecordKind::Storm);
  storm.set("CN", 75.0f);
  Record absent = storm;
  absent.set("CN", std::monostate{});
  EXPECT_NE(absent, storm);
  // Emptying a field must leave no trace of the 75 that was there, or the record would differ from
  // a new one.
  EXPECT_EQ(absent, Record(RecordKind::Storm));
}

// What no text of its columns holds is refused by the card writer, by its
// path and the field's columns; what they hold is written.
TEST(DeckModel, TheCardWriterRefusesWhatItsColumnsCannotHold) {
  const std::string long_title(81, 'N');
  // The two RATIO rows sit on either side of 8 columns: .6999999 takes exactly 8 characters, and
  // the minus sign makes it 9. In the titles a carriage return counts as an ordinary character, so
  // 79 letters and one make 80 and fit, while a newline is refused whatever the length.
  const struct {
    bool storm;  // on the deck of a storm (three ratios), else of a Kajiyama basin
    // One row captures long_title by reference, so a function pointer would not do here.
    std::function<void(Deck&)> change;
    const char* path;  // nullptr: written
    std::string message;
  } cases[] = {
      {false, [](Deck& d) { d.jobs[0].basins[0].fields.set("XL", -1.2345679e-30f); },
       "jobs[0].basins[0].XL",
       "XL = -1.2345679E-30 cannot be written in the 10 columns of XL on card K1 so that it reads "
       "back the same"},
      {true, [](Deck& d) { d.jobs[0].storm->RATIO[2] = -0.6999999f; }, "jobs[0].storm.RATIO[2]",
       "RATIO = -0.6999999 cannot be written in the 8 columns of RATIO on card S4 so that it "
       "reads back the same"},
      {true, [](Deck& d) { d.jobs[0].storm->RATIO[2] = 0.6999999f; }, nullptr, ""},
      {false, [](Deck& d) { d.jobs[0].return_periods[0].set("IYEAR", 123456); },
       "jobs[0].return_periods[0].IYEAR",
       "IYEAR = 123456 does not fit the 5 columns of IYEAR on card J3"},
      {false, [&](Deck& d) { d.jobs[0].basins[0].fields.set("TITLE", long_title); },
       "jobs[0].basins[0].TITLE",
       "TITLE = \"" + long_title + "\" is longer than the 80 columns of TITLE on card J5"},
      {false, [](Deck& d) { d.jobs[0].basins[0].fields.set("TITLE", std::string("A\nB")); },
       "jobs[0].basins[0].TITLE", "TITLE = \"A\nB\" holds a line end: a card is one line"},
      {false,
       [](Deck& d) { d.jobs[0].basins[0].fields.set("TITLE", std::string(79, 'N') + "\r"); },
       nullptr, ""},
      // A deck whose parts disagree is not written at all.
      {false, [](Deck& d) { d.fields.set("NYEAR", 2); }, "jobs[0].return_periods",
       "1 entries, but NYEAR = 2 asks for 2"},
  };
  for (const auto& c : cases) {
    // The storm deck gets three ratios so that RATIO[2] exists; the Kajiyama deck has no storm at
    // all.
    Deck d = c.storm ? lists_deck(1, 3, 1, 1) : one_kajiyama_basin();
    c.change(d);
    try {
      to_cards(d);
      EXPECT_FALSE(c.path) << c.path << " was written";
    } catch (const DeckError& e) {
      // An error for a deck that should have been written ends the test here, before its path is
      // compared with a null pointer.
      ASSERT_TRUE(c.path) << e.path << ": " << e.message;
      EXPECT_EQ(e.path, c.path);
      EXPECT_EQ(e.message, c.message);
    }
  }
}

TEST(DeckModel, CountsFollowTheLists) {
  Deck d = one_kajiyama_basin();
  // The lists grow while the counts stay at 1: first the job gets two basins, then the whole job
  // is doubled. Checking NBASIN on jobs[1] shows that the counts are renewed in later jobs as
  // well.
  d.jobs[0].basins.push_back(d.jobs[0].basins[0]);
  d.jobs.push_back(d.jobs[0]);
  count_from_lists(d);
  EXPECT_EQ(d.fields.integer("NJOB"), 2);
  EXPECT_EQ(d.jobs[1].fields.integer("NBASIN"), 2);
  EXPECT_FALSE(deck_disagreement(d));
  // A count that agrees already is kept: NBASIN 0 is one basin.
  Deck one = one_kajiyama_basin();
  one.jobs[0].fields.set("NBASIN", 0);
  count_from_lists(one);
  EXPECT_EQ(one.jobs[0].fields.integer("NBASIN"), 0);
  // A count not given is the list's length, even where an absent one would
  // read as a count that agrees.
  Deck fresh = one_kajiyama_basin();
  // A new record drops METHOD along with NBASIN. METHOD is no count that the lists could supply,
  // so it is set again by hand to match the Kajiyama basin.
  fresh.jobs[0].fields = Record(RecordKind::Job);
  fresh.jobs[0].fields.set("METHOD", 3);
  count_from_lists(fresh);
  EXPECT_TRUE(fresh.jobs[0].fields.has("NBASIN"));
  EXPECT_EQ(fresh.jobs[0].fields.integer("NBASIN"), 1);
  EXPECT_FALSE(deck_disagreement(fresh));
}

}  // namespace
}  // namespace df
