/*
 * Turns byte offsets into lines and columns, both counted from 1, by a binary search among the
 * line starts; the text is not copied, so it must outlive the index.
 */
#include "deck/json_line_index.h"

#include <algorithm>

namespace df {

LineIndex::LineIndex(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] == '\n') starts_.push_back(k + 1);
}

LineIndex::Position LineIndex::position(Span place) const {
  Position p;
  const std::size_t at = std::min(place.begin, text_.size());
  const auto next = std::upper_bound(starts_.begin(), starts_.end(), at);
  const std::size_t first = *(next - 1);
  p.line = static_cast<long>(next - starts_.begin());
  p.column = at - first + 1;
  const std::size_t end = std::min(place.end, text_.size());
  const std::size_t line_end = next == starts_.end() ? text_.size() : *next - 1;
  p.last_column = end > at + 1 && end <= line_end ? end - first : p.column;
  return p;
}

JsonDeckError LineIndex::located(const JsonFailure& f) const {
  const Position p = position(f.at);
  return JsonDeckError{p.line, p.column, p.last_column, f.path, f.message};
}

}  // namespace df
