#include "deck/field_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "recio/field_read.h"

namespace df {
namespace {

// The shortest digits of a finite value: value = 0.DIGITS x 10^point, the
// digits without leading or trailing zeros ("" for zero).
struct Digits {
  bool minus = false;
  std::string digits;
  int point = 0;
  int count() const { return static_cast<int>(digits.size()); }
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

std::string sign(const Digits& d) { return d.minus ? "-" : ""; }

// DIGITS with `decimals` digits after the point (never fewer than the
// digits need), a zero before the point when it has no other digit.
std::string fixed_text(const Digits& d, int decimals, bool leading_zero = true) {
  std::string t = sign(d);
  auto digit = [&](int k) { return k >= 0 && k < d.count() ? d.digits[k] : '0'; };
  if (d.point <= 0 && leading_zero) t += '0';
  for (int k = 0; k < d.point; ++k) t += digit(k);
  t += '.';
  for (int k = 0; k < decimals; ++k) t += digit(d.point + k);
  return t;
}

// D.DDDE±X, the point kept even after a single digit (1.E20), so that the
// field's implied decimals do not apply.
std::string exponent_text(const Digits& d) {
  std::string t = sign(d);
  t += d.digits.empty() ? '0' : d.digits[0];
  t += '.';
  if (d.count() > 1) t += d.digits.substr(1);
  t += 'E';
  t += std::to_string(d.digits.empty() ? 0 : d.point - 1);
  return t;
}

// The shorter of the two ways to write a power of ten: E5 or +5, -5 rather
// than E-5; nothing for 10^0.
std::string power_text(int exponent) {
  if (exponent == 0) return "";
  if (exponent < 0) return std::to_string(exponent);
  return "E" + std::to_string(exponent);
}

// Every other text of the digits that the card reader takes: the point at
// each place among the digits (none before them), then no point at all,
// the implied decimals taking the last digits (with zeros added where that
// needs no exponent), each with the power of ten it then needs.
std::vector<std::string> other_texts(const Digits& d, int decimals) {
  std::vector<std::string> out;
  if (d.digits.empty()) return out;
  out.push_back(fixed_text(d, std::max(0, d.count() - d.point), false));
  for (int k = 0; k <= d.count(); ++k)
    out.push_back(sign(d) + d.digits.substr(0, k) + "." + d.digits.substr(k) +
                  power_text(d.point - k));
  const int zeros = d.point - d.count() + decimals;
  if (zeros > 0) out.push_back(sign(d) + d.digits + std::string(zeros, '0'));
  out.push_back(sign(d) + d.digits + power_text(zeros));
  std::stable_sort(out.begin(), out.end(),
                   [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  return out;
}

bool reads_back(const std::string& text, int decimals, float value) {
  float back = 0.0f;
  if (read_real(text, decimals, back) != FieldStatus::Ok) return false;
  // Comparing bytes keeps -0 apart from 0, which == would treat as equal.
  return std::memcmp(&back, &value, sizeof value) == 0;
}

std::string right(const std::string& t, std::size_t width) {
  return std::string(width - t.size(), ' ') + t;
}

}  // namespace

std::optional<std::string> integer_field_text(std::int32_t value, std::size_t width) {
  std::string t = std::to_string(value);
  if (t.size() > width) return std::nullopt;
  return right(t, width);
}

std::optional<std::string> real_field_text(float value, std::size_t width, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  const Digits d = digits_of(value);
  const int needed = std::max(0, d.count() - d.point);
  const std::string preferred[] = {fixed_text(d, std::max(needed, std::max(decimals, 1))),
                                   fixed_text(d, needed), exponent_text(d)};
  for (const std::string& t : preferred)
    if (t.size() <= width && reads_back(t, decimals, value)) return right(t, width);
  for (const std::string& t : other_texts(d, decimals)) {
    if (t.size() > width) break;
    if (reads_back(t, decimals, value)) return right(t, width);
  }
  return std::nullopt;
}

bool is_one_line(std::string_view text) { return text.find('\n') == std::string_view::npos; }

std::string text_field_text(std::string_view text) {
  std::string t(text);
  if (!t.empty() && t.back() == '\r') t += ' ';
  return t;
}

std::string value_text(float value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string t(buf, r.ptr);
  const std::size_t e = t.find('e');
  if (e == std::string::npos) return t;
  // 1.5e+20 as a card writes it: 1.5E20.
  int exponent = 0;
  std::from_chars(t.data() + e + (t[e + 1] == '+' ? 2 : 1), t.data() + t.size(), exponent);
  return t.substr(0, e) + "E" + std::to_string(exponent);
}

}  // namespace df
