// The card reader.  Every card of the deck passes through LAYOUT_READ (fixed
// columns) or LIST_READ (the free list of the storm card).  Each call begins
// on a new line and leaves the rest of its last line unread.
#include "recio/reader.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "errors/error.h"
#include "recio/field_read.h"

namespace df {
namespace {

// A layout or an item list that does not fit the card reader is a fault of
// the program, not of the deck; it still ends the run with a report.
[[noreturn]] void raise_fault(std::string_view what) {
  raise_fault(fnum::kLayoutFault, Statement::Read, what);
}

std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The report of a field that does not read: what was wrong with which text,
// then where (`where` begins after the line number).
[[noreturn]] void raise_field(const CardSource& deck, const FieldSeen& seen,
                              std::string_view text, const std::string& where) {
  const Target::Kind kind = seen.kind;
  const FieldStatus status = seen.status;
  const bool integer = kind == Target::Kind::Int;
  const bool invalid = status == FieldStatus::Invalid;
  std::string d;
  if (invalid) d += integer ? "invalid integer \"" : "invalid real \"";
  else d += integer ? "integer \"" : "real \"";
  d += trimmed(text);
  d += '"';
  if (!invalid) d += integer ? " outside the 32-bit range" : " beyond the range of a 32-bit real";
  d += " in line " + std::to_string(deck.line_number()) + where;
  const int number = integer ? (invalid ? fnum::kInvalidInteger : fnum::kIntegerOverflow)
                             : (invalid ? fnum::kInvalidReal : fnum::kRealOverflow);
  RunError error = io_error(number, Statement::Read, deck.name(), d);
  error.line = seen.line;
  error.first_column = seen.column;
  error.last_column = seen.column + std::max<std::size_t>(seen.text.size(), 1) - 1;
  error.field_text = std::string(trimmed(text));
  throw error;
}

// Converts a numeric text into its target (an integer or a real).
FieldStatus convert(const Target& target, std::string_view text, int implied_decimals) {
  return target.kind == Target::Kind::Int
             ? read_integer(text, *static_cast<std::int32_t*>(target.p))
             : read_real(text, implied_decimals, *static_cast<float*>(target.p));
}

// The value a target holds, for the watch.
void take_value(const Target& target, FieldSeen& seen) {
  if (target.kind == Target::Kind::Int) seen.i = *static_cast<const std::int32_t*>(target.p);
  if (target.kind == Target::Kind::Real) seen.f = *static_cast<const float*>(target.p);
}

// Tells the watch, if any, of the field and the value it gave.
void tell(const CardSource& deck, const Target& target, FieldSeen& seen) {
  CardWatch* watch = deck.watch();
  if (!watch) return;
  if (seen.status == FieldStatus::Ok) take_value(target, seen);
  watch->field(seen);
}

// Tells the watch of the field, then reports a field that did not read:
// `shown` (the field, or the whole list value) and `where`, which is only
// built then.
template <class Where>
void settle(const CardSource& deck, const Target& target, FieldSeen& seen,
            std::string_view shown, Where where) {
  tell(deck, target, seen);
  if (seen.status != FieldStatus::Ok) raise_field(deck, seen, shown, where());
}

// ---------------------------------------------------------------------------
// Fixed columns.

// The card being read and the column of the next field (0-based).
class Card {
 public:
  explicit Card(CardSource& deck) : deck_(deck) { next_line(); }

  void next_line() {
    line_ = deck_.next_card();
    pos_ = 0;
  }
  void skip(std::size_t n) { pos_ += n; }
  void tab(std::size_t column) { pos_ = column - 1; }

  // An Iw or Fw.d field: up to w characters, ending early at a comma (which
  // is consumed) or at the end of the line.
  std::string_view numeric_field(std::size_t width) {
    column_ = pos_;
    start_ = std::min(pos_, line_.size());
    const std::string_view field = line_.substr(start_, width);
    const std::size_t comma = field.find(',');
    comma_ = comma != std::string_view::npos;
    if (comma_) {
      pos_ = start_ + comma + 1;
      return field.substr(0, comma);
    }
    pos_ = column_ + width;  // past the line's end the fields keep their columns
    return field;
  }

  // An Aw field into a word: the characters as they stand, blanks where the
  // line ends before the field does.  A field wider than the word keeps its
  // rightmost four characters, as the old readers did.
  void text_field(std::size_t width, Word& word) {
    column_ = pos_;
    start_ = pos_;
    const std::size_t first = pos_ + (width > 4 ? width - 4 : 0);
    const std::size_t taken = std::min<std::size_t>(width, 4);
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t col = first + k;
      word.c[k] = k < taken && col < line_.size() ? line_[col] : ' ';
    }
    pos_ += width;
  }

  const CardSource& deck() const { return deck_; }

  // The last field read, for the watch.
  FieldSeen seen(std::size_t item, std::size_t width, std::string_view text) const {
    FieldSeen f;
    f.item = item;
    f.line = deck_.line_number();
    f.column = column_ + 1;  // where the layout puts it, past the line's end too
    f.width = width;
    f.text = text;
    f.comma = comma_;
    return f;
  }
  // The characters of the line from the last field's start, up to `width`.
  std::string_view taken(std::size_t width) const {
    return start_ < line_.size() ? line_.substr(start_, width) : std::string_view();
  }

  // The columns of the last numeric field, for its error report.
  std::string columns(std::size_t length) const {
    const std::string first = std::to_string(start_ + 1);
    if (length <= 1) return ", column " + first;
    return ", columns " + first + "-" + std::to_string(start_ + length);
  }

 private:
  CardSource& deck_;
  std::string_view line_;
  std::size_t pos_ = 0;
  std::size_t start_ = 0;   // of the last field's text, within the line
  std::size_t column_ = 0;  // of the last field, by the layout
  bool comma_ = false;
};

// Open groups of the layout and how many times each is still to run.
class GroupStack {
 public:
  void open(std::size_t count) {
    if (depth_ == kDepth) raise_fault("groups nested too deep in an input layout");
    left_[depth_++] = count;
  }
  // At a group's closing parenthesis: true when the group runs again.
  bool repeat() {
    if (--left_[depth_ - 1] > 0) return true;
    --depth_;
    return false;
  }
  void clear() { depth_ = 0; }

 private:
  static constexpr std::size_t kDepth = 8;
  std::size_t left_[kDepth] = {};
  std::size_t depth_ = 0;
};

void read_field(Card& card, const Op& op, const Target& target, std::size_t item) {
  if (op.code == Op::Code::Text) {
    if (target.kind != Target::Kind::Text) raise_fault("a numeric item for a text field");
    card.text_field(op.width, *static_cast<Word*>(target.p));
    if (CardWatch* watch = card.deck().watch()) {
      FieldSeen seen = card.seen(item, op.width, card.taken(op.width));
      seen.kind = Target::Kind::Text;
      watch->field(seen);
    }
    return;
  }
  const Target::Kind wanted = op.code == Op::Code::Int ? Target::Kind::Int : Target::Kind::Real;
  if (target.kind != wanted) raise_fault("an item of the wrong kind for a numeric field");
  const std::string_view text = card.numeric_field(op.width);
  FieldSeen seen = card.seen(item, op.width, text);
  seen.kind = wanted;
  seen.decimals = op.digits;
  seen.status = convert(target, text, op.digits);
  settle(card.deck(), target, seen, text, [&] { return card.columns(text.size()); });
}

}  // namespace

void LAYOUT_READ(CardSource& deck, const Layout& layout, Targets items) {
  Card card(deck);
  GroupStack groups;
  const auto ops = layout.ops();
  std::size_t next = 0;
  std::size_t k = 0;
  while (true) {
    if (k == ops.size()) {
      if (next == items.size()) return;
      // Items remain: the layout is used again on the next line.
      if (!layout.reusable()) raise_fault("more items than the input layout \"" + std::string(layout.text()) +
                                          "\" can take");
      card.next_line();
      groups.clear();
      k = layout.reuse();
      continue;
    }
    const Op& op = ops[k];
    switch (op.code) {
      case Op::Code::Int:
      case Op::Code::Real:
      case Op::Code::Text:
        for (std::size_t r = 0; r < op.count; ++r) {
          if (next == items.size()) return;
          read_field(card, op, items[next], next);
          ++next;
        }
        break;
      case Op::Code::GroupBegin: groups.open(op.count); break;
      case Op::Code::GroupEnd:
        if (groups.repeat()) {
          k = op.match + 1;
          continue;
        }
        break;
      case Op::Code::Skip: card.skip(op.width); break;
      case Op::Code::Tab: card.tab(op.width); break;
      case Op::Code::EndRecord: card.next_line(); break;
      case Op::Code::Literal: card.skip(op.lit_len); break;
    }
    ++k;
  }
}

// ---------------------------------------------------------------------------
// The free list.

namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }
bool ends_value(char c) { return is_space(c) || c == ',' || c == '/'; }

// Moves through the values of a free list, line after line.
class ListScanner {
 public:
  explicit ListScanner(CardSource& deck) : deck_(deck), line_(deck.next_card()) {}

  // The next character that is not a blank, tab or line end; further lines
  // are read as needed and empty ones passed over.
  char next_visible() {
    while (true) {
      while (pos_ < line_.size() && is_space(line_[pos_])) ++pos_;
      if (pos_ < line_.size()) return line_[pos_];
      deck_.pass_blank_lines();
      line_ = deck_.next_card();
      pos_ = 0;
    }
  }
  void advance() { ++pos_; }

  // The value that starts here, up to its separator.  A comma right after it
  // is its separator and is consumed; `by_comma` tells whether that happened.
  std::string_view value(bool& by_comma) {
    const std::size_t start = pos_;
    start_ = start;
    while (pos_ < line_.size() && !ends_value(line_[pos_])) ++pos_;
    const std::string_view v = line_.substr(start, pos_ - start);
    by_comma = pos_ < line_.size() && line_[pos_] == ',';
    if (by_comma) ++pos_;
    return v;
  }

  const CardSource& deck() const { return deck_; }

  // Tells the watch, if any, of item `index` at the current column (an empty
  // value or the slash) or at the last value's start.
  FieldSeen seen(std::size_t index, std::string_view text, bool at_value) const {
    FieldSeen f;
    f.item = index;
    f.line = deck_.line_number();
    f.column = (at_value ? start_ : pos_) + 1;
    f.width = text.size();
    f.text = text;
    return f;
  }
  void tell_left(std::size_t index, FieldSeen::How how) const {
    CardWatch* watch = deck_.watch();
    if (!watch) return;
    FieldSeen f = seen(index, line_.substr(pos_, 1), false);
    f.how = how;
    watch->field(f);
  }

 private:
  CardSource& deck_;
  std::string_view line_;
  std::size_t pos_ = 0;
  std::size_t start_ = 0;  // of the last value
};

// A repeat count r of r*v: a positive integer without sign.
bool read_repeat(std::string_view text, std::size_t& count) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  std::int32_t r = 0;
  if (read_integer(text, r) != FieldStatus::Ok || r < 1) return false;
  count = static_cast<std::size_t>(r);
  return true;
}

std::string list_position(std::size_t index) {
  return ", value " + std::to_string(index + 1) + " of the list";
}

const Target& list_target(Targets items, std::size_t index) {
  if (items[index].kind == Target::Kind::Text) raise_fault("a text item in a free list");
  return items[index];
}

// Stores v (of the list value `whole`, which may be r*v) into item `index`.
void store_list_value(const ListScanner& list, Targets items, std::size_t index,
                      std::string_view v, std::string_view whole) {
  const Target& target = list_target(items, index);
  FieldSeen seen = list.seen(index, whole, true);
  seen.kind = target.kind;
  seen.status = convert(target, v, 0);
  settle(list.deck(), target, seen, whole, [&] { return list_position(index); });
}

[[noreturn]] void raise_bad_repeat(const ListScanner& list, Targets items,
                                   std::size_t index, std::string_view whole) {
  const Target& target = list_target(items, index);
  FieldSeen seen = list.seen(index, whole, true);
  seen.kind = target.kind;
  seen.status = FieldStatus::Invalid;
  tell(list.deck(), target, seen);
  raise_field(list.deck(), seen, whole, list_position(index));
}

}  // namespace

void LIST_READ(CardSource& deck, Targets items) {
  ListScanner list(deck);
  std::size_t next = 0;
  // After a value that ended at a blank or a line end, a comma that follows
  // belongs to the same separator; otherwise a comma makes an empty value.
  bool comma_joins = false;
  while (next < items.size()) {
    const char c = list.next_visible();
    if (c == '/') {  // the remaining items keep their values
      for (; next < items.size(); ++next) list.tell_left(next, FieldSeen::How::Slash);
      return;
    }
    if (c == ',') {
      if (!comma_joins) list.tell_left(next++, FieldSeen::How::Empty);  // an empty value leaves its item unchanged
      list.advance();
      comma_joins = false;
      continue;
    }
    bool by_comma = false;
    const std::string_view whole = list.value(by_comma);
    comma_joins = !by_comma;

    const std::size_t star = whole.find('*');
    std::size_t repeat = 1;
    std::string_view v = whole;
    if (star != std::string_view::npos) {
      if (!read_repeat(whole.substr(0, star), repeat)) raise_bad_repeat(list, items, next, whole);
      v = whole.substr(star + 1);
    }
    const std::size_t end = std::min(items.size(), next + repeat);
    if (v.empty() && star != std::string_view::npos) {
      for (; next < end; ++next) {  // r* stands for r empty values
        if (CardWatch* watch = deck.watch()) {
          FieldSeen f = list.seen(next, whole, true);
          f.how = FieldSeen::How::Empty;
          watch->field(f);
        }
      }
      continue;
    }
    for (; next < end; ++next) store_list_value(list, items, next, v, whole);
  }
}

namespace {

// A report of the deck's own reading names the card it was reading and the
// line: the line of the field that did not read, or the line after the last
// one when the deck ended too soon.
void name_card(RunError& error, const CardSource& deck, const DeckCard& card) {
  if (error.statement != Statement::Read || error.file != deck.name()) return;
  // A deck file that cannot be read at all is no card's doing.
  if (error.number == fnum::kCannotOpen) return;
  error.card = std::string(card.id());
  if (!error.line)
    error.line = deck.line_number() + (error.number == fnum::kEndOfFile ? 1 : 0);
}

}  // namespace

void LAYOUT_READ(CardSource& deck, const DeckCard& card, Targets items, std::int32_t ordinal) {
  deck.begin_card(card.id());
  if (CardWatch* watch = deck.watch()) watch->card(card, ordinal);
  try {
    LAYOUT_READ(deck, card.layout(), items);
  } catch (RunError& error) {
    name_card(error, deck, card);
    throw;
  }
}

void LIST_READ(CardSource& deck, const DeckCard& card, Targets items) {
  deck.begin_card(card.id());
  if (CardWatch* watch = deck.watch()) watch->card(card, 0);
  try {
    LIST_READ(deck, items);
  } catch (RunError& error) {
    name_card(error, deck, card);
    throw;
  }
}

}  // namespace df
