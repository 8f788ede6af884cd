// The free list of the storm card: values between blanks, commas and line
// ends, repeats, empty values and the closing slash.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "errors/error.h"
#include "recio/reader.h"

namespace df {
namespace {

// Feeds short decks to the free-list reader and checks the values stored, the items left alone,
// the line where the next read begins and the exact report of a failing value. Most reads of reals
// go through list_reals, which fills its items with a marker first, so that an item the list
// skipped can be told from one that was read. Failures arrive as a RunError, whose text and status
// are compared in full.
constexpr float kUnset = -99.0f;

// Reads n reals; items that the list leaves alone keep kUnset.
std::vector<float> list_reals(TextDeck& deck, std::size_t n) {
  std::vector<float> v(n, kUnset);
  std::vector<Target> t(n);
  // The targets point into v, which already has its final size, so the addresses hold through the
  // read.
  for (std::size_t k = 0; k < n; ++k) t[k] = Target(&v[k]);
  LIST_READ(deck, Targets(t.data(), t.size()));
  return v;
}

// The length of expected is also the number of items asked for, so a shorter list in the deck must
// end with a slash or leave empty values.
struct ListCase {
  const char* deck;
  std::vector<float> expected;
};

TEST(ListRead, ValuesSeparatorsRepeatsAndEmptyValues) {
  const float u = kUnset;
  // A repeat count without a value skips that many items: 2*,7 leaves two unset and puts 7 in the
  // third. In 2.5+2 the sign alone begins the exponent, which gives 250.
  const ListCase cases[] = {
      {"1,75", {1.0f, 75.0f}},
      {"1\n75", {1.0f, 75.0f}},
      {"1\r\n75\r\n", {1.0f, 75.0f}},
      {"1 75", {1.0f, 75.0f}},
      {"1\t75", {1.0f, 75.0f}},
      {"  1 ,  75  ", {1.0f, 75.0f}},     // a comma with blanks around is one separator
      {"1\n,75", {1.0f, 75.0f}},          // so is a line end followed by a comma
      {"\n\n   \n1\n\n75", {1.0f, 75.0f}},  // empty lines are passed over
      {"2*5", {5.0f, 5.0f}},
      {"2*5 7", {5.0f, 5.0f, 7.0f}},
      {"3*1.5", {1.5f, 1.5f}},            // a repeat beyond the last item fills what there is
      {"1,,3", {1.0f, u, 3.0f}},
      {"1, ,3", {1.0f, u, 3.0f}},
      {",5", {u, 5.0f}},                  // an empty first value
      {"2*,7", {u, u, 7.0f}},
      {"2* 7", {u, u, 7.0f}},
      {"1 2 /", {1.0f, 2.0f, u, u}},
      {"1/", {1.0f, u}},
      {"1,/", {1.0f, u}},
      {"/", {u, u}},
      {"0.5 .25 -3 +4", {0.5f, 0.25f, -3.0f, 4.0f}},
      {"250 25E1 2.5+2 1.5d2", {250.0f, 250.0f, 250.0f, 150.0f}},  // no implied decimals
  };
  for (const auto& c : cases) {
    TextDeck deck(c.deck);
    try {
      EXPECT_EQ(list_reals(deck, c.expected.size()), c.expected) << '"' << c.deck << '"';
    } catch (const RunError& e) {
      // Catching the error here names the deck at fault and lets the remaining cases run.
      ADD_FAILURE() << '"' << c.deck << "\": " << e.text;
    }
  }
}

TEST(ListRead, IntegerAndRealItems) {
  // The type of each target decides how its text is read. The 75 has no decimal point and still
  // gives 75.0, since a free list implies no decimals.
  TextDeck deck("1,75");
  std::int32_t n = 0;
  float x = 0.0f;
  LIST_READ(deck, {&n, &x});
  EXPECT_EQ(n, 1);
  EXPECT_EQ(x, 75.0f);
}

TEST(ListRead, RestOfTheLineIsSkippedOnceTheLastItemHasItsValue) {
  // The 3 and 4 are dropped with their line, so the second read begins at the 5.
  TextDeck deck("1 2 3 4\n5\n");
  EXPECT_EQ(list_reals(deck, 2), (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(list_reals(deck, 1), std::vector<float>{5.0f});
}

TEST(ListRead, ListWithoutItemsConsumesOneLine) {
  TextDeck deck("1 2\n3\n");
  LIST_READ(deck, {});
  EXPECT_EQ(deck.line_number(), 1);
  EXPECT_EQ(list_reals(deck, 1), std::vector<float>{3.0f});
}

// Builds the whole expected text, line ends included, because the tests compare it exactly.
std::string report(int number, const std::string& description) {
  return "\r\nrun-time error F" + std::to_string(number) + ": READ(deck.dat)\r\n- " +
         description + "\r\n";
}

struct ListError {
  const char* deck;
  bool integer;  // the items are integers, else reals
  int number;
  const char* description;
};

TEST(ListRead, ValuesThatDoNotReadEndTheRun) {
  const ListError cases[] = {
      {"1 1.5", true, 6101, "invalid integer \"1.5\" in line 1, value 2 of the list"},
      {"\n 7 x", true, 6101, "invalid integer \"x\" in line 2, value 2 of the list"},
      {"0*5", true, 6101, "invalid integer \"0*5\" in line 1, value 1 of the list"},
      {"-2*5", true, 6101, "invalid integer \"-2*5\" in line 1, value 1 of the list"},
      {"2*x", true, 6101, "invalid integer \"2*x\" in line 1, value 1 of the list"},
      {"99999999999", true, 6100,
       "integer \"99999999999\" outside the 32-bit range in line 1, value 1 of the list"},
      {"1 abc", false, 6103, "invalid real \"abc\" in line 1, value 2 of the list"},
      {"1.5.2", false, 6103, "invalid real \"1.5.2\" in line 1, value 1 of the list"},
      {"1 2 1e40", false, 6104,
       "real \"1e40\" beyond the range of a 32-bit real in line 1, value 3 of the list"},
  };
  for (const auto& c : cases) {
    TextDeck deck(c.deck);
    std::int32_t i[3] = {};
    float f[3] = {};
    try {
      // Three items are offered in each case so that the read reaches the bad value, which is at
      // the latest the third.
      if (c.integer)
        LIST_READ(deck, {&i[0], &i[1], &i[2]});
      else
        LIST_READ(deck, {&f[0], &f[1], &f[2]});
      ADD_FAILURE() << '"' << c.deck << "\" did not fail";
    } catch (const RunError& e) {
      EXPECT_EQ(e.text, report(c.number, c.description)) << c.deck;
      EXPECT_EQ(e.status, 1);
    }
  }
}

TEST(ListRead, DeckEndingBeforeTheListIsCompleteIsTheEndOfFileError) {
  TextDeck deck("1 2\n\n");
  try {
    list_reals(deck, 3);
    FAIL() << "read past the last line";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text, report(6501, "end of file: a card was read after the last line of the deck (line 2)"));
    EXPECT_EQ(e.status, 1);
  }
}

}  // namespace
}  // namespace df
