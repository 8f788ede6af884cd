// The lines of a JSON text, for the line and columns of a place in it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "deck/deck_json.h"
#include "deck/json_raw.h"

namespace df {

// Where each line of the text begins, for the line and column of a place.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  // The line of a place, its first column and, when the place ends on its
  // own line, its last.
  struct Position {
    long line = 0;
    std::size_t column = 0;
    std::size_t last_column = 0;
  };
  Position position(Span at) const;

  // The error at the failure's place.
  JsonDeckError located(const JsonFailure& f) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

}  // namespace df
