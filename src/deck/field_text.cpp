/*
 * Turns numbers into text for card fields, free lists and JSON. For a card field, a float is split
 * into digits and a power of ten and written in three forms; the first that fits and reads back
 * bit for bit through read_real is padded on the left. Integers, free-list values and JSON values
 * take shorter paths without that check.
 */
#include "deck/field_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "recio/field_read.h"

namespace df {
namespace {

// The shortest digits of a finite value: value = 0.DIGITS x 10^point, the
// digits without leading or trailing zeros ("" for zero).
struct Digits {
  bool minus = false;
  std::string digits;
  int point = 0;
};

Digits digits_of(float value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  Digits d;
  std::size_t k = 0;
  if (s[k] == '-') {
    d.minus = true;
    ++k;
  }
  const std::size_t e = s.find('e');
  for (; k < e; ++k)
    if (s[k] != '.') d.digits += s[k];
  int exponent = 0;
  // from_chars does not take a leading plus, so it is stepped over, while a minus is kept. 150
  // comes as 1.5e+02: digits 15, exponent 2, point 3.
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.point = d.digits.empty() ? 0 : exponent + 1;
  return d;
}

// DIGITS with `decimals` digits after the point (never fewer than the
// digits need).
std::string fixed_text(const Digits& d, int decimals) {
  std::string t = d.minus ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  auto digit = [&](int k) { return k >= 0 && k < n ? d.digits[k] : '0'; };
  if (d.point <= 0) t += '0';
  for (int k = 0; k < d.point; ++k) t += digit(k);
  t += '.';
  // Positions outside the digits yield 0: 0.05 has digits 5 and point -1, so two decimals give 0
  // then 5. Too few decimals would cut digits off without rounding.
  for (int k = 0; k < decimals; ++k) t += digit(d.point + k);
  return t;
}

// D.DDDE±X, the point kept even after a single digit (1.E20).
std::string exponent_text(const Digits& d) {
  std::string t = d.minus ? "-" : "";
  t += d.digits.empty() ? '0' : d.digits[0];
  t += '.';
  if (d.digits.size() > 1) t += d.digits.substr(1);
  t += 'E';
  t += std::to_string(d.digits.empty() ? 0 : d.point - 1);
  return t;
}

bool reads_back(const std::string& text, int decimals, float value) {
  float back = 0.0f;
  if (read_real(text, decimals, back) != FieldStatus::Ok) return false;
  // Comparing bytes keeps -0 apart from 0, which == would treat as equal.
  return std::memcmp(&back, &value, sizeof value) == 0;
}

}  // namespace

std::optional<std::string> integer_field_text(std::int32_t value, std::size_t width) {
  std::string t = std::to_string(value);
  if (t.size() > width) return std::nullopt;
  return std::string(width - t.size(), ' ') + t;
}

std::optional<std::string> real_field_text(float value, std::size_t width, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  const Digits d = digits_of(value);
  const int needed = std::max(0, static_cast<int>(d.digits.size()) - d.point);
  // For 1234.5 in six columns with two decimals, 1234.50 is seven wide and fails, so the second
  // form, 1234.5, is taken.
  const std::string candidates[] = {fixed_text(d, std::max(needed, std::max(decimals, 1))),
                                    fixed_text(d, needed), exponent_text(d)};
  for (const std::string& t : candidates)
    if (t.size() <= width && reads_back(t, decimals, value))
      return std::string(width - t.size(), ' ') + t;
  return std::nullopt;
}

std::string list_real_text(float value) { return shortest_real_text(value); }

std::string shortest_real_text(float value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace df
