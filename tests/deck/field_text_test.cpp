// The text of a value in its card field, and that it reads back the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "deck/field_text.h"
#include "recio/field_read.h"

namespace df {
namespace {

struct RealCase {
  float value;
  std::size_t width;
  int decimals;
  const char* text;  // nullptr: cannot be written in the field
};

TEST(FieldText, RealsInTheirColumnsWithTheirPoint) {
  const RealCase cases[] = {
      {150.0f, 10, 2, "    150.00"},   // the field's decimals when they fit
      {12.5f, 10, 3, "    12.500"},
      {0.65f, 10, 3, "     0.650"},
      {800.0f, 10, 0, "     800.0"},   // F10.0: one decimal
      {5.27f, 8, 2, "    5.27"},
      {0.1167f, 8, 2, "  0.1167"},     // more digits than the decimals: all of them
      {3.0e-5f, 10, 3, "   0.00003"},
      {-0.0f, 10, 2, "     -0.00"},
      {-25.0f, 10, 2, "    -25.00"},
      {1.0e20f, 10, 2, "     1.E20"},  // an exponent, the point kept
      {1.5e-20f, 10, 2, "   1.5E-20"},
      {12345.67f, 8, 2, "12345.67"},   // the whole field
      // Where no text with its point fits: the other forms the card reader
      // takes, the shortest first.
      {123456.78f, 8, 2, "12345678"},  // the implied decimals
      {474836.47f, 8, 2, "47483647"},
      {12345678.0f, 8, 0, "12345678"},  // integer digits in F8.0
      {1234567.0f, 8, 0, "1234567."},   // the point, where it fits
      // Of two texts of one length, the one with its point, which reads the
      // same whatever the field's decimals.
      {1.2345e13f, 8, 2, "12345.E9"},
      {0.6999999f, 8, 2, ".6999999"},  // no leading zero
      {2.72371e-36f, 10, 3, " 272371-38"},  // implied decimals and an exponent without E
      {1.5e20f, 10, 3, "    1.5E20"},
      {-0.6999999f, 8, 2, nullptr},    // -.6999999: nine characters
      {1234567.9f, 8, 2, nullptr},
      {std::numeric_limits<float>::min(), 8, 2, nullptr},
      {std::numeric_limits<float>::quiet_NaN(), 10, 2, nullptr},
      {std::numeric_limits<float>::infinity(), 10, 2, nullptr},
  };
  for (const RealCase& c : cases) {
    const auto t = real_field_text(c.value, c.width, c.decimals);
    if (!c.text) {
      EXPECT_FALSE(t) << c.value << " -> " << t.value_or("");
      continue;
    }
    ASSERT_TRUE(t) << c.value;
    EXPECT_EQ(*t, c.text) << c.value;
  }
}

TEST(FieldText, IntegersRightInTheirColumns) {
  EXPECT_EQ(integer_field_text(12, 5), "   12");
  EXPECT_EQ(integer_field_text(-9999, 5), "-9999");
  EXPECT_EQ(integer_field_text(99999, 5), "99999");
  EXPECT_FALSE(integer_field_text(100000, 5));
  EXPECT_FALSE(integer_field_text(-10000, 5));
}

TEST(FieldText, ValueTextIsTheShortestThatReadsBack) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{75.0f, "75"}, {60.0f, "60"}, {12.5f, "12.5"}, {0.6f, "0.6"}, {0.65f, "0.65"},
               {1.5e20f, "1.5E20"}, {1.0e20f, "1E20"}, {2.5e-30f, "2.5E-30"}, {-0.0f, "-0"}};
  for (const auto& c : cases) EXPECT_EQ(value_text(c.value), c.text) << c.value;
}

// A card is one line: an LF never stands in a text, a lone CR does, and a CR
// at the end of the text gets a blank after it so it is not the line's end.
TEST(FieldText, TextsOfOneLine) {
  EXPECT_TRUE(is_one_line("A\rB"));
  EXPECT_FALSE(is_one_line("A\nB"));
  EXPECT_EQ(text_field_text("A\rB"), "A\rB");
  EXPECT_EQ(text_field_text("AB\r"), "AB\r ");
  EXPECT_EQ(text_field_text(""), "");
}

// Whatever the value, a text that is written reads back as the same single
// value, in every field shape of the deck.
TEST(FieldText, EveryTextWrittenReadsBackTheSameValue) {
  const struct {
    std::size_t width;
    int decimals;
  } shapes[] = {{10, 0}, {10, 2}, {10, 3}, {8, 2}};
  std::uint32_t bits = 0x3f800000u;
  int written = 0;
  for (int k = 0; k < 20000; ++k) {
    bits = bits * 1664525u + 1013904223u;  // a spread of bit patterns
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    for (const auto& s : shapes) {
      const auto t = real_field_text(v, s.width, s.decimals);
      if (!t) continue;
      ++written;
      ASSERT_EQ(t->size(), s.width);
      float back = 1.0f;
      ASSERT_EQ(read_real(*t, s.decimals, back), FieldStatus::Ok) << *t;
      ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << *t << " for " << v;
    }
    float back = 1.0f;
    ASSERT_EQ(read_real(value_text(v), 0, back), FieldStatus::Ok);
    ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << value_text(v);
  }
  EXPECT_GT(written, 5000);
}

// Values as a hydrologist types them always find their text.
TEST(FieldText, TypedValuesAreAlwaysWritten) {
  for (int k = -100000; k <= 100000; k += 7) {
    const float v = static_cast<float>(k) / 100.0f;
    for (int decimals : {0, 2, 3}) {
      const auto t = real_field_text(v, 10, decimals);
      ASSERT_TRUE(t) << v;
      float back = 1.0f;
      ASSERT_EQ(read_real(*t, decimals, back), FieldStatus::Ok) << *t;
      ASSERT_EQ(back, v) << *t;
    }
  }
}

}  // namespace
}  // namespace df
