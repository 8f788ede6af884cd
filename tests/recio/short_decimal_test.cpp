// The integer conversion of a short decimal against the library's correctly
// rounded one, on halfway cases and on many generated values.
#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "recio/field_read.h"
#include "recio/short_decimal.h"

namespace df {
namespace {

// The library's nearest float to digits x 10^scale.
float library_float(std::uint64_t digits, std::int64_t scale, bool minus) {
  std::string text = minus ? "-" : "";
  text += std::to_string(digits);
  text += 'e';
  text += std::to_string(scale);
  float f = 0.0f;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), f);
  EXPECT_EQ(r.ec, std::errc()) << text;
  return f;
}

void expect_as_library(std::uint64_t digits, std::int64_t scale, bool minus = false) {
  float f = 0.0f;
  ASSERT_TRUE(short_decimal_to_float(digits, scale, minus, f)) << digits << "e" << scale;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(f),
            std::bit_cast<std::uint32_t>(library_float(digits, scale, minus)))
      << (minus ? "-" : "") << digits << "e" << scale;
}

// A fixed sequence of numbers (a linear congruential generator).
struct Sequence {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  std::uint64_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
  }
};

TEST(ShortDecimal, WorkedCases) {
  struct Case {
    std::uint64_t digits;
    std::int64_t scale;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {1, 0, 0x3F800000u},         // 1
      {1, -1, 0x3DCCCCCDu},        // 0.1: 0x1.99999Ap-4, the last digit rounded up
      {12345, -3, 0x4145851Fu},    // 12.345: 12.3450002670288..., the nearest
      {16777216, 0, 0x4B800000u},  // 2^24
      {16777217, 0, 0x4B800000u},  // halfway: to the even 2^24
      {16777219, 0, 0x4B800002u},  // halfway: to the even 2^24 + 4
      {16777218, 0, 0x4B800001u},  // exact
      {5, -1, 0x3F000000u},        // 0.5 exact
      {25, 1, 0x437A0000u},        // 250
      {18446744073709551615ULL, 0, 0x5F800000u},  // 2^64 - 1 rounds to 2^64
      {1, -12, 0x2B8CBCCCu},       // 1E-12
  };
  for (const Case& c : cases) {
    float f = 0.0f;
    ASSERT_TRUE(short_decimal_to_float(c.digits, c.scale, false, f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f), c.bits) << c.digits << "e" << c.scale;
    ASSERT_TRUE(short_decimal_to_float(c.digits, c.scale, true, f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f), c.bits | 0x80000000u);
  }
}

TEST(ShortDecimal, LeavesWhatItDoesNotWorkOut) {
  float f = 7.0f;
  EXPECT_FALSE(short_decimal_to_float(0, 0, false, f));                     // zero: its sign
  EXPECT_FALSE(short_decimal_to_float(1, -13, false, f));                   // scale too small
  EXPECT_FALSE(short_decimal_to_float(1, 20, false, f));                    // 10^20
  EXPECT_FALSE(short_decimal_to_float(1844674407370955162ULL, 1, false, f));  // beyond 2^64
  EXPECT_EQ(f, 7.0f);
  EXPECT_TRUE(short_decimal_to_float(1844674407370955161ULL, 1, false, f));
}

TEST(ShortDecimal, HalfwayCasesGoToTheEvenSignificand) {
  // (2q + 1) x 2^-(k+1) lies halfway between the floats q x 2^-k and
  // (q + 1) x 2^-k; times 10^(k+1) it is a whole number of at most 19 digits.
  Sequence seq;
  for (std::int64_t k = 0; k <= 11; ++k) {
    std::uint64_t five = 1;
    for (std::int64_t i = 0; i <= k; ++i) five *= 5;
    for (int n = 0; n < 200; ++n) {
      const std::uint64_t q = (1ULL << 23) + seq.next() % (1ULL << 23);
      expect_as_library((2 * q + 1) * five, -(k + 1));
      expect_as_library((2 * q + 1) * five - 1, -(k + 1));  // just below
      expect_as_library((2 * q + 1) * five + 1, -(k + 1));  // just above
    }
  }
  for (int n = 0; n < 2000; ++n) {  // whole numbers: halfway above 2^24
    const int e = 1 + static_cast<int>(seq.next() % 40);
    const std::uint64_t q = (1ULL << 23) + seq.next() % (1ULL << 23);
    expect_as_library(((2 * q + 1) << (e - 1)), 0);
  }
}

TEST(ShortDecimal, AgreesWithTheLibraryOnFieldsOfEveryLength) {
  Sequence seq;
  for (std::uint64_t d = 1; d <= 30000; ++d)
    for (std::int64_t scale = -5; scale <= 1; ++scale) expect_as_library(d, scale, d % 3 == 0);
  for (int n = 0; n < 100000; ++n) {
    const int length = 1 + static_cast<int>(seq.next() % 19);
    std::uint64_t d = 0;
    for (int i = 0; i < length; ++i) d = d * 10 + seq.next() % 10;
    if (d == 0) continue;
    const std::int64_t scale = -12 + static_cast<std::int64_t>(seq.next() % 20);
    float f = 0.0f;
    if (short_decimal_to_float(d, scale, false, f)) expect_as_library(d, scale);
  }
}

TEST(ShortDecimal, RaisesNoFloatingPointFlag) {
  std::feclearexcept(FE_ALL_EXCEPT);
  float f = 0.0f;
  for (std::uint64_t d = 1; d < 1000; ++d) short_decimal_to_float(d * 7, -3, false, f);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

// The field reader takes a field of up to 19 significant digits through the
// integer conversion and a longer one through the library's: both give the
// nearest float.
TEST(ShortDecimal, FieldsOnEitherSideOfNineteenDigitsReadTheSame) {
  struct Case {
    const char* text;
    int decimals;
    float expected;
  };
  const Case cases[] = {
      {"0.1000000000000000000", 0, 0.1f},       // 19 significant digits
      {"0.10000000000000000000", 0, 0.1f},      // 20
      {"1234567890123456789", 3, 1234567890123456.789f},
      {"12345678901234567890", 3, 12345678901234567.890f},
      {" 1 2 . 3 4 5", 0, 12.345f},
      {"12345", 3, 12.345f},
      {"-000012345", 3, -12.345f},
      {".000000000001", 0, 1e-12f},             // scale -12: integers
      {".0000000000001", 0, 1e-13f},            // scale -13: the library
  };
  for (const Case& c : cases) {
    float f = 0.0f;
    ASSERT_EQ(read_real(c.text, c.decimals, f), FieldStatus::Ok) << c.text;
    EXPECT_EQ(f, c.expected) << c.text;
  }
}

// The one-pass reading of a plain field keeps every rule of the field:
// blanks anywhere, a sign only before the digits, one point, implied
// decimals only without one; anything else is left to the full reading,
// which reads or refuses it as before.
TEST(ShortDecimal, PlainFieldsKeepTheRulesOfTheField) {
  struct Case {
    const char* text;
    int decimals;
    FieldStatus status;
    float expected;
  };
  const Case cases[] = {
      {" - 0 0 1 2 3 4 5", 3, FieldStatus::Ok, -12.345f},
      {"+.5", 3, FieldStatus::Ok, 0.5f},
      {"007", 2, FieldStatus::Ok, 0.07f},
      {"1 2 3", 0, FieldStatus::Ok, 123.0f},
      {"12.", 3, FieldStatus::Ok, 12.0f},        // a point: no implied decimals
      {"\t4\t", 1, FieldStatus::Ok, 0.4f},
      {"1.5+2", 0, FieldStatus::Ok, 150.0f},     // a sign after the digits: an exponent
      {"1.5D-1", 0, FieldStatus::Ok, 0.15f},
      {"    ", 3, FieldStatus::Ok, 0.0f},
      {"-", 0, FieldStatus::Invalid, 0.0f},
      {".", 0, FieldStatus::Invalid, 0.0f},
      {"+-1", 0, FieldStatus::Invalid, 0.0f},
      {"1.2.3", 0, FieldStatus::Invalid, 0.0f},
      {"1-", 0, FieldStatus::Invalid, 0.0f},     // an exponent without digits
      {"12A", 0, FieldStatus::Invalid, 0.0f},
  };
  for (const Case& c : cases) {
    float f = -99.0f;
    ASSERT_EQ(read_real(c.text, c.decimals, f), c.status) << c.text;
    if (c.status == FieldStatus::Ok) {
      EXPECT_EQ(f, c.expected) << c.text;
    }
  }
  float zero = 1.0f;
  ASSERT_EQ(read_real(" -0.00", 0, zero), FieldStatus::Ok);
  EXPECT_TRUE(std::signbit(zero) && zero == 0.0f);
}

}  // namespace
}  // namespace df
