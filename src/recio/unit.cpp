/*
 * Hands out an in-memory deck line by line and builds the errors that end a run on a bad deck. The
 * two limit reports only word the sentence; raise_deck_limit adds the position and throws. It
 * reads that position at the throw, so check a limit before taking another line.
 */
#include "recio/unit.h"

#include "errors/error.h"

namespace df {

RunError TextDeck::end_of_deck() const {
  return io_error(fnum::kEndOfFile, Statement::Read, name_,
                  "end of file: a card was read after the last line of the deck (line " +
                      std::to_string(line_) + ")");
}

std::optional<std::string_view> TextDeck::next_line() {
  if (pos_ >= text_.size()) return std::nullopt;
  const std::size_t end = text_.find('\n', pos_);
  std::size_t stop = end == std::string::npos ? text_.size() : end;
  const std::size_t start = pos_;
  // A final LF opens no further line: "A\nB\n" gives two lines, then none, while "A\n\nB" has an
  // empty line between.
  pos_ = end == std::string::npos ? text_.size() : end + 1;
  // Only a CR before an LF belongs to the line end, as in the deck file.
  if (end != std::string::npos && stop > start && text_[stop - 1] == '\r') --stop;
  ++line_;
  // Cut from a view, since the string's own substr would return a temporary; the result points
  // into text_.
  return std::string_view(text_).substr(start, stop - start);
}

void raise_limit(const CardSource& deck, std::string_view quantity,
                 long long value, long long limit, std::string_view what) {
  std::string d(quantity);
  d += " = " + std::to_string(value) + " exceeds the limit of " +
       std::to_string(limit);
  if (!what.empty()) {
    d += " (";
    d += what;
    d += ')';
  }
  raise_deck_limit(deck, quantity, d);
}

void raise_below_limit(const CardSource& deck, std::string_view quantity, long long value,
                       long long least, std::string_view what) {
  std::string d(quantity);
  d += " = " + std::to_string(value) + " is below the limit of " + std::to_string(least) + " (";
  d += what;
  d += ')';
  raise_deck_limit(deck, quantity, d);
}

void raise_deck_limit(const CardSource& deck, std::string_view quantity,
                      std::string description) {
  description += ", deck line " + std::to_string(deck.line_number());
  RunError error = io_error(fnum::kLimit, Statement::Read, deck.name(), description);
  error.line = deck.line_number();
  error.quantity = std::string(quantity);
  // The id is empty until begin_card has run; the card then stays as io_error left it.
  if (!deck.last_card().id.empty()) error.card = std::string(deck.last_card().id);
  throw error;
}

}  // namespace df
