// The fixed-column card reader: cutting fields, converting them, and the
// reports of fields that do not read.
#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "errors/error.h"
#include "recio/field_read.h"
#include "recio/reader.h"

namespace df {
namespace {

// Builds the whole expected message around a description. The name deck.dat is what a TextDeck
// reports when the test gives it no name of its own.
std::string report(int number, const std::string& description) {
  return "\r\nrun-time error F" + std::to_string(number) + ": READ(deck.dat)\r\n- " +
         description + "\r\n";
}

// Reads one call's worth of values from the deck; items that the call does
// not fill keep -99.
template <class T>
std::vector<T> read_values(TextDeck& deck, const char* layout, std::size_t n) {
  std::vector<T> v(n, T(-99));
  // The targets point into v, so v gets its full size first and must not grow before the read is
  // done.
  std::vector<Target> t(n);
  for (std::size_t k = 0; k < n; ++k) t[k] = Target(&v[k]);
  LAYOUT_READ(deck, Layout(layout), Targets(t.data(), t.size()));
  return v;
}

std::vector<std::int32_t> read_ints(TextDeck& deck, const char* layout, std::size_t n) {
  return read_values<std::int32_t>(deck, layout, n);
}

std::vector<float> read_reals(TextDeck& deck, const char* layout, std::size_t n) {
  return read_values<float>(deck, layout, n);
}

// One card read with one layout, and the values it gives.
template <class T>
struct ReadCase {
  // The length of expected also sets how many items the call asks for: "2I5" over "7" with {7, 0}
  // asks for two, and the second finds no columns left and reads as zero.
  const char* layout;
  const char* card;
  std::vector<T> expected;
};

// Each case gets a fresh deck, so no line position carries over. A RunError is caught per case and
// turned into a test failure showing its text, which lets the remaining cases run.
template <class T, std::size_t N>
void expect_reads(const ReadCase<T> (&cases)[N]) {
  for (const auto& c : cases) {
    TextDeck deck(c.card);
    try {
      EXPECT_EQ(read_values<T>(deck, c.layout, c.expected.size()), c.expected)
          << c.layout << " over \"" << c.card << '"';
    } catch (const RunError& e) {
      ADD_FAILURE() << c.layout << " over \"" << c.card << "\": " << e.text;
    }
  }
}

// Blanks inside a numeric field are skipped, not taken as zeros: "3    " is 3, not 30000. A comma
// ends a field early and is consumed with it, but only within the field's columns. In "   12,3"
// the first I5 uses up columns 1 to 5, so the second field starts at the comma, is empty, and
// gives 0; the 3 is not read.
TEST(LayoutRead, IntegerFields) {
  const ReadCase<std::int32_t> cases[] = {
      {"I5", "3    ", {3}},
      {"I5", "    3", {3}},
      {"I5", "0 0 3", {3}},
      {"I5", "00003", {3}},
      {"I5", "-0012", {-12}},
      {"I5", "+ 5", {5}},
      {"I5", "\t3", {3}},
      {"I5", "     ", {0}},
      {"I5", "\n", {0}},
      {"I5", "123456789", {12345}},  // columns beyond the layout are not looked at
      {"2I5", "7,3", {7, 3}},
      {"2I5", "7", {7, 0}},
      {"2I5", "    7    3", {7, 3}},
      {"2I5", ",5", {0, 5}},            // a field that begins with a comma is empty
      {"2I5", "   12,3", {12, 0}},      // the first field is full; the second begins with the comma
      {"2I5", "1234567890", {12345, 67890}},
      {"I11", "-2147483648", {INT32_MIN}},
      {"I10", "2147483647", {INT32_MAX}},
  };
  expect_reads(cases);
}

// Without a point in the field, the layout's decimals are implied: "345" in F10.2 is 3.45, and
// "25E1" is 0.25 times 10, or 2.5. A written point overrides them, so "250." stays 250. A sign
// after the digits starts an exponent even without a letter, so "15-1" in F10.0 is 1.5.
TEST(LayoutRead, RealFields) {
  const ReadCase<float> cases[] = {
      {"F10.2", "345", {3.45f}},
      {"F10.2", "34.5", {34.5f}},
      {"F10.2", "-25", {-0.25f}},
      {"F10.2", "          ", {0.0f}},
      {"F10.2", "250", {2.5f}},
      {"F10.2", "250.", {250.0f}},
      {"F10.2", "2 5 0", {2.5f}},
      {"F10.2", "25E1", {2.5f}},
      {"F10.0", "250", {250.0f}},
      {"F10.3", "250", {0.25f}},
      {"F10.3", "       250", {0.25f}},
      {"F10.0", "1.5d2", {150.0f}},
      {"F10.0", "1.5D2", {150.0f}},
      {"F10.0", "1.5E2", {150.0f}},
      {"F10.0", "1.5e+2", {150.0f}},
      {"F10.2", "1.5+2", {150.0f}},
      {"F10.0", "1.5D-2", {0.015f}},
      {"F10.0", "15-1", {1.5f}},
      {"F10.2", "15E1", {1.5f}},  // implied decimals, then the exponent
      {"F10.2", "-.5", {-0.5f}},
      {"F10.2", ".5", {0.5f}},
      {"F10.2", "0.1", {0.1f}},
      {"F10.2", "000012.5", {12.5f}},
      {"F10.2", "1 . 5 E 1", {15.0f}},
      {"F15.0", "3.4028234E38", {FLT_MAX}},
      {"F15.0", "1.17549435E-38", {FLT_MIN}},
      {"F10.0", "1.4E-45", {1.4e-45f}},  // a denormal
      {"F10.0", "1E-50", {0.0f}},        // too small: zero, no error
      {"F10.0", "16777217", {16777216.0f}},  // a tie goes to the even neighbour
      {"F20.0", "16777217.000001", {16777218.0f}},
      {"4F10.3", "     1.000     2.000               4.000", {1.0f, 2.0f, 0.0f, 4.0f}},
      {"2F10.0", "1.5,2", {1.5f, 2.0f}},
      {"I5,F10.2", "\n", {}},
  };
  expect_reads(cases);
}

// Targets are matched to fields by position, so their kinds have to follow the layout: two
// integers, a real, an integer, a real. The card ends after 8 of the last field's 10 columns,
// which still reads as 1.5.
TEST(LayoutRead, MixedCardFillsItemsInOrder) {
  TextDeck deck("    2   12     250.0    3     1.5\n");
  std::int32_t a = 0, b = 0, c = 0;
  float x = 0.0f, y = 0.0f;
  LAYOUT_READ(deck, Layout("2I5,F10.2,I5,F10.3"), {&a, &b, &x, &c, &y});
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 12);
  EXPECT_EQ(x, 250.0f);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(y, 1.5f);
}

// The point in the card overrides the two implied decimals, so 12.5 is stored and not 0.125.
TEST(LayoutRead, RealTargetsTakeStoredReals) {
  TextDeck deck("     12.50");
  real r;
  LAYOUT_READ(deck, Layout("F10.2"), {&r});
  EXPECT_EQ(r.v, 12.5f);
}

// Takes exactly four characters from each Word, blanks included, so padding written by the reader
// stays visible in the comparison.
std::string words_text(const Word* w, std::size_t n) {
  std::string s;
  for (std::size_t k = 0; k < n; ++k) s.append(w[k].c, 4);
  return s;
}

// The 30 characters fill seven words and half of the eighth; the rest of that word and the twelve
// after it must be blanked. The tab and the trailing blank come through unchanged, because a text
// field is copied and not interpreted.
TEST(LayoutRead, TitleOfThirtyCharactersIsPaddedToEighty) {
  const std::string title = "BASIN NO. 3, UPPER REACH\tA-12 ";  // 30 characters
  ASSERT_EQ(title.size(), 30u);
  TextDeck deck(title + "\n\n");
  Word w[20];
  std::vector<Target> t;
  for (auto& x : w) t.emplace_back(&x);
  LAYOUT_READ(deck, Layout("20A4"), Targets(t.data(), t.size()));
  EXPECT_EQ(words_text(w, 20), title + std::string(50, ' '));
  // An empty line gives 80 blanks.
  LAYOUT_READ(deck, Layout("20A4"), Targets(t.data(), t.size()));
  EXPECT_EQ(words_text(w, 20), std::string(80, ' '));
}

TEST(LayoutRead, LayoutIsUsedAgainOnTheNextLine) {
  TextDeck deck(
      "    1.00    2.00    3.00    4.00    5.00    9.99\n"
      "    6.00    7.00    8.00\n"
      "       9\n");
  EXPECT_EQ(read_reals(deck, "5F8.2", 7),
            (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f}));
  EXPECT_EQ(deck.line_number(), 2);
  EXPECT_EQ(read_ints(deck, "I8", 1), std::vector<std::int32_t>{9});
}

// After 1, 2 and 3 the layout is spent, and reading resumes on the next line at 2(I2), giving 4
// and 5. Starting over at I5 would read " 4 5" as 45, since blanks within a field are skipped.
TEST(LayoutRead, ReuseResumesAtTheLastTopLevelGroup) {
  TextDeck deck("    1 2 3\n 4 5\n");
  EXPECT_EQ(read_ints(deck, "I5,2(I2)", 5), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

// An empty item list is the way to skip a card: the line is consumed although nothing is stored.
TEST(LayoutRead, CallWithoutItemsConsumesOneLine) {
  TextDeck deck("    1.00\n    2.00\n");
  LAYOUT_READ(deck, Layout("5F8.2"), {});
  EXPECT_EQ(deck.line_number(), 1);
  EXPECT_EQ(read_reals(deck, "5F8.2", 1), std::vector<float>{2.0f});
}

// Fields left unread on a line are dropped when the call ends, so the second call gets 4 and not
// 2.
TEST(LayoutRead, EveryCallBeginsOnANewLine) {
  TextDeck deck("    1    2    3\n    4\n");
  EXPECT_EQ(read_ints(deck, "3I5", 1), std::vector<std::int32_t>{1});
  EXPECT_EQ(read_ints(deck, "3I5", 1), std::vector<std::int32_t>{4});
}

TEST(LayoutRead, LineEndsLfCrLfAndAFinalLineWithoutEnd) {
  TextDeck deck("   12\r\n   34\n   56");
  EXPECT_EQ(read_ints(deck, "I5", 1), std::vector<std::int32_t>{12});
  EXPECT_EQ(read_ints(deck, "I5", 1), std::vector<std::int32_t>{34});
  EXPECT_EQ(read_ints(deck, "I5", 1), std::vector<std::int32_t>{56});
  try {
    read_ints(deck, "I5", 1);
    // Without this, a read past the end that failed to throw would go unnoticed, as the checks on
    // the error stand in the handler.
    FAIL() << "read past the last line";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text, report(6501, "end of file: a card was read after the last line of the deck (line 3)"));
    EXPECT_EQ(e.status, 1);
  }
}

// The comma ends numeric fields only; a text field takes all its columns as they are.
TEST(LayoutRead, CommaInsideATextFieldIsTaken) {
  TextDeck deck("A,B,");
  Word w;
  LAYOUT_READ(deck, Layout("A4"), {&w});
  EXPECT_EQ(words_text(&w, 1), "A,B,");
}

// number is the part after the F in the report, and description is the text that follows the dash.
struct ErrorCase {
  const char* layout;
  const char* deck;
  int number;
  const char* description;
};

// The quoted text is trimmed, while the columns span all the field took: "  x  " after the first
// I5 is reported as "x" in columns 6-10. A comma that ends the field is not counted, so "1x,5"
// gives columns 1-2, and a field of one column uses the singular wording. Malformed text and a
// well-formed number out of range have separate error numbers.
TEST(LayoutRead, FieldsThatDoNotReadEndTheRun) {
  const ErrorCase cases[] = {
      {"I5", "  1.5", 6101, "invalid integer \"1.5\" in line 1, columns 1-5"},
      {"I5", "x", 6101, "invalid integer \"x\" in line 1, column 1"},
      {"I5", "-", 6101, "invalid integer \"-\" in line 1, column 1"},
      {"2I5", "    1  x  ", 6101, "invalid integer \"x\" in line 1, columns 6-10"},
      {"2I5", "1x,5", 6101, "invalid integer \"1x\" in line 1, columns 1-2"},
      {"I5", "12\r3", 6101, "invalid integer \"12\r3\" in line 1, columns 1-4"},
      {"I11", "2147483648", 6100, "integer \"2147483648\" outside the 32-bit range in line 1, columns 1-10"},
      {"I11", "-2147483649", 6100, "integer \"-2147483649\" outside the 32-bit range in line 1, columns 1-11"},
      {"F10.2", "1.2.3", 6103, "invalid real \"1.2.3\" in line 1, columns 1-5"},
      {"F10.2", "   1.5E   ", 6103, "invalid real \"1.5E\" in line 1, columns 1-10"},
      {"F10.2", "abc", 6103, "invalid real \"abc\" in line 1, columns 1-3"},
      {"F10.2", ".", 6103, "invalid real \".\" in line 1, column 1"},
      {"F10.2", "E5", 6103, "invalid real \"E5\" in line 1, columns 1-2"},
      {"F10.2", "1.5E+2+1", 6103, "invalid real \"1.5E+2+1\" in line 1, columns 1-8"},
      {"F10.0", "1E39", 6104, "real \"1E39\" beyond the range of a 32-bit real in line 1, columns 1-4"},
      {"F15.0", "-3.4028236E38", 6104, "real \"-3.4028236E38\" beyond the range of a 32-bit real in line 1, columns 1-13"},
  };
  for (const auto& c : cases) {
    TextDeck deck(c.deck);
    try {
      // The first operation of the layout picks the kind of target, so every case must start with
      // a numeric field. Integer cases ask for two items, because one of them has a good first
      // field and fails in the second.
      if (Layout(c.layout).ops()[0].code == Op::Code::Int)
        read_ints(deck, c.layout, 2);
      else
        read_reals(deck, c.layout, 1);
      ADD_FAILURE() << c.layout << " over \"" << c.deck << "\" did not fail";
    } catch (const RunError& e) {
      EXPECT_EQ(e.text, report(c.number, c.description)) << c.deck;
      EXPECT_EQ(e.status, 1);
    }
  }
}

TEST(LayoutRead, ReportNamesTheDeckAndItsLine) {
  TextDeck deck("    1\n    2\n  3.5\n", "basins.dat");
  read_ints(deck, "I5", 1);
  read_ints(deck, "I5", 1);
  try {
    read_ints(deck, "I5", 1);
    FAIL();
  } catch (const RunError& e) {
    EXPECT_EQ(e.text,
              "\r\nrun-time error F6101: READ(basins.dat)\r\n"
              "- invalid integer \"3.5\" in line 3, columns 1-5\r\n");
  }
}

// A layout that cannot serve its items is reported as READ(internal), without a deck name or a
// line, since no change to the card would help.
TEST(LayoutRead, LayoutThatDoesNotFitItsItemsIsAFaultOfTheProgram) {
  const std::string fault = "\r\nrun-time error F6903: READ(internal)\r\n- ";
  {
    // Nothing to read follows the re-use point, so a second item has no field.
    TextDeck deck("    1\n    2\n");
    try {
      // The first item takes I5, and re-use then starts at 2('X'), which holds no field for an
      // item. The reader has to notice this, or it would go round the group without ever filling
      // the second item.
      read_ints(deck, "I5,2('X')", 2);
      FAIL();
    } catch (const RunError& e) {
      EXPECT_EQ(e.text, fault + "more items than the input layout \"I5,2('X')\" can take\r\n");
      EXPECT_EQ(e.status, 1);
    }
  }
  {
    TextDeck deck("ABCD");
    Word w;
    try {
      LAYOUT_READ(deck, Layout("I5"), {&w});
      FAIL();
    } catch (const RunError& e) {
      EXPECT_EQ(e.text, fault + "an item of the wrong kind for a numeric field\r\n");
    }
  }
}

TEST(LayoutRead, ConversionLeavesNoFloatingPointFlags) {
  // Flags left by earlier work in the same process would spoil the check, so they are cleared
  // first.
  std::feclearexcept(FE_ALL_EXCEPT);
  // The values are chosen to set flags in ordinary conversion: 0.1 is inexact, 1E-50 underflows to
  // zero, and 1.4E-45 is a denormal. The commas end each field well before its 13 columns.
  TextDeck deck("0.1,1E-50,1.4E-45,3.4028234E38,1.0000001");
  read_reals(deck, "5F13.0", 5);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  // Flags raised before the read are kept for the arithmetic checker.
  std::feraiseexcept(FE_DIVBYZERO);
  // The division flag raised beforehand must survive the read while no inexact flag is added, so
  // clearing all flags after a conversion would not do.
  TextDeck again("0.1");
  read_reals(again, "F10.0", 1);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(FieldRead, LongDigitStringsRoundCorrectly) {
  // 16777217 is halfway between two floats; anything above it, however far
  // down the digits, rounds up.
  float f = 0.0f;
  // The deciding 1 stands in the 301st decimal place, so a converter may not simply drop digits
  // beyond some count; it has to remember that something nonzero followed.
  const std::string above = "16777217." + std::string(300, '0') + "1";
  ASSERT_EQ(read_real(above, 0, f), FieldStatus::Ok);
  EXPECT_EQ(f, 16777218.0f);
  const std::string tie = "16777217." + std::string(300, '0');
  ASSERT_EQ(read_real(tie, 0, f), FieldStatus::Ok);
  EXPECT_EQ(f, 16777216.0f);
  // The digits alone stand for 1e300, far above the float range, and the exponent brings them back
  // to 1. The range can therefore be judged only after both are combined.
  const std::string many = std::string("1").append(300, '0') + "E-300";
  ASSERT_EQ(read_real(many, 0, f), FieldStatus::Ok);
  EXPECT_EQ(f, 1.0f);
}

// These exponents do not fit in a 64-bit integer, so adding up their digits must stop growing at
// some bound. Too large is OutOfRange, too small is zero with Ok, and zero digits give zero
// whatever the exponent. f starts at 1, so the first zero must really have been stored.
TEST(FieldRead, HugeExponentsDoNotWrapAround) {
  float f = 1.0f;
  EXPECT_EQ(read_real("1E99999999999999999999", 0, f), FieldStatus::OutOfRange);
  ASSERT_EQ(read_real("1E-99999999999999999999", 0, f), FieldStatus::Ok);
  EXPECT_EQ(f, 0.0f);
  ASSERT_EQ(read_real("0E99999", 0, f), FieldStatus::Ok);
  EXPECT_EQ(f, 0.0f);
  std::int32_t i = 0;
  EXPECT_EQ(read_integer("99999999999999999999999", i), FieldStatus::OutOfRange);
  // A bad character outweighs overflow, so the scan has to go on to the end of the field after the
  // value has already become too large.
  EXPECT_EQ(read_integer("9999999999999999999999x", i), FieldStatus::Invalid);
}

}  // namespace
}  // namespace df
