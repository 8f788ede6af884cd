/*
 * Checks how floats and integers are written into fixed-width character fields, and how floats
 * become decimal digits. Hand-worked tables pin the expected text of put_real and put_int. The
 * digit expansion put_real_by_digits then serves as the reference for put_real and for the
 * compiled writers from fixed_real_field, over random values and values near the edges. The digits
 * themselves are tested last, decimal_fast against decimal_exact. The helpers fill a buffer with
 * '#' before writing, so a write past the field shows up as a changed character.
 */
#include "recio/number_format.h"

#include "recio/item.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace df {
namespace {

// The field as written, checking that exactly `width` characters were used
// and nothing beyond them was touched.
std::string real_field(float value, int width, int digits) {
  // The widest field asked for in these tests is 45 columns, so 128 leaves room for the guard
  // character at buf[width].
  char buf[128];
  std::fill(std::begin(buf), std::end(buf), '#');
  const char* end = put_real(buf, value, width, digits);
  EXPECT_EQ(end, buf + width);
  EXPECT_EQ(buf[width], '#');
  return std::string(buf, static_cast<std::size_t>(width));
}

// The same contract as real_field, for put_int: the returned pointer is one past the field, and
// the character there is still '#'.
std::string int_field(std::int32_t value, int width) {
  char buf[64];
  std::fill(std::begin(buf), std::end(buf), '#');
  const char* end = put_int(buf, value, width);
  EXPECT_EQ(end, buf + width);
  EXPECT_EQ(buf[width], '#');
  return std::string(buf, static_cast<std::size_t>(width));
}

// One row of the worked table: value written as F width.digits must give field. The length of
// field has to equal width, blanks included, because real_field returns exactly that many
// characters. The reason in why is printed only when the row fails.
struct RealCase {
  float value;
  int width;
  int digits;
  const char* field;
  const char* why;
};

// Each expected field is worked out from the exact binary value of the float:
// keep min(N, 7) digits, round on the next digit alone.
const RealCase kRealCases[] = {
    {0.5f, 8, 2, "     .50", "no zero before the point"},
    {0.0f, 8, 2, "     .00", "zero"},
    {-0.0f, 8, 2, "     .00", "negative zero counts as positive"},
    {-0.25f, 8, 2, "    -.25", "sign right before the point"},
    {-0.004f, 8, 2, "     .00", "minus dropped when all kept digits are zero"},
    {0.006f, 8, 2, "     .01", "K = 0 rounding up gives the single digit 1"},
    {-0.006f, 8, 2, "    -.01", "K = 0 rounding up keeps the sign"},
    {9.996f, 8, 2, "   10.00", "carry through every kept digit"},
    {123456.78f, 10, 2, " 123456.80", "seven significant digits, then zeros"},
    {0.75f, 4, 2, " .75", "fits with one blank"},
    {-123.45f, 5, 1, "*****", "-123.4 needs six columns"},
    {0.125f, 4, 2, " .13", "exact half rounds away from zero"},
    {-0.125f, 5, 2, " -.13", "negative exact half rounds away from zero"},
    {2.5f, 3, 0, " 3.", "exact half with no decimals"},
    {-0.5f, 4, 0, " -1.", "K = 0, exact half, negative"},
    {0.6f, 3, 0, " 1.", "K = 0 rounding up to 1 with no decimals"},
    {0.4f, 3, 0, " 0.", "F = N = 0 shows the digit 0"},
    {-0.4f, 3, 0, " 0.", "rounded to zero: no sign"},
    {0.0f, 3, 0, " 0.", "zero with no decimals"},
    {12.0f, 4, 0, " 12.", "d = 0 ends in the point"},
    {0.0004f, 8, 2, "     .00", "N negative: point and d zeros"},
    {0.0004f, 5, 0, "   0.", "N negative with d = 0"},
    {-0.0004f, 8, 2, "     .00", "N negative: never a sign"},
    {0.0123f, 8, 4, "   .0123", "zeros between the point and the digits"},
    {0.0996f, 8, 2, "     .10", "carry moves F from -1 to 0"},
    // 99.995 is stored as 99.99500274658203125: above the half.
    {99.995f, 7, 2, " 100.00", "carry adds an integer digit"},
    {99.995f, 5, 2, "*****", "the carried digit no longer fits"},
    // 2.675 is stored as 2.6749999523...: the next digit is 4.
    {2.675f, 5, 2, " 2.67", "below the half"},
    {1.005f, 5, 2, " 1.00", "1.00499999523... rounds down"},
    {0.045f, 4, 2, " .05", "0.0450000017... rounds up"},
    {0.99999994f, 11, 8, "  .99999990", "digits beyond the seventh are zeros"},
    {999999.9375f, 10, 0, "  1000000.", "carry at seven kept digits"},
    {999999.9375f, 10, 1, "  999999.9", "next digit 3 after seven kept"},
    {12345678.0f, 11, 1, " 12345680.0", "eight integer digits, seven shown"},
    {1e20f, 10, 2, "**********", "too wide"},
    {1e20f, 30, 2, "      100000000000000000000.00", "21 integer digits, zeros after seven"},
    {1e10f, 15, 2, " 10000000000.00", "exact power of ten"},
    {1.0f, 4, 2, "1.00", "exactly the width"},
    {-1.0f, 4, 2, "****", "one column short for the sign"},
    {std::numeric_limits<float>::denorm_min(), 8, 2, "     .00", "smallest subnormal"},
    {std::numeric_limits<float>::infinity(), 6, 2, "******", "no digits to show"},
    {-std::numeric_limits<float>::infinity(), 6, 2, "******", "no digits to show"},
    {std::numeric_limits<float>::quiet_NaN(), 6, 2, "******", "no digits to show"},
};

TEST(RealField, WorkedValues) {
  for (const RealCase& c : kRealCases)
    EXPECT_EQ(real_field(c.value, c.width, c.digits), c.field)
        << c.value << " in F" << c.width << '.' << c.digits << ": " << c.why;
}

// The reference text for the faster paths. It takes the field from the buffer without checking the
// end pointer or the guard, since callers compare it with output that has those checks.
std::string field_by_digits(float value, int width, int digits) {
  char buf[128];
  std::fill(std::begin(buf), std::end(buf), '#');
  number_detail::put_real_by_digits(buf, value, width, digits);
  return std::string(buf, static_cast<std::size_t>(width));
}

// The integer path of put_real against the digit expansion, whole fields
// compared: random bit patterns over the whole range of floats, the values
// the tables hold, values far below the last place (plot and convolution
// values such as 1e-8), and values just around the halves where the
// rounding digit decides.
TEST(RealField, IntegerPathAgreesWithDigitExpansion) {
  // A constant seed repeats the same values on every run with the same library, so a mismatch can
  // be reproduced.
  std::mt19937 rng(20241218);
  std::uniform_int_distribution<std::uint32_t> any_bits(0, 0xffffffffu);
  std::uniform_int_distribution<int> widths(1, 30);
  std::uniform_int_distribution<int> decimals(0, 20);
  std::uniform_real_distribution<float> table_values(-60000.0f, 60000.0f);
  std::uniform_real_distribution<float> exponents(-12.0f, 12.0f);
  std::uniform_int_distribution<int> halves(0, 2000000);
  // ASSERT_EQ returns from the lambda only, so after a mismatch the loop still goes on to the
  // other values.
  auto check = [&](float f, int w, int d) {
    ASSERT_EQ(real_field(f, w, d), field_by_digits(f, w, d)) << f << " in F" << w << '.' << d;
  };
  for (int n = 0; n < 150000; ++n) {
    const int w = widths(rng);
    // Decimals are capped at the width. With d equal to w no column is left for the point, so
    // fields that cannot fit are compared as well.
    const int d = std::min(decimals(rng), w);
    // Any bit pattern includes infinities, NaNs and both signs. Comparing the text rather than the
    // numbers keeps NaN usable here.
    check(std::bit_cast<float>(any_bits(rng)), w, d);
    check(table_values(rng), w, d);
    check(std::pow(10.0f, exponents(rng)) * (n % 2 == 0 ? 1.0f : -1.0f), w, d);
    // k + 1/2 units of the last place, as near as a float gets, and its
    // neighbours on either side.
    const float unit = std::pow(10.0f, -static_cast<float>(d % 8));
    // k is at most 2000000, where a float still holds k + 1/2 exactly, so rounding comes only from
    // the unit and the product. With d = 2 and k = 12 this is 12.5 * 0.01, about 0.125.
    const float half = (static_cast<float>(halves(rng)) + 0.5f) * unit;
    check(half, w, d);
    check(std::nextafter(half, 0.0f), w, d);
    check(std::nextafter(half, 1e30f), w, d);
  }
}

// Each compiled common field against the digit expansion: table values,
// values around the 2^23 and 10^7 edges of its integer path, subnormals,
// halves of the last place and their neighbours, and random bit patterns.
TEST(RealField, FixedFieldsAgreeWithDigitExpansion) {
  struct Shape {
    int width, digits;
  };
  const Shape kShapes[] = {{4, 2}, {5, 1}, {6, 2}, {6, 3}, {7, 1},  {7, 2},  {8, 2},
                           {8, 3}, {8, 4}, {9, 2}, {9, 3}, {10, 2}, {10, 3}};
  std::mt19937 rng(20261218);
  std::uniform_int_distribution<std::uint32_t> any_bits(0, 0xffffffffu);
  // Only the 23 fraction bits are drawn and the exponent bits stay zero, which gives zero and the
  // positive subnormals.
  std::uniform_int_distribution<std::uint32_t> subnormal_bits(0, 0x7fffffu);
  std::uniform_real_distribution<float> table_values(-60000.0f, 60000.0f);
  std::uniform_real_distribution<float> exponents(-9.0f, 8.0f);
  std::uniform_int_distribution<int> halves(0, 20000000);
  std::uniform_int_distribution<int> steps(-300, 300);
  for (const Shape& shape : kShapes) {
    const int w = shape.width;
    const int d = shape.digits;
    // The lookup gives a null pointer for a shape that has no compiled writer, so it is tested
    // before the first call through it.
    const RealFieldWriter fixed = fixed_real_field(w, d);
    ASSERT_NE(fixed, nullptr) << "F" << w << '.' << d;
    auto check = [&](float f) {
      // The widest shape has 10 columns, so the guard at buf[w] lies inside the 16 characters.
      char buf[16];
      std::fill(std::begin(buf), std::end(buf), '#');
      ASSERT_EQ(fixed(buf, f), buf + w);
      ASSERT_EQ(std::string(buf, static_cast<std::size_t>(w)), field_by_digits(f, w, d))
          << f << " in F" << w << '.' << d;
      ASSERT_EQ(buf[w], '#') << "F" << w << '.' << d << " wrote past its field";
    };
    check(0.0f);  // written as its constant text, as half a table's figures are
    check(-0.0f);
    const float unit = std::pow(10.0f, -static_cast<float>(d));
    // The two powers built from w and d are where a field runs out of columns. F8.2 has five
    // integer columns, so 100000 is the first power of ten too wide; a minus takes one of them, so
    // -10000 is too wide. Half a unit is where a value stops rounding to zero.
    for (const float edge : {8388608.0f, 1e7f, 1e7f / std::pow(10.0f, static_cast<float>(d)),
                             std::pow(10.0f, static_cast<float>(w - d - 1)),
                             std::pow(10.0f, static_cast<float>(w - d - 2)), 0.5f * unit}) {
      float f = edge;
      // Steps back 300 floats, so that the 600 checked below straddle the edge and reach it at k =
      // 300.
      for (int k = 0; k < 300; ++k) f = std::nextafter(f, 0.0f);
      for (int k = 0; k < 600; ++k, f = std::nextafter(f, 1e30f)) {
        check(f);
        check(-f);
      }
    }
    for (int n = 0; n < 60000; ++n) {
      check(std::bit_cast<float>(any_bits(rng)));
      check(std::bit_cast<float>(subnormal_bits(rng)));
      check(table_values(rng));
      check(std::pow(10.0f, exponents(rng)) * (n % 2 == 0 ? 1.0f : -1.0f));
      const float half = (static_cast<float>(halves(rng)) + 0.5f) * unit;
      float near = half;
      // The sign of k picks the direction and its size the number of floats to move: -2 ends two
      // floats nearer zero, 2 ends two floats higher, and 0 stays on the half.
      for (int k = steps(rng); k != 0; k += k < 0 ? 1 : -1)
        near = std::nextafter(near, k < 0 ? 0.0f : 1e30f);
      check(half);
      check(-near);
    }
  }
  EXPECT_EQ(fixed_real_field(10, 0), nullptr);
  EXPECT_EQ(fixed_real_field(20, 2), nullptr);
}

// A stretch of fields is the fields one by one with the gaps between them.
TEST(RealField, FixedStretchIsTheFieldsSideBySide) {
  // Some items are too wide for some shapes, and 3e9 for all four. Asterisks therefore appear
  // inside a stretch, and the fields after them must still start in the right column.
  const std::vector<Item> items = {1.5f, -0.004f, 12345.678f, 0.125f, -99.995f, 7e6f, 3e9f};
  for (const auto& [w, d] : {std::pair{5, 1}, {7, 2}, {8, 4}, {10, 3}}) {
    const RealFieldsWriter stretch = fixed_real_fields(w, d);
    ASSERT_NE(stretch, nullptr);
    for (const std::size_t gap : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
      std::string expected;
      // The gap goes between fields only, with none before the first or after the last. The '#'
      // check at the end pointer relies on this.
      for (std::size_t k = 0; k < items.size(); ++k)
        expected += (k == 0 ? "" : std::string(gap, ' ')) + real_field(items[k].f, w, d);
      char buf[128];
      std::fill(std::begin(buf), std::end(buf), '#');
      const char* end = stretch(buf, items.data(), items.size(), gap);
      EXPECT_EQ(std::string(static_cast<const char*>(buf), end), expected) << "F" << w << '.' << d << " gap " << gap;
      EXPECT_EQ(*end, '#');
    }
  }
  EXPECT_EQ(fixed_real_fields(20, 2), nullptr);
}

TEST(RealField, LargestFloatShowsSevenDigits) {
  // 3.4028234664e38: 39 integer digits, the seventh rounded on the eighth.
  const std::string f = real_field(std::numeric_limits<float>::max(), 45, 1);
  // The digits begin 3402823 and the eighth is 4, so the seventh stays 3. The 39 integer digits,
  // the point and one decimal take 41 of the 45 columns, leaving four blanks.
  EXPECT_EQ(f, "    340282300000000000000000000000000000000.0");
}

struct IntCase {
  std::int32_t value;
  int width;
  const char* field;
};

// A number may fill its field exactly, but a minus needs its own column: 12345 fits I5 and -12345
// does not. The lowest value has no positive counterpart in 32 bits, so negating it first would
// overflow.
const IntCase kIntCases[] = {
    {0, 5, "    0"},
    {10, 5, "   10"},
    {-1234, 5, "-1234"},
    {12345, 5, "12345"},
    {-12345, 5, "*****"},
    {1000, 3, "***"},
    {7, 1, "7"},
    {-7, 1, "*"},
    {2147483647, 10, "2147483647"},
    {-2147483647 - 1, 11, "-2147483648"},
    {-2147483647 - 1, 12, " -2147483648"},
};

TEST(IntField, Values) {
  for (const IntCase& c : kIntCases)
    EXPECT_EQ(int_field(c.value, c.width), c.field) << c.value << " in I" << c.width;
}

// The exponent is part of the value: equal digits with different exponents are different numbers.
bool same_digits(const number_detail::Decimal& a, const number_detail::Decimal& b) {
  if (a.exp != b.exp) return false;
  for (int k = 0; k < number_detail::Decimal::kDigits; ++k)
    if (a.digit[k] != b.digit[k]) return false;
  return true;
}

// Shows the value as 0.digits times ten to exp, so 123456.78 reads 0.12345678e6. The digit array
// holds the numbers 0 to 9, which is why '0' is added.
std::string digits_text(const number_detail::Decimal& d) {
  std::string s = "0.";
  for (int k = 0; k < number_detail::Decimal::kDigits; ++k) s += static_cast<char>('0' + d.digit[k]);
  return s + "e" + std::to_string(d.exp);
}

TEST(DecimalDigits, KnownExpansions) {
  number_detail::Decimal d;
  ASSERT_TRUE(number_detail::decimal_fast(123456.78f, d));  // 123456.78125
  EXPECT_EQ(digits_text(d), "0.12345678e6");
  ASSERT_TRUE(number_detail::decimal_fast(0.5f, d));
  EXPECT_EQ(digits_text(d), "0.50000000e0");
  ASSERT_TRUE(number_detail::decimal_fast(0.006f, d));  // 0.0060000000521...
  EXPECT_EQ(digits_text(d), "0.60000000e-2");
  // The kept digits are cut off, not rounded: 1.40129846 ends in 4 after eight digits, though the
  // ninth is 6.
  number_detail::decimal_exact(1e-45f, d);  // 1.40129846...e-45
  EXPECT_EQ(digits_text(d), "0.14012984e-44");
  // A false return means the fast path does not cover this value and the exact one has to be used.
  EXPECT_FALSE(number_detail::decimal_fast(1e-45f, d));
}

// The 128-bit path against the C library's exact printing, on floats spread
// over the whole range and on the decimal-looking values that reports hold.
TEST(DecimalDigits, FastPathAgreesWithExactPrinting) {
  std::mt19937 rng(20240611);
  // The upper bound is the bit pattern of the largest finite float, so no negative value, infinity
  // or NaN is drawn.
  std::uniform_int_distribution<std::uint32_t> bits(0, 0x7f7fffffu);
  int fast = 0;
  for (int n = 0; n < 200000; ++n) {
    const float f = std::bit_cast<float>(bits(rng));
    number_detail::Decimal a, b;
    // A refusal is allowed here, since the draw covers every exponent. The count of accepted
    // values keeps the test from passing with few comparisons made.
    if (!number_detail::decimal_fast(f, a)) continue;
    ++fast;
    number_detail::decimal_exact(f, b);
    ASSERT_TRUE(same_digits(a, b)) << f << ": " << digits_text(a) << " vs " << digits_text(b);
  }
  std::uniform_real_distribution<float> report_values(-20000.0f, 20000.0f);
  for (int n = 0; n < 100000; ++n) {
    // The digits carry no sign, so magnitudes are compared.
    const float f = std::fabs(report_values(rng));
    number_detail::Decimal a, b;
    // In the range of report values a refusal is a failure, unlike in the loop above.
    ASSERT_TRUE(number_detail::decimal_fast(f, a)) << f;
    number_detail::decimal_exact(f, b);
    ASSERT_TRUE(same_digits(a, b)) << f << ": " << digits_text(a) << " vs " << digits_text(b);
  }
  EXPECT_GT(fast, 100000);  // most exponents are on the fast path
}

}  // namespace
}  // namespace df
