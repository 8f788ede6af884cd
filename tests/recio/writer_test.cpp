/*
 * Drives the layout writer with short layouts and compares the records a log has caught with text
 * spelled out column by column. Most tests run over a table of cases: a loop turns the layout's
 * text into a Layout, makes the write into a fresh log and compares. The same expected records are
 * often asked of two ways of writing (a run and its single characters, a table and its rows one by
 * one, a watched unit and a plain one), so that the ways must agree. Faults arrive as a RunError,
 * and the log then shows what had been sent before the throw.
 */
#include "recio/writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "errors/error.h"
#include "recio/overflow_watch.h"
#include "records.h"

namespace df {
namespace {

using test::RecordLog;

// The count is unsigned: a difference such as 7 - 8 wraps to a huge number and the string
// constructor throws, so callers must see that the text fits its field before they subtract.
std::string sp(std::size_t n) { return std::string(n, ' '); }

// A count of zero or less gives the empty string.
std::string times(const std::string& s, int n) {
  std::string r;
  for (int k = 0; k < n; ++k) r += s;
  return r;
}

// What I7,'-YR' writes: ten columns, the number ending in the seventh. Year 10 gives five blanks,
// "10" and "-YR". A number of more than seven characters would wrap the blank count.
std::string year_field(int year) {
  std::string digits = std::to_string(year);
  return sp(7 - digits.size()) + digits + "-YR";
}

// The 80 characters of a title as twenty text words.
std::vector<Item> title_words(const std::string& title) {
  // The loop below reads all 80 positions, so a shorter title is padded first; one longer than 80
  // characters would wrap the count. A title of 30 characters fills words 0 to 6, and word 7 takes
  // its last two characters and two blanks.
  std::string t = title + sp(80 - title.size());
  std::vector<Item> words;
  for (int k = 0; k < 20; ++k) {
    Word w;
    for (int c = 0; c < 4; ++c) w.c[c] = t[static_cast<std::size_t>(4 * k + c)];
    words.emplace_back(w);
  }
  return words;
}

// Integers first..last, each right-justified in `width` columns.
std::string int_fields(int first, int last, std::size_t width) {
  // The width must hold the longest number, sign included, or the blank count wraps. The numbers 1
  // to 13 in width 4 give 52 characters, the last four being "  13".
  std::string s;
  for (int k = first; k <= last; ++k) {
    const std::string d = std::to_string(k);
    s += sp(width - d.size()) + d;
  }
  return s;
}

// Both ends are included, so ints(1, 5) gives five items; a first above last gives none.
std::vector<Item> ints(int first, int last) {
  std::vector<Item> v;
  for (int k = first; k <= last; ++k) v.emplace_back(static_cast<std::int32_t>(k));
  return v;
}

// The layout is kept as text and not as a Layout, so that a test can choose between a new Layout
// for each case and one shared by the cases whose text is equal. The reason goes into the failure
// message alone.
struct WriteCase {
  std::string layout;
  std::vector<Item> items;
  std::vector<std::string> records;
  std::string why;
};

// The Layout is made anew in each call, so nothing kept from an earlier write can shape this one.
// The records are returned by value because the log ends with the call.
std::vector<std::string> write(const std::string& layout_text, const std::vector<Item>& items) {
  const Layout layout(layout_text);
  RecordLog log;
  LAYOUT_WRITE(log, layout, Items(items.data(), items.size()));
  return log.records;
}

// Every slash ends a record and the end of the call ends the last one, so the five slashes here
// give six records.
const char kJobHeader[] =
    "/,/,'1',9X,'RETURN',8X,'INTENSITY',/,10X,'PERIOD',8X,'RAINFALL',/,/";
// The twelve values end at column 15 + 12 x 8 = 111. The rule stands in a record of its own, and
// its group is the second of the layout, with ordinal 1 when counts are given.
const char kValuesLine[] = "15X,12(2X,F6.2),/,T3,127('-')";
// With all twelve rainfall fields the row reaches column 15 + 12 x 8 = 111, so T112 moves nothing;
// with fewer fields it leaves a gap. The two totals then end at 111 + 2 x 9 = 129.
const char kRainRow[] = "1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)";
// T3 leaves columns 1 and 2 blank, so the rule is 129 characters long.
const std::string kRule = sp(2) + std::string(127, '-');

// The expected records follow one walk: literals, blanks and record ends are taken as they come,
// and the walk stops at the first field that finds no item. Items left at the end of the layout
// begin a new record, from the last top-level group if there is one, otherwise from the start.
std::vector<WriteCase> plain_cases() {
  const std::string title = "DESIGN FLOOD OF THE TEST RIVER";
  std::vector<Item> twelve_years = ints(1, 12);
  std::string twelve_heading = "   TIME";
  for (int y = 1; y <= 12; ++y) twelve_heading += year_field(y);

  std::vector<Item> twelve_values;
  std::string twelve_values_line = sp(15);
  for (int k = 1; k <= 12; ++k) {
    // Halves are exact in binary, so no rounding enters the expected text.
    twelve_values.emplace_back(static_cast<float>(k) + 0.5f);
    // 2X,F6.2 takes eight columns a value: "1.50" has four blanks before it and "12.50" three.
    const std::string v = std::to_string(k) + ".50";
    twelve_values_line += sp(8 - v.size()) + v;
  }

  // The layout has 2 + 12 + 2 = 16 fields and the row 17 items, so exactly one item is left for
  // the second record.
  std::vector<Item> full_row = {1.0f, 0.5f};
  for (int k = 0; k < 12; ++k) full_row.emplace_back(0.25f);
  full_row.emplace_back(3.0f);
  full_row.emplace_back(1.5f);
  full_row.emplace_back(99.0f);  // one item more: the layout is re-used
  // No gap stands before 3.00, because the twelfth rainfall field ends in column 111 and T112 is
  // the next one. The five blanks are the 1X and the four that F8.2 puts before "3.00".
  const std::string full_row_text =
      sp(3) + "1.0" + sp(4) + ".5000" + times(sp(5) + ".25", 12) + sp(5) + "3.00" +
      sp(5) + "1.50";

  // A traced case: 'H',2(I2,3('.')) with five items writes "H 1... 2...", resumes at the group
  // without the H for " 3... 4...", then writes " 5..." and stops at the next I2. The dots after
  // the 5 still come, since a literal needs no item. A value below one is written without a
  // leading zero, so .75 in F4.2 has one blank before the point.
  return {
      {"'(C=',F4.2,')'", {0.75f}, {"(C= .75)"}, "the closing parenthesis follows the value"},
      {"T114,'TOTAL  (C=',F4.2,')'", {0.5f}, {sp(113) + "TOTAL  (C= .50)"}, "caption at 114"},
      {"12(I7,'-YR')", {2, 5, 10, 20, 50},
       {year_field(2) + year_field(5) + year_field(10) + year_field(20) + year_field(50)},
       "stops at the sixth I7"},
      {"T4,'TIME',12(I7,'-YR'),/", twelve_years, {twelve_heading, ""},
       "twelve years reach the final /"},
      {"T4,'TIME',12(I7,'-YR'),/", {2, 5, 10},
       {"   TIME" + year_field(2) + year_field(5) + year_field(10)},
       "fewer years stop before the /"},
      {"10X,I5,9X,F8.2,/", {10, 123.45f}, {sp(10) + sp(3) + "10" + sp(9) + sp(2) + "123.45", ""},
       "the data record, then an empty one"},
      {kJobHeader, {},
       {"", "", "1" + sp(9) + "RETURN" + sp(8) + "INTENSITY",
        sp(10) + "PERIOD" + sp(8) + "RAINFALL", "", ""},
       "six records, two empty ones on each side"},
      {"'1',/,/,10X,20A4", title_words(title), {"1", "", sp(10) + title + sp(80 - title.size())},
       "the title keeps its trailing blanks"},
      {"'1',/,/,10X,20A4", {}, {"1", "", ""}, "no items: literals and record ends up to 20A4"},
      {"25X,20I4", ints(1, 13), {sp(25) + int_fields(1, 13, 4)}, "thirteen items fit one record"},
      {"25X,20I4", ints(1, 21), {sp(25) + int_fields(1, 20, 4), sp(25) + "  21"},
       "the 21st item begins a second record with 25 blanks again"},
      {"I3,5X", {7}, {"  7"}, "ends at the last placed character after nX"},
      {"I3,T20", {7}, {"  7"}, "a pending T move is dropped"},
      {"'AB',T10", {}, {"AB"}, "a pending T move after a literal"},
      {"'ABCDEF',T3,'xy'", {}, {"ABxyEF"}, "T to the left overwrites"},
      {"'ABC',T2,'wxyz'", {}, {"Awxyz"}, "overwriting past the end lengthens the record"},
      {"5X,'A',2X,'B'", {}, {sp(5) + "A" + sp(2) + "B"}, "pending blanks placed before a literal"},
      {kValuesLine, {0.5f, 1.25f, 10.0f}, {sp(15) + sp(5) + ".50" + sp(4) + "1.25" + sp(3) + "10.00"},
       "fewer values: stops before the rule"},
      {kValuesLine, twelve_values, {twelve_values_line, kRule}, "twelve values: the rule follows"},
      {kValuesLine, {}, {""}, "no value: one empty record"},
      {kRainRow, full_row, {full_row_text, sp(1) + sp(3) + "99.00"},
       "re-use resumes at 2(1X,F8.2)"},
      {"5F8.2", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f},
       {sp(4) + "1.00" + sp(4) + "2.00" + sp(4) + "3.00" + sp(4) + "4.00" + sp(4) + "5.00",
        sp(4) + "6.00" + sp(4) + "7.00"},
       "no group: re-use from the start"},
      {"'H',2(I2,3('.'))", ints(1, 5), {"H 1... 2...", " 3... 4...", " 5..."},
       "re-use of a group holding a nested group, full count each time"},
      {"2('<',2(I2),'>')", ints(1, 4), {"< 1 2>< 3 4>"}, "nested groups"},
      {"2('<',2(I2),'>')", ints(1, 3), {"< 1 2>< 3"}, "stops inside a nested group"},
      {"'A',6(/),'B'", {}, {"A", "", "", "", "", "", "B"}, "a group of record ends"},
      {"T3,127('-')", {}, {kRule}, "a group of one literal"},
      {"I2,3('<>'),I2", ints(1, 2), {" 1<><><> 2"}, "a group of one longer literal"},
      {"2('-'),2(I2)", ints(1, 3), {"-- 1 2", " 3"}, "re-use after a group of one literal"},
      {"'IT''S'", {}, {"IT'S"}, "doubled apostrophe"},
      {"1X,5A1", {'a', 'b', '*', ' ', 'c'}, {" ab* c"}, "characters of a chart line"},
      {"A6", {title_words("ABCD")[0]}, {"  ABCD"}, "a wider A field begins with blanks"},
      {"A2", {title_words("ABCD")[0]}, {"AB"}, "a narrower A field takes the first characters"},
      {"I5", {-12345}, {"*****"}, "I5 of a six-character value"},
      {"I5", {0}, {"    0"}, "I5 of zero"},
  };
}

// Each case has a Layout of its own, so this covers a layout's first write; the writes after it
// are covered by the next test.
TEST(LayoutWrite, RecordsByTheRules) {
  for (const WriteCase& c : plain_cases())
    EXPECT_EQ(write(c.layout, c.items), c.records) << c.layout << ": " << c.why;
}

// A layout keeps the shape of its records from its first write: every
// later call, with other items or as many, gives its own records still.
TEST(LayoutWrite, ALayoutKeptAcrossCallsGivesEachCallItsOwnRecords) {
  const std::vector<WriteCase> cases = plain_cases();
  for (const WriteCase& first : cases) {
    // It must stay outside the loop over the passes: the calls below have to meet the shape that
    // an earlier call left in it.
    const Layout layout(first.layout);
    // Pointers into `cases`, which does not change while they are used.
    std::vector<const WriteCase*> same;
    for (const WriteCase& c : cases)
      if (c.layout == first.layout) same.push_back(&c);
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t k = 0; k < same.size(); ++k) {
        // Forwards in the first pass and backwards in the second, so that a call with few items
        // both follows and precedes one with many. Three cases are written in the order 0, 1, 2,
        // 2, 1, 0.
        const WriteCase& c = *same[pass == 0 ? k : same.size() - 1 - k];
        // One log a call, or the records of earlier calls would be compared too.
        RecordLog log;
        LAYOUT_WRITE(log, layout, Items(c.items.data(), c.items.size()));
        EXPECT_EQ(log.records, c.records) << c.layout << ": " << c.why << " (pass " << pass << ")";
      }
    }
  }
}

// Runs in threads of one process may meet at a layout's first write: one
// makes its shape, and every thread writes the same records.
TEST(LayoutWrite, ThreadsMeetingAtTheFirstWriteWriteTheSameRecords) {
  // constinit demands initialization at compile time, so the threads find the layout already built
  // and what they meet over is its first write, not its construction.
  static constinit const Layout kShared("1X,F5.1,3(1X,F7.2)");
  constexpr int kThreads = 8;
  // The threads spin on this flag until all have been started; without it the first could finish
  // its writes before the last one exists, and they would hardly meet at the first write.
  std::atomic<bool> go{false};
  // Sized before any thread starts, so the logs do not move, and each thread writes to the log of
  // its own index; the logs need no lock.
  std::vector<RecordLog> logs(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int k = 0; k < 50; ++k)
        LAYOUT_WRITE(logs[static_cast<std::size_t>(t)], kShared, {2.5f, 1.25f, 0.0f, 100.0f});
    });
  go.store(true);
  // The logs may be read only after the joins, which order every thread's writes before the
  // comparison.
  for (std::thread& thread : threads) thread.join();
  // Four items fill the four fields exactly, so a write gives one record and the 50 writes of a
  // thread give 50.
  const std::vector<std::string> expected(50, "   2.5    1.25     .00  100.00");
  for (const RecordLog& log : logs) EXPECT_EQ(log.records, expected);
}

TEST(LayoutWrite, EveryCallBeginsANewRecord) {
  const Layout layout("I3");
  RecordLog log;
  LAYOUT_WRITE(log, layout, {1});
  LAYOUT_WRITE(log, layout, {2});
  LAYOUT_WRITE(log, layout);
  // The write without items stops at I3 with nothing placed, and still sends its record, an empty
  // one.
  EXPECT_EQ(log.records, (std::vector<std::string>{"  1", "  2", ""}));
}

TEST(LayoutWrite, ItemsBuiltInALoop) {
  const Layout layout("1X,10I3");
  // The list has room for ten items and gets four: the walk must stop after the four pushed, as
  // the single record without further fields shows.
  ItemList<10> row;
  for (std::int32_t k = 1; k <= 4; ++k) row.push(k * k);
  RecordLog log;
  LAYOUT_WRITE(log, layout, row);
  EXPECT_EQ(log.records, (std::vector<std::string>{"   1  4  9 16"}));
}

// A run of characters stands for as many single characters: the same records
// as with the characters given one by one.
Item chars(const char* text) {
  // The run keeps the caller's pointer, so the text must outlive the write. The length is counted
  // up to the terminating null, which is not part of the run.
  return Item(CharRun{text, static_cast<std::uint32_t>(std::char_traits<char>::length(text))});
}

// Items of other kinds pass through in their places. A run of ten characters becomes ten items,
// and an empty run becomes none, which is how the writer must treat it too.
std::vector<Item> one_by_one(const std::vector<Item>& items) {
  std::vector<Item> singles;
  for (const Item& item : items) {
    if (item.kind != Item::Kind::Chars) {
      singles.push_back(item);
      continue;
    }
    for (std::uint32_t k = 0; k < item.length; ++k) singles.emplace_back(item.run[k]);
  }
  return singles;
}

TEST(LayoutWriteRuns, TheSameRecordsAsTheCharactersOneByOne) {
  // A named string, since a run into it is held by the cases until the end of the test.
  const std::string cells(106, '*');
  // Two cases differ in where the re-use begins. '|',4A1 has no group, so ten characters split 4,
  // 4 and 2 and the bar comes back in every record. 1X,2(3A1,'/') resumes at its group, so the
  // second record is "gh" without the leading blank.
  const WriteCase cases[] = {
      {"3X,5A1,2X,5A1", {chars("ABCDEFGHIJ")}, {"   ABCDE  FGHIJ"}, "split over two descriptors"},
      {"'|',4A1", {chars("ABCDEFGHIJ")}, {"|ABCD", "|EFGH", "|IJ"},
       "longer than the A1 count: the layout re-used, the last record cut short"},
      {"1X,2(3A1,'/')", {chars("abcdefgh")}, {" abc/def/", "gh"},
       "re-used from its last top-level group"},
      {"I3,6A1,F5.1", {7, 'x', chars("abcd"), 'y', 2.5f}, {"  7xabcdy  2.5"},
       "between single items"},
      {"2A1,3A1", {chars("ab"), chars("cde")}, {"abcde"}, "two runs, each a descriptor"},
      {"5A1", {chars("ab"), chars("cd"), 'e'}, {"abcde"}, "two runs and a character in one descriptor"},
      {"3(1X,A2)", {chars("PQR")}, {"  P  Q  R"}, "each character right-justified in A2"},
      {"2A1", {chars(""), 'a', chars(""), 'b', chars("")}, {"ab"}, "empty runs are no items"},
      {"'X',/,I2", {chars("")}, {"X", ""}, "only an empty run: out of items at I2"},
      {"17X,106A1", {chars(cells.c_str())}, {sp(17) + cells},
       "a line of the flood hydrograph's plot"},
      {"3X,5A1", {chars("ABCDE")}, {"   ABCDE"}, "one run that fills the fields exactly"},
      {"5A1", {chars("ABCDEF")}, {"ABCDE", "F"}, "one run longer than the fields"},
      {"3X,5A1", {chars("ABCD")}, {"   ABCD"}, "one run shorter than the fields"},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(write(c.layout, c.items), c.records) << c.layout << ": " << c.why;
    // Held to the same expected records and not just to the first result, so a mistake shared by
    // both ways is still found.
    EXPECT_EQ(write(c.layout, one_by_one(c.items)), c.records) << c.layout << ": " << c.why;
  }
}

// NRAIN = 2: the rainfall group of the row takes two values and the walk goes
// on after it, so the totals stand at 112.
TEST(LayoutWriteGroups, RainRowWithTwoSteps) {
  const Layout layout(kRainRow);
  RecordLog log;
  // The single entry sets the count of the first group, from 12 to 2. The group takes 12.5 and
  // 3.25, and the walk goes on to T112 with the two totals.
  LAYOUT_WRITE_GROUPS(log, layout, {1.0f, 0.1234f, 12.5f, 3.25f, 15.75f, 12.6f}, {2});
  ASSERT_EQ(log.records.size(), 1u);
  const std::string& r = log.records[0];
  ASSERT_EQ(r.size(), 129u);
  // Positions are 1-based columns: substr(first - 1, last - first + 1).
  EXPECT_EQ(r.substr(1, 5), "  1.0");
  EXPECT_EQ(r.substr(7, 8), "   .1234");
  EXPECT_EQ(r.substr(16, 7), "  12.50");
  EXPECT_EQ(r.substr(24, 7), "   3.25");
  // The second rainfall field ends in column 31. The 81 blanks are columns 32 to 111, skipped by
  // the tab, and column 112, which is the 1X before the first total.
  EXPECT_EQ(r.substr(31, 81), sp(81));
  EXPECT_EQ(r.substr(112, 8), "   15.75");
  EXPECT_EQ(r.substr(121, 8), "   12.60");
  EXPECT_EQ(r, sp(3) + "1.0" + sp(4) + ".1234" + sp(3) + "12.50" + sp(4) + "3.25" + sp(81) +
                   sp(3) + "15.75" + sp(4) + "12.60");
}

TEST(LayoutWriteGroups, PlainRulesWouldPutTheTotalsIntoRainfallFields) {
  // The same items without a count: the group still has eight fields free after 12.5 and 3.25, so
  // it takes the totals as well, and the walk stops at the fifth F7.2 before it reaches T112.
  const std::vector<std::string> records =
      write(kRainRow, {1.0f, 0.1234f, 12.5f, 3.25f, 15.75f, 12.6f});
  EXPECT_EQ(records, (std::vector<std::string>{sp(3) + "1.0" + sp(4) + ".1234" + sp(3) + "12.50" +
                                               sp(4) + "3.25" + sp(3) + "15.75" + sp(3) +
                                               "12.60"}));
}

TEST(LayoutWriteGroups, ValuesLineWithTwoStepsKeepsItsRule) {
  const Layout layout(kValuesLine);
  RecordLog log;
  // The count closes the group after two values, so the walk passes the slash and writes the rule.
  // Without it the walk would stop at the third F6.2. The rule's group has no entry in the list
  // and keeps its own 127.
  LAYOUT_WRITE_GROUPS(log, layout, {0.5f, 1.25f}, {2});
  ASSERT_EQ(log.records.size(), 2u);
  EXPECT_EQ(log.records[0], sp(15) + sp(5) + ".50" + sp(4) + "1.25");
  EXPECT_EQ(log.records[0].substr(17, 6), "   .50");
  EXPECT_EQ(log.records[0].substr(25, 6), "  1.25");
  EXPECT_EQ(log.records[1], kRule);
}

// A count of 0 passes over the whole group, its blanks included. In the values line only the
// pending 15X is left, which is dropped at the record's end, so the first record is empty. In the
// rain row the 97 blanks are columns 16 to 111 and the 1X after the tab.
TEST(LayoutWriteGroups, NoRainfallStepsLeaveTheGroupOut) {
  RecordLog log;
  LAYOUT_WRITE_GROUPS(log, Layout(kValuesLine), {}, {0});
  LAYOUT_WRITE_GROUPS(log, Layout(kRainRow), {1.0f, 0.5f, 0.0f, 0.0f}, {0});
  EXPECT_EQ(log.records,
            (std::vector<std::string>{"", kRule,
                                      sp(3) + "1.0" + sp(4) + ".5000" + sp(97) + sp(5) + ".00" +
                                          sp(6) + ".00"}));
}

TEST(LayoutWriteGroups, CountsAboveTheOwnAndTheRestKeepTheirs) {
  RecordLog log;
  // More values than fields: the group runs on, the tab still lands at 20.
    const std::vector<Item> items = ints(1, 5);
  // Four turns of three columns after 3X end in column 15; T20 then leaves the four blanks of
  // columns 16 to 19.
  LAYOUT_WRITE_GROUPS(log, Layout("3X,2(1X,I2),T20,I3"), Items(items), {4});
  EXPECT_EQ(log.records, (std::vector<std::string>{sp(3) + "  1  2  3  4" + sp(4) + "  5"}));
  // A negative entry keeps the count; the re-used group runs by the override.
  log.records.clear();
  // The first group keeps its 2 and the second runs once, so the first record holds 1, 2 and 3.
  // Re-use starts at the second group, again with a count of 1, which puts 4 and 5 in a record
  // each; its own count of 2 would have put 3 and 4 together.
  LAYOUT_WRITE_GROUPS(log, Layout("2(I2),2(I3)"), Items(items), {-1, 1});
  EXPECT_EQ(log.records, (std::vector<std::string>{" 1 2  3", "  4", "  5"}));
}

TEST(LayoutWriteGroups, AGroupOfOneLiteralKeepsItsOrdinal) {
  // If a group of one literal were not counted, the 5 would go to the last group and the rule
  // would keep three dashes.
  RecordLog log;
  const std::vector<Item> items = ints(1, 3);
  // Ordinals 0, 1 and 2: the rule's count is the call's, the last group's its own.
  LAYOUT_WRITE_GROUPS(log, Layout("1(I2),3('-'),2(I2)"), Items(items), {-1, 5});
  LAYOUT_WRITE_GROUPS(log, Layout("1(I2),3('-'),2(I2)"), Items(items), {-1, 0});
  EXPECT_EQ(log.records, (std::vector<std::string>{" 1----- 2 3", " 1 2 3"}));
}

// The rows of a table: each row's records are those that a write of the
// row's items alone would make, whatever shape the layout gives them.
struct RowsCase {
  std::string layout;
  std::vector<std::vector<float>> columns;  // each column's value of every row
  std::vector<int> group_counts;
  // The records of all rows in order. Their number need not be that of the rows: two columns on a
  // layout of one field give two records a row.
  std::vector<std::string> records;
  std::string why;
};

std::vector<std::string> write_rows(const RowsCase& c) {
  const Layout layout(c.layout);
  // The values are copied into reals because a RealColumn points at them. The pointers are taken
  // after the copying is complete, and the storage must live until the write returns.
  std::vector<std::vector<real>> stored;
  for (const std::vector<float>& column : c.columns) stored.emplace_back(column.begin(), column.end());
  std::vector<RealColumn> columns;
  for (const std::vector<real>& column : stored) columns.push_back({column.data(), 1});
  RecordLog log;
  // The first column gives the number of rows, so the others must be at least as long. A case
  // without columns has no rows.
  LAYOUT_WRITE_ROWS(log, layout, columns, c.columns.empty() ? 0 : c.columns[0].size(),
                    std::span<const int>(c.group_counts.data(), c.group_counts.size()));
  return log.records;
}

std::vector<std::string> write_each_row(const RowsCase& c) {
  const Layout layout(c.layout);
  RecordLog log;
  // Unlike the table write above, this needs at least one column, since the first one is read for
  // the number of rows.
  for (std::size_t row = 0; row < c.columns[0].size(); ++row) {
    std::vector<Item> items;
    for (const std::vector<float>& column : c.columns) items.emplace_back(column[row]);
    LAYOUT_WRITE_GROUPS(log, layout, Items(items),
                        std::span<const int>(c.group_counts.data(), c.group_counts.size()));
  }
  return log.records;
}

TEST(LayoutWriteRows, EveryRowAsItsItemsWrittenAlone) {
  // In the case with T1 the first item is placed in columns 8 to 12 and the second in 1 to 4, so
  // the record reads " 2.0", three blanks, "  1.0". In the last case a row's items stay together:
  // 1.00 and 4.00 come before the second row's 2.00 and 5.00.
  const RowsCase cases[] = {
      {"2X,F5.1,12(1X,F9.2)",
       {{1.0f, 2.0f}, {10.5f, 1234.567f}, {0.0f, -3.25f}},
       {},
       {sp(2) + "  1.0" + "     10.50" + "       .00", sp(2) + "  2.0" + "   1234.57" + "     -3.25"},
       "a summary row: the time and two return periods"},
      {"3X,10(1X,F7.2),T112,2(1X,F8.2)",
       {{1.0f, 0.25f}, {2.0f, 0.0f}, {3.0f, 100.0f}, {1.5f, 50.0f}},
       {2},
       {sp(3) + "    1.00" + "    2.00" + sp(92) + "     3.00" + "     1.50",
        sp(3) + "     .25" + "     .00" + sp(92) + "   100.00" + "    50.00"},
       "the last block of a table with two of its ten rainfall fields"},
      {"'|',F4.1,/,T3,F6.2,'|'",
       {{1.5f, -9.9f}, {2.25f, 1000.0f}},
       {},
       {"| 1.5", "    2.25|", "|-9.9", "  ******|"},
       "two records a row, literals and a field that does not fit"},
      {"T8,F5.1,T1,F4.1",
       {{1.0f, 12.25f}, {2.0f, 3.0f}},
       {},
       {" 2.0" + sp(3) + "  1.0", " 3.0" + sp(3) + " 12.3"},
       "a field written left of an earlier one"},
      {"1X,F7.2",
       {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}},
       {},
       {"    1.00", "    4.00", "    2.00", "    5.00", "    3.00", "    6.00"},
       "more items than fields: the layout is re-used, a record each"},
  };
  for (const RowsCase& c : cases) {
    EXPECT_EQ(write_rows(c), c.records) << c.layout << ": " << c.why;
    EXPECT_EQ(write_each_row(c), c.records) << c.layout << ": " << c.why;
  }
}

TEST(LayoutWriteRows, AFaultOfTheFirstRowEndsTheRunBeforeAnyRow) {
  // Three columns of two rows. F5.1 takes the first item of a row, and the last group has no field
  // for the other two: hence the 2 items left over.
  const std::vector<std::vector<real>> values(3, std::vector<real>(2, real(1.0f)));
  std::vector<RealColumn> columns;
  for (const std::vector<real>& column : values) columns.push_back({column.data(), 1});
  const Layout layout("F5.1,2('-')");
  RecordLog log;
  try {
    LAYOUT_WRITE_ROWS(log, layout, columns, 2, {});
    ADD_FAILURE() << "no fault";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text, "\r\nrun-time error F6903: WRITE(internal)\r\n- 2 item(s) left over for a "
                      "layout that cannot be re-used in layout \"F5.1,2('-')\"\r\n");
    EXPECT_EQ(e.status, 1);
  }
  // The record in work, with its 1.0 and dashes already due, is not sent once the fault is found.
  EXPECT_TRUE(log.records.empty());
}

// A fault of the program ends the run with a report; what was written before
// stays in the report.
struct FaultCase {
  std::string layout;
  std::vector<Item> items;
  // Only the middle of the message: the check puts the heading before it and the layout after it.
  std::string description;
  // The records ended before the fault; the one being built when it is found is not among them.
  std::vector<std::string> kept;
};

// An empty list of counts leaves every group its own count, so cases without counts go through the
// same call. The log stands outside the try block because its records are compared after the
// throw.
void expect_fault(const FaultCase& c, const std::vector<int>& group_counts = {}) {
  const Layout layout(c.layout);
  RecordLog log;
  try {
    LAYOUT_WRITE_GROUPS(log, layout, Items(c.items),
                        std::span<const int>(group_counts.data(), group_counts.size()));
    ADD_FAILURE() << c.layout << ": no fault";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text, "\r\nrun-time error F6903: WRITE(internal)\r\n- " + c.description +
                          " in layout \"" + c.layout + "\"\r\n");
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(log.records, c.kept) << c.layout;
}

TEST(LayoutWriteFaults, ReportedNotCrashed) {
  // Twelve of them fill the values line. The last group of that layout is the rule, which has no
  // field, so the thirteenth cannot be placed; the first record is kept and the rule's record is
  // not.
  const std::vector<Item> thirteen(13, Item(1.0f));
  const FaultCase cases[] = {
      {"'HEAD',/,I5", {2.5f}, "item 1 is a real, which I5 cannot write", {"HEAD"}},
      {"I5,F8.2", {1, 2}, "item 2 is an integer, which F8.2 cannot write", {}},
      {"A4", {3}, "item 1 is an integer, which A4 cannot write", {}},
      {"I1", {'x'}, "item 1 is a character, which I1 cannot write", {}},
      {kValuesLine, thirteen, "1 item(s) left over for a layout that cannot be re-used",
       {sp(15) + times(sp(4) + "1.00", 12)}},
      {"'ONLY TEXT'", {1}, "1 item(s) left over for a layout that cannot be re-used", {}},
      {"I2,3('-')", {1, 2}, "1 item(s) left over for a layout that cannot be re-used", {}},
      {"'A',/,1025('-')", {}, "a record longer than 1024 characters", {"A"}},
      {"2000X,I1", {1}, "a record longer than 1024 characters", {}},
      {"17(17(17(17(17(17(17(17(17(17(17(17(17(17(17(17(17(I1)))))))))))))))))", {1},
       "groups nested deeper than 16", {}},
  };
  for (const FaultCase& c : cases) expect_fault(c);
}

TEST(LayoutWriteFaults, ACharacterOfARunIsCountedAsAnItem) {
  // Item numbers and left-over counts go by characters: of the run "abc" two are taken by 2A1 and
  // the third is item 3 at I1. An integer and a run of three left over count as four.
  const FaultCase cases[] = {
      {"I1", {chars("xy")}, "item 1 is a character, which I1 cannot write", {}},
      {"'A',/,3(1X,F7.2)", {1.0f, 2.0f, chars("ab")},
       "item 3 is a character, which F7.2 cannot write", {"A"}},
      {"'A',/,3(1X,F7.2)", {1.0f, 2.0f, 3}, "item 3 is an integer, which F7.2 cannot write",
       {"A"}},
      {"'A',/,2A1,I1", {chars("abc")}, "item 3 is a character, which I1 cannot write", {"A"}},
      {"'ONLY TEXT'", {1, chars("abc")}, "4 item(s) left over for a layout that cannot be re-used",
       {}},
  };
  for (const FaultCase& c : cases) {
    expect_fault(c);
    expect_fault({c.layout, one_by_one(c.items), c.description, c.kept});
  }
}

TEST(LayoutWriteFaults, ALeftOutGroupCannotBeReusedForever) {
  // With its only group left out the layout has no field, and a re-use would run by the same count
  // of 0: it would go on beginning records without placing the item. The empty record of the first
  // pass has been sent by the time the fault is found.
  expect_fault({"3(I2)", {1}, "1 item(s) left over for a layout that cannot be re-used", {""}},
               {0});
}

// A unit that lends the writer room for each record, as the report's file
// does, and keeps the records built there.
class LendingLog : public RecordLog {
 public:
  char* lend_room(std::size_t most) override {
    // Filled with nulls anew for every record, so a column that is counted but not written shows
    // up as a null and not as text of the record before. The pointer handed out holds until the
    // next call.
    room.assign(most, '\0');
    return room.data();
  }
  // Relies on the room of the last lend and on a length within it. The record is copied out,
  // because the next lend overwrites the room.
  void put_lent_record(std::size_t length) override { records.emplace_back(room.data(), length); }
  std::string room;
};

// A record of exactly the writer's 1024 characters is written, by a literal
// or by a field that ends in its last column; one character more is a fault
// of the layout, and nothing of the record is sent; into the unit's own room
// as into the writer's.
TEST(LayoutWrite, ARecordThatFillsTheBufferAndOneAByteLonger) {
  // 1023 blanks and one digit fill the 1024 characters; 1024 blanks and a digit make 1025 and are
  // refused. An empty expected record stands for the fault, so a layout that writes an empty
  // record cannot be a case here.
  const struct {
    const char* layout;
    std::vector<Item> items;
    std::string record;  // empty: the fault
  } cases[] = {
      {"1024('-')", {}, std::string(1024, '-')},
      {"1023X,I1", {Item(std::int32_t{7})}, sp(1023) + "7"},
      {"1025('-')", {}, ""},
      {"1024X,I1", {Item(std::int32_t{7})}, ""},
  };
  for (const auto& c : cases) {
    const Layout layout(c.layout);
    RecordLog own;
    LendingLog lent;
    // The cast gives both elements one type, which the list needs; the overriding members of the
    // lending log are still the ones called.
    for (RecordLog* log : {&own, static_cast<RecordLog*>(&lent)}) {
      if (c.record.empty()) {
        EXPECT_THROW(LAYOUT_WRITE(*log, layout, Items(c.items)), RunError) << c.layout;
        EXPECT_TRUE(log->records.empty()) << c.layout;
      } else {
        LAYOUT_WRITE(*log, layout, Items(c.items));
        EXPECT_EQ(log->records, std::vector<std::string>{c.record}) << c.layout;
      }
    }
  }
}

// A unit that keeps its records and what the writer told its watch, one
// line a field: "F5.1 at 4, record 1, item 2: 1234.5".
class WatchedLog : public RecordLog, public OverflowWatch {
 public:
  // The unit is its own watch, so the watch lives as long as the unit that reports to it.
  WatchedLog() { watch_overflows(this); }
  void overflowed(const FieldOverflow& f) override {
    std::string d = std::string(1, f.descriptor) + std::to_string(f.width);
    // The digits are added for F alone, so an integer field reads "I3" and a real one "F5.1".
    if (f.descriptor == 'F') d += "." + std::to_string(f.digits);
    // std::to_string gives a float six decimals, so 1234.5 is expected as 1234.500000.
    const std::string value =
        f.value.kind == Item::Kind::Int ? std::to_string(f.value.i) : std::to_string(f.value.f);
    told.push_back(d + " at " + std::to_string(f.column) + ", record " +
                   std::to_string(f.record) + ", item " + std::to_string(f.item) + ": " + value);
    // The address and not a copy, to show that the caller's own layout is told. It may be compared
    // only while that layout lives.
    layouts.push_back(&f.layout);
  }
  std::vector<std::string> told;
  std::vector<const Layout*> layouts;
};

struct OverflowCase {
  const char* why;
  const char* layout;
  std::vector<Item> items;
  std::vector<int> group_counts;  // empty: LAYOUT_WRITE, which takes the layout's shape
  std::vector<std::string> told;
};

// Each number written as asterisks is told once, with its field, column,
// record and item, whichever way the call is written (the layout's shape,
// a walk with group counts, a walk of fewer items than a pass); text and
// numbers that fit are never told.
TEST(LayoutWriteOverflow, EveryFieldOfAsterisksIsToldToTheWatch) {
  const float inf = std::numeric_limits<float>::infinity();
  // Columns count from 1 and are those of the field, not of the blanks before it: in 3(1X,F4.1)
  // the second field begins at 5 + 1 + 1 = 7. The item number runs on over a re-use while the
  // record number moves: in 1X,I2 the 100 is item 2 of record 2. The value -99.9 fills F5.1
  // exactly and is not told.
  const OverflowCase cases[] = {
      {"nothing too wide, and text that is asterisks", "I3,F5.1,A1",
       {Item(std::int32_t{999}), Item(-99.9f), Item('*')}, {}, {}},
      {"text that is asterisks, walked", "F4.1,3(A1)", {Item(1.0f), Item('*'), Item('*')}, {2},
       {}},
      {"an integer and a real", "I3,1X,F5.1", {Item(std::int32_t{1234}), Item(1234.5f)}, {},
       {"I3 at 1, record 1, item 1: 1234", "F5.1 at 5, record 1, item 2: 1234.500000"}},
      {"a minus sign that leaves no room", "F4.1", {Item(-10.0f)}, {},
       {"F4.1 at 1, record 1, item 1: -10.000000"}},
      {"an infinity", "2X,F9.2", {Item(inf)}, {}, {"F9.2 at 3, record 1, item 1: inf"}},
      {"a folded group: the fields a step apart", "3(1X,F4.1)",
       {Item(1.0f), Item(100.0f), Item(2.0f)}, {}, {"F4.1 at 7, record 1, item 2: 100.000000"}},
      {"a re-used layout: the second record", "1X,I2", {Item(std::int32_t{1}), Item(std::int32_t{100})},
       {}, {"I2 at 2, record 2, item 2: 100"}},
      {"fewer items than a pass: walked", "I2,I2,I2", {Item(std::int32_t{5}), Item(std::int32_t{-50})},
       {}, {"I2 at 3, record 1, item 2: -50"}},
      {"a group count: walked", "F4.1,3(1X,F4.1)", {Item(1.0f), Item(2.0f), Item(300.0f)}, {2},
       {"F4.1 at 11, record 1, item 3: 300.000000"}},
  };
  for (const OverflowCase& c : cases) {
    // Declared before the log that will hold pointers to it, and used again for the plain write,
    // whose records must match the watched ones.
    const Layout layout(c.layout);
    WatchedLog log;
    if (c.group_counts.empty())
      LAYOUT_WRITE(log, layout, Items(c.items));
    else
      LAYOUT_WRITE_GROUPS(log, layout, Items(c.items),
                          std::span<const int>(c.group_counts.data(), c.group_counts.size()));
    EXPECT_EQ(log.told, c.told) << c.why;
    for (const Layout* l : log.layouts) EXPECT_EQ(l, &layout) << c.why;
    // The same call into a unit that has set no watch.
    RecordLog plain;
    if (c.group_counts.empty()) LAYOUT_WRITE(plain, layout, Items(c.items));
    else
      LAYOUT_WRITE_GROUPS(plain, layout, Items(c.items),
                          std::span<const int>(c.group_counts.data(), c.group_counts.size()));
    EXPECT_EQ(log.records, plain.records) << c.why << ": the watch changes no record";
  }
}

// The rows of a table: the first row walked, the others from its shape.
TEST(LayoutWriteOverflow, EveryRowOfATableIsWatched) {
  const std::vector<real> time = {real(1.0f), real(2.0f), real(3.0f)};
  const std::vector<real> flow = {real(999999.0f), real(5.0f), real(123456.0f)};
  const RealColumn columns[] = {{time.data(), 1}, {flow.data(), 1}};
  const Layout layout("F4.1,1X,F7.1");
  WatchedLog log;
  LAYOUT_WRITE_ROWS(log, layout, columns, 3, {});
  // Record and item begin again for every row, so the third row is told as record 1, item 2, and
  // only the value tells it from the first. Both values need eight characters with their decimal
  // and F7.1 has seven; the 5.0 between them fits and leaves no line.
  EXPECT_EQ(log.told, (std::vector<std::string>{"F7.1 at 6, record 1, item 2: 999999.000000",
                                                "F7.1 at 6, record 1, item 2: 123456.000000"}));
  EXPECT_EQ(log.records, (std::vector<std::string>{" 1.0 *******", " 2.0     5.0", " 3.0 *******"}));
}

}  // namespace
}  // namespace df
