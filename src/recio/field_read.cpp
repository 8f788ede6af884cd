#include "recio/field_read.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "arith/kept_flags.h"
#include "recio/short_decimal.h"

namespace df {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Walks the characters of a field as if its blanks and tabs were not there:
// a punched field may spread its number over the columns at will.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  bool at_end() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    return i_ >= s_.size();
  }
  char peek() const { return s_[i_]; }  // only after !at_end()
  void advance() { ++i_; }
  // Takes a sign if one stands next; returns whether it was a minus.
  bool take_sign() {
    if (at_end() || !is_sign(peek())) return false;
    const bool minus = peek() == '-';
    advance();
    return minus;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

// The significant digits of a real's text (leading zeros dropped) and the
// power of ten of the last one.  A float's halfway points need a little over
// a hundred significant digits to be told apart, so digits beyond kKept only
// matter as "something non-zero follows", kept as one extra digit 1.  The
// first kShort digits are also kept as an integer: a field of no more is
// converted from it in integer arithmetic, as nearly every field is.
class Decimal {
 public:
  static constexpr std::size_t kKept = 200;
  static constexpr std::size_t kShort = 19;  // 10^19 - 1 is below 2^64

  void add(char digit) {
    if (count_ == 0 && digit == '0') return;
    if (count_ < kShort) short_ = short_ * 10 + static_cast<std::uint64_t>(digit - '0');
    if (count_ < kKept) {
      digits_[count_++] = digit;
      return;
    }
    ++dropped_;
    if (digit != '0') sticky_ = true;
  }
  bool is_zero() const { return count_ == 0; }

  // Converts digits * 10^scale to the nearest float.
  FieldStatus to_float(bool minus, long long scale, float& value) {
    if (count_ <= kShort && short_decimal_to_float(short_, scale, minus, value))
      return FieldStatus::Ok;
    long long exponent = scale + dropped_;
    if (sticky_) {
      digits_[count_++] = '1';
      --exponent;
    }
    const long long lead = static_cast<long long>(count_) + exponent - 1;
    const float zero = minus ? -0.0f : 0.0f;
    // 10^39 is beyond the largest float; below 10^-46 lies less than half of
    // the smallest denormal.  Deciding these here keeps the exponent small.
    if (lead > 39) return FieldStatus::OutOfRange;
    if (lead < -47) {
      value = zero;
      return FieldStatus::Ok;
    }
    char text[kKept + 32];
    char* p = text;
    if (minus) *p++ = '-';
    p = std::copy(digits_, digits_ + count_, p);
    *p++ = 'e';
    p = std::to_chars(p, text + sizeof text, exponent).ptr;

    float f = 0.0f;
    std::from_chars_result result;
    {
      const KeptFlags kept;  // a flag of the conversion is not a formula's
      result = std::from_chars(text, p, f, std::chars_format::scientific);
    }

    if (result.ec == std::errc::result_out_of_range) {
      if (lead >= 0) return FieldStatus::OutOfRange;
      value = zero;  // rounds to zero: not an error
      return FieldStatus::Ok;
    }
    if (result.ec != std::errc()) return FieldStatus::Invalid;  // cannot happen
    value = f;
    return FieldStatus::Ok;
  }

 private:
  char digits_[kKept + 1];  // only the first count_ are ever read
  std::size_t count_ = 0;
  std::uint64_t short_ = 0;
  long long dropped_ = 0;
  bool sticky_ = false;
};

// Digits of an exponent; huge exponents are held at a bound far beyond any
// float, so that they overflow or underflow without wrapping around.
bool read_exponent_digits(Cursor& c, long long& exponent) {
  constexpr long long kBound = 1000000;
  int count = 0;
  while (!c.at_end()) {
    const char ch = c.peek();
    if (!is_digit(ch)) return false;
    exponent = std::min(exponent * 10 + (ch - '0'), kBound);
    ++count;
    c.advance();
  }
  return count > 0;
}

// The common field in one pass: an optional sign, digits and at most one
// point, blanks anywhere, no exponent, at most 19 significant digits.  Sets
// `value` and returns true for such a field; returns false, having set
// nothing, for any other (an empty field too), which the general reading
// takes from the start.
bool read_plain_real(std::string_view field, int implied_decimals, float& value) {
  std::uint64_t digits = 0;
  int significant = 0;
  int decimals = 0;
  bool any_digit = false;
  bool point = false;
  bool sign_allowed = true;
  bool minus = false;
  for (const char ch : field) {
    if (ch == ' ' || ch == '\t') continue;
    const unsigned d = static_cast<unsigned char>(ch) - static_cast<unsigned>('0');
    if (d <= 9) {
      if (digits != 0 || d != 0) {
        if (++significant > 19) return false;
        digits = digits * 10 + d;
      }
      if (point) ++decimals;
      any_digit = true;
      sign_allowed = false;
    } else if (ch == '.' && !point) {
      point = true;
      sign_allowed = false;
    } else if (is_sign(ch) && sign_allowed) {
      minus = ch == '-';
      sign_allowed = false;
    } else {
      return false;  // an exponent, or not a number
    }
  }
  if (!any_digit) return false;
  if (digits == 0) {
    value = minus ? -0.0f : 0.0f;
    return true;
  }
  return short_decimal_to_float(digits, -(point ? decimals : implied_decimals), minus, value);
}

}  // namespace

FieldStatus read_integer(std::string_view field, std::int32_t& value) {
  constexpr long long kBeyond = 2147483649LL;  // above any 32-bit magnitude
  Cursor c(field);
  if (c.at_end()) {
    value = 0;
    return FieldStatus::Ok;
  }
  const bool minus = c.take_sign();
  if (c.at_end()) return FieldStatus::Invalid;
  long long magnitude = 0;
  while (!c.at_end()) {
    const char ch = c.peek();
    if (!is_digit(ch)) return FieldStatus::Invalid;
    magnitude = std::min(magnitude * 10 + (ch - '0'), kBeyond);
    c.advance();
  }
  const long long limit = minus ? 2147483648LL : 2147483647LL;
  if (magnitude > limit) return FieldStatus::OutOfRange;
  value = static_cast<std::int32_t>(minus ? -magnitude : magnitude);
  return FieldStatus::Ok;
}

FieldStatus read_real(std::string_view field, int implied_decimals, float& value) {
  if (read_plain_real(field, implied_decimals, value)) return FieldStatus::Ok;
  Cursor c(field);
  if (c.at_end()) {
    value = 0.0f;
    return FieldStatus::Ok;
  }
  const bool minus = c.take_sign();

  Decimal digits;
  bool point = false;
  long long decimals = 0;
  long long mantissa_digits = 0;
  while (!c.at_end()) {
    const char ch = c.peek();
    if (is_digit(ch)) {
      digits.add(ch);
      ++mantissa_digits;
      if (point) ++decimals;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      break;
    }
    c.advance();
  }
  if (mantissa_digits == 0) return FieldStatus::Invalid;

  long long exponent = 0;
  if (!c.at_end()) {
    const char ch = c.peek();
    if (is_exponent_letter(ch)) {
      c.advance();
    } else if (!is_sign(ch)) {
      return FieldStatus::Invalid;
    }
    const bool negative_exponent = c.take_sign();
    if (!read_exponent_digits(c, exponent)) return FieldStatus::Invalid;
    if (negative_exponent) exponent = -exponent;
  }

  // Without a point the last d digits are the decimals; with one, d has no part.
  const long long scale = exponent - (point ? decimals : implied_decimals);
  if (digits.is_zero()) {
    value = minus ? -0.0f : 0.0f;
    return FieldStatus::Ok;
  }
  return digits.to_float(minus, scale, value);
}

}  // namespace df
