// The check's warnings of the numbers the report writes as asterisks, from
// what the writer tells: one warning a layout and card, the largest value,
// and where it stands in the deck.
#include "check/report_overflows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/job_loop.h"
#include "recio/layout.h"
#include "unitgraph/nakayasu.h"

namespace df {
namespace {

// Feeds ReportOverflows made-up overflows and compares the warnings it makes of them, word for
// word. warned() adds each Told of a case to a fresh ReportOverflows, calls warn() with the four
// cards of two_jobs() and flattens each Diagnostic to one string. A Told names its card by serial,
// so the expected deck line follows from the order of two_jobs(). The values of the first test
// equal no card's field; those of the second do, with the kind, job or serial varied to see when
// the match counts.
const Layout kTable("1X,F5.1,3(1X,F7.2)", "the test table");
const Layout kTitle("'C=',F4.2", "the test title");
// Built without a name: its warnings speak of "a record of the report" instead.
const Layout kUnnamed("I3");

// A card as the reader took it: its fields on one line, each of width 10.
CardRecord card_of(const DeckCard& card, int job, long line, const std::vector<Item>& values) {
  CardRecord r;
  // The record keeps the card's address, so a temporary passed as card would leave it dangling.
  r.card = &card;
  r.job = job;
  // Basin and ordinal feed the card's wording in the warnings: N1 becomes "of basin 1 of job 1",
  // J3 "return period 1 of job 1".
  r.basin = card.id() == "N1" ? 1 : 0;
  r.ordinal = card.id() == "J3" ? 1 : 0;
  r.first_line = r.last_line = line;
  for (std::size_t k = 0; k < values.size(); ++k) {
    FieldRecord f;
    f.item = k;
    f.line = line;
    // Columns count from 1. The second value (k = 1) starts at 11, so RAIN of J3 is expected at
    // 11-20; the fourth (k = 3) starts at 31, so C of N1 is expected at 31-40.
    f.column = 1 + 10 * k;
    f.width = 10;
    f.text = "x";
    // The kind must be carried over with the number, because an integer 150 is not to match a real
    // 150.
    if (values[k].kind == Item::Kind::Int) {
      f.kind = Target::Kind::Int;
      f.i = values[k].i;
    } else {
      f.kind = Target::Kind::Real;
      f.f = values[k].f;
    }
    r.fields.push_back(f);
  }
  return r;
}

// The cards of two jobs: J3 of job 1 (line 3), N1 of job 1 (line 14), J3 of
// job 2 (line 20), N1 of job 2 (line 30).
std::vector<CardRecord> two_jobs() {
  return {card_of(kJ3, 1, 3, {Item(std::int32_t{100}), Item(150.0f)}),
          card_of(kNakayasuCard, 1, 14, {Item(12.5f), Item(45000.0f), Item(1.0f), Item(65.0f)}),
          card_of(kJ3, 2, 20, {Item(std::int32_t{200}), Item(777.0f)}),
          card_of(kNakayasuCard, 2, 30, {Item(12.5f), Item(48.0f), Item(1.0f), Item(0.5f)})};
}

struct Told {
  const Layout* layout;
  Item value;
  std::size_t column;
  long line;                // of the report
  const char* computing;
  // With 0 no card is known: the warning goes to 1:1-1 and ends without naming a card.
  long card;                // the serial of the card computed with
};

struct Case {
  const char* what;
  std::vector<Told> told;
  std::vector<std::string> warnings;  // "LINE:FIRST-LAST message"
};

std::vector<std::string> warned(const std::vector<Told>& told) {
  ReportOverflows overflows;
  for (const Told& t : told) {
    const bool real = t.value.kind == Item::Kind::Real;
    // The field follows from the value's kind, not from the layout: a real is F7.2, an integer I3.
    // So the kTitle cases expect an F7.2 field although that layout holds F4.2, and column 3 with
    // width 7 ends at 3 + 7 - 1 = 9.
    const FieldOverflow field{*t.layout, real ? 'F' : 'I', real ? 7 : 3, real ? 2 : 0,
                              t.column, 1, 1, t.value};
    overflows.add(field, t.line, t.computing, CardPlace{"", 0, t.card});
  }
  Findings findings;
  overflows.warn(two_jobs(), findings);
  std::vector<std::string> out;
  for (const Diagnostic& d : findings.all()) {
    out.push_back(std::to_string(d.line) + ":" + std::to_string(d.first) + "-" +
                  std::to_string(d.last) + " " + d.message);
  }
  // A second warn() on the same object must find nothing left, so the first call has to use up
  // what add() gathered.
  Findings again;
  overflows.warn(two_jobs(), again);
  EXPECT_TRUE(again.all().empty()) << "the blocks are done with";
  return out;
}

// Overflows are grouped by layout and card. The computation does not split a group: flood2 and
// flood10 share a warning, while kTable with serials 2 and 4 gives two.
TEST(ReportOverflows, OneWarningALayoutAndCardWithItsLargestValue) {
  const char* flood2 = "the flood hydrograph of the 2-year return period";
  const char* flood10 = "the flood hydrograph of the 10-year return period";
  const Case cases[] = {
      {"one value, at the card of its computation",
       {{&kTable, Item(12345.5f), 17, 200, flood2, 2}},
       {"14:1-1 the test table prints asterisks in 1 line (report line 200), written while the "
        "run computes the flood hydrograph of the 2-year return period: 12345.5 does not fit its "
        "F7.2 field at columns 17-23; it comes from the values of card N1, Nakayasu basin card "
        "of basin 1 of job 1"}},
      {"fields of one line count as one line; the largest by size, a negative one too",
       {{&kTable, Item(12345.5f), 17, 200, flood2, 2},
        {&kTable, Item(-99999.5f), 25, 200, flood2, 2},
        {&kTable, Item(20000.0f), 17, 201, flood2, 2},
        {&kTable, Item(30000.0f), 17, 205, flood10, 2}},
       {"14:1-1 the test table prints asterisks in 3 lines (report lines 200-205), written "
        "while the run computes the flood hydrograph of the 2-year return period and the flood "
        "hydrograph of the 10-year return period: 4 values do not fit their fields, the largest "
        "-99999.5 in the F7.2 field at columns 25-31 of report line 200; it comes from the values "
        "of card N1, Nakayasu basin card of basin 1 of job 1"}},
      {"an infinity is the largest",
       {{&kTable, Item(1e30f), 17, 10, "", 2},
        {&kTable, Item(std::numeric_limits<float>::infinity()), 17, 11, "", 2},
        {&kTable, Item(3e38f), 17, 12, "", 2}},
       {"14:1-1 the test table prints asterisks in 3 lines (report lines 10-12): 3 values do not "
        "fit their fields, the largest inf in the F7.2 field at columns 17-23 of report line 11; "
        "it comes from the values of card N1, Nakayasu basin card of basin 1 of job 1"}},
      {"two layouts of one card, and one layout of two cards: three blocks",
       {{&kTable, Item(12345.5f), 17, 200, flood2, 2},
        {&kUnnamed, Item(std::int32_t{5000}), 1, 201, flood2, 2},
        {&kTable, Item(54321.5f), 17, 300, flood2, 4}},
       {"14:1-1 the test table prints asterisks in 1 line (report line 200), written while the "
        "run computes the flood hydrograph of the 2-year return period: 12345.5 does not fit its "
        "F7.2 field at columns 17-23; it comes from the values of card N1, Nakayasu basin card "
        "of basin 1 of job 1",
        "14:1-1 a record of the report prints asterisks in 1 line (report line 201), written "
        "while the run computes the flood hydrograph of the 2-year return period: 5000 does not "
        "fit its I3 field at columns 1-3; it comes from the values of card N1, Nakayasu basin "
        "card of basin 1 of job 1",
        "30:1-1 the test table prints asterisks in 1 line (report line 300), written while the "
        "run computes the flood hydrograph of the 2-year return period: 54321.5 does not fit its "
        "F7.2 field at columns 17-23; it comes from the values of card N1, Nakayasu basin card "
        "of basin 1 of job 2"}},
      {"more than three computations: the first two, a count and the last",
       {{&kTable, Item(1e5f), 17, 1, "A", 2}, {&kTable, Item(1e5f), 17, 2, "B", 2},
        {&kTable, Item(1e5f), 17, 3, "B", 2}, {&kTable, Item(1e5f), 17, 4, "C", 2},
        {&kTable, Item(1e5f), 17, 5, "D", 2}, {&kTable, Item(1e5f), 17, 6, "E", 2}},
       {"14:1-1 the test table prints asterisks in 6 lines (report lines 1-6), written while the "
        "run computes A, B, 2 more and E: 6 values do not fit their fields, the largest 1e+05 in "
        "the F7.2 field at columns 17-23 of report line 1; it comes from the values of card N1, "
        "Nakayasu basin card of basin 1 of job 1"}},
  };
  // Whole lists are compared, so a missing, extra or reordered warning fails too.
  for (const Case& c : cases) EXPECT_EQ(warned(c.told), c.warnings) << c.what;
}

// A value that a card of the job holds as read is the card's: the warning
// stands at that field (of the same kind, in the job of the card computed
// with); any other value at the card of the computation.
TEST(ReportOverflows, AnEchoedValueIsWarnedOfAtItsField) {
  const Case cases[] = {
      {"C of N1, at its field",
       {{&kTitle, Item(65.0f), 3, 50, "the Nakayasu unit hydrograph", 2}},
       {"14:31-40 the test title prints asterisks in 1 line (report line 50), written while the "
        "run computes the Nakayasu unit hydrograph: 65 does not fit its F7.2 field at columns "
        "3-9; it is C = 65 of card N1, Nakayasu basin card of basin 1 of job 1"}},
      {"RAIN of J3, the card being read, at its field",
       {{&kTitle, Item(150.0f), 3, 7, "", 1}},
       {"3:11-20 the test title prints asterisks in 1 line (report line 7): 150 does not fit its "
        "F7.2 field at columns 3-9; it is RAIN = 150 of card J3, return period 1 of job 1"}},
      {"an earlier card of the same job",
       {{&kTitle, Item(150.0f), 3, 50, "", 2}},
       {"3:11-20 the test title prints asterisks in 1 line (report line 50): 150 does not fit "
        "its F7.2 field at columns 3-9; it is RAIN = 150 of card J3, return period 1 of job 1"}},
      {"an integer against a real of the same value: the card",
       {{&kUnnamed, Item(std::int32_t{150}), 1, 50, "", 2}},
       {"14:1-1 a record of the report prints asterisks in 1 line (report line 50): 150 does "
        "not fit its I3 field at columns 1-3; it comes from the values of card N1, Nakayasu "
        "basin card of basin 1 of job 1"}},
      {"a value of the job before: the card",
       {{&kTitle, Item(45000.0f), 3, 90, "", 4}},
       {"30:1-1 the test title prints asterisks in 1 line (report line 90): 45000 does not fit "
        "its F7.2 field at columns 3-9; it comes from the values of card N1, Nakayasu basin card "
        "of basin 1 of job 2"}},
      {"no card known: the first line",
       {{&kTitle, Item(45000.0f), 3, 90, "", 0}},
       {"1:1-1 the test title prints asterisks in 1 line (report line 90): 45000 does not fit "
        "its F7.2 field at columns 3-9"}},
  };
  for (const Case& c : cases) EXPECT_EQ(warned(c.told), c.warnings) << c.what;
}

}  // namespace
}  // namespace df
