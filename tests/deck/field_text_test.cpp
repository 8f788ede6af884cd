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
      {123456.78f, 8, 2, nullptr},     // 123456.78: nine characters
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

TEST(FieldText, ListValuesAndJsonTextAreTheShortest) {
  EXPECT_EQ(list_real_text(75.0f), "75");
  EXPECT_EQ(list_real_text(0.5f), "0.5");
  EXPECT_EQ(shortest_real_text(0.65f), "0.65");
  EXPECT_EQ(shortest_real_text(1.0e20f), "1e+20");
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
    ASSERT_EQ(read_real(list_real_text(v), 0, back), FieldStatus::Ok);
    ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << list_real_text(v);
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
