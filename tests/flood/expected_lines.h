// Expected report records, put together by hand from the layouts: text
// placed at a column (column 1 is the carriage control) and fixed-point
// fields of whole numbers.
#pragma once

#include <string>
#include <string_view>

namespace df::test {

class Line {
 public:
  // Places s from column col on, blanks filling any gap.
  // (Written over in place: GCC 12 takes a replace here for an overlapping
  // copy and warns.)
  Line& at(std::size_t col, std::string_view s) {
    const std::size_t from = col - 1;
    if (text_.size() < from + s.size()) text_.resize(from + s.size(), ' ');
    s.copy(text_.data() + from, s.size());
    return *this;
  }
  Line& then(std::string_view s) { return at(text_.size() + 1, s); }
  operator std::string() const { return text_; }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

inline std::string right(const std::string& s, std::size_t width) {
  std::string r(width > s.size() ? width - s.size() : 0, ' ');
  r += s;
  return r;
}

// Fw.d of a whole number: zero has no digit before the point.
inline std::string fixed(long whole, int decimals, std::size_t width) {
  std::string s = whole == 0 ? "" : std::to_string(whole);
  s += '.';
  s += std::string(static_cast<std::size_t>(decimals), '0');
  return right(s, width);
}

inline std::string rule() { return Line().at(3, std::string(127, '-')); }

}  // namespace df::test
