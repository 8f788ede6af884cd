#include "deck/json_line_index.h"

#include <algorithm>

namespace df {

LineIndex::LineIndex(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] == '\n') starts_.push_back(k + 1);
}

JsonDeckError LineIndex::located(const Failure& f) const {
  JsonDeckError e;
  const std::size_t at = std::min(f.at.begin, text_.size());
  const auto next = std::upper_bound(starts_.begin(), starts_.end(), at);
  const std::size_t first = *(next - 1);
  e.line = static_cast<long>(next - starts_.begin());
  e.column = at - first + 1;
  // The last column, when the place ends on its own line.
  const std::size_t end = std::min(f.at.end, text_.size());
  const std::size_t line_end = next == starts_.end() ? text_.size() : *next - 1;
  e.last_column = end > at + 1 && end <= line_end ? end - first : e.column;
  e.path = f.path;
  e.message = f.message;
  return e;
}

}  // namespace df
