// The layout walker.  One record is built at a time in a buffer on the stack
// and handed to the unit when it ends; nothing is allocated on the way.
#include "recio/writer.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "errors/error.h"
#include "recio/number_format.h"
#include "recio/overflow_watch.h"
#include "recio/record_shape.h"

namespace df {
namespace {

// No record of the report is longer than 129 characters; the buffer leaves
// room for the screen and for layouts still to come.
constexpr std::size_t kRecordCapacity = 1024;
constexpr std::size_t kMaxGroupDepth = 16;

[[noreturn]] void raise_writer_fault(const Layout& layout, const std::string& what) {
  raise_fault(fnum::kLayoutFault, Statement::Write,
              what + " in layout \"" + std::string(layout.text()) + "\"");
}

const char* kind_name(Item::Kind kind) {
  switch (kind) {
    case Item::Kind::Int: return "an integer";
    case Item::Kind::Real: return "a real";
    case Item::Kind::Text: return "a text word";
    case Item::Kind::Char: return "a character";
    case Item::Kind::Chars: return "a run of characters";
  }
  return "an item";
}

// The two kinds that Aw writes are the two with this bit set.
constexpr unsigned kTextBit = 2;
static_assert(static_cast<unsigned>(Item::Kind::Int) == 0 &&
                  static_cast<unsigned>(Item::Kind::Real) == 1 &&
                  static_cast<unsigned>(Item::Kind::Text) == 2 &&
                  static_cast<unsigned>(Item::Kind::Char) == 3,
              "the text kinds are the ones with kTextBit");
bool is_text(const Item& item) { return (static_cast<unsigned>(item.kind) & kTextBit) != 0; }

std::string descriptor_name(const Op& op) {
  const char letter = op.code == Op::Code::Int ? 'I' : op.code == Op::Code::Real ? 'F' : 'A';
  std::string s(1, letter);
  s += std::to_string(op.width);
  if (op.code == Op::Code::Real) s += '.' + std::to_string(op.digits);
  return s;
}

// The record under construction, built in the room its unit lends (or in
// a buffer of its own when the unit lends none).  `col_` is where the next
// character goes (0 for column 1); columns between the record's length and
// `col_` are the pending blanks, placed only when a character follows them,
// so a record never ends in blanks that only a position descriptor made.
class Record {
 public:
  Record(Unit& unit, const Layout& layout, RecordShape* shape)
      : unit_(unit), layout_(layout), shape_(shape) {}

  // Room for n characters at the current column, after the pending blanks.
  // Left of the record's length (a Tn back) the characters replace those
  // already there.
  char* place(std::size_t n) {
    const std::size_t at = col_;
    if (at + n > kRecordCapacity)
      raise_writer_fault(layout_, "a record longer than " + std::to_string(kRecordCapacity) +
                                      " characters");
    char* const buf = text();
    if (at > len_) blank_from_length_to(buf, at);
    if (shape_ != nullptr && at < len_) shape_->give_up();
    col_ = at + n;
    if (col_ > len_) len_ = col_;
    return buf + at;
  }

  // Beyond the buffer a column is as good as any other: nothing can be
  // placed there.
  void skip(std::size_t n) { col_ = col_ + n > kRecordCapacity ? kRecordCapacity + 1 : col_ + n; }
  void tab(std::size_t column) { col_ = column - 1; }

  // Where a place of the record is, from its first column.
  std::size_t offset(const char* p) const { return static_cast<std::size_t>(p - at_); }
  // The record being built, from 1 for the call's first.
  std::size_t ordinal() const { return ended_ + 1; }

  void end() {
    char* const buf = text();
    if (shape_ != nullptr) shape_->add_record(buf, len_);
    if (lent_) unit_.put_lent_record(len_);
    else unit_.put_record(std::string_view(buf, len_));
    at_ = nullptr;
    len_ = 0;
    col_ = 0;
    ++ended_;
  }

 private:
  static constexpr std::size_t kStore = 8;

  // The room is taken when the record's first character is placed (or when
  // an empty record ends), not before: the unit is asked for nothing that
  // the walk does not send.
  char* text() {
    if (at_ == nullptr) {
      at_ = unit_.lend_room(kRecordCapacity + kStore);
      lent_ = at_ != nullptr;
      if (!lent_) at_ = own_;
    }
    return at_;
  }

  // Nothing from the record's length on is part of the record yet, so the
  // pending blanks go in whole 8-byte stores; the last may reach past `at`,
  // into columns that what is placed next overwrites or that lie beyond the
  // length.
  void blank_from_length_to(char* buf, std::size_t at) {
    static constexpr char kBlanks[kStore] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (std::size_t k = len_; k < at; k += kStore) std::memcpy(buf + k, kBlanks, kStore);
  }

  Unit& unit_;
  const Layout& layout_;
  RecordShape* const shape_;  // taken from this walk, when not null
  char* at_ = nullptr;     // the record's first column, once it has room
  bool lent_ = false;
  std::size_t len_ = 0;
  std::size_t col_ = 0;
  std::size_t ended_ = 0;  // records of the call sent so far
  char own_[kRecordCapacity + kStore];
};

// The walk of one call, over the writer's form of the layout (where an nX
// before a data descriptor is the field's `lead`).
class Walker {
 public:
  Walker(Unit& unit, const Layout& layout, Items items, std::span<const int> group_counts,
         RecordShape* shape = nullptr)
      : layout_(layout),
        ops_(layout.write_ops().data()),
        end_(layout.write_ops().size()),
        items_(items),
        group_counts_(group_counts),
        shape_(shape),
        watch_(unit.overflow_watch()),
        record_(unit, layout, shape) {}

  void run();

 private:
  void write_literal(const Op& op);
  std::size_t enter_group(std::size_t pc);
  std::size_t close_group(std::size_t pc);
  std::size_t runs_of(const Op& op) const;
  bool take_items(const Op& op);  // false when the items ran out
  std::size_t single_items(const Op& op, std::size_t most) const;
  void write_run(const Op& op, std::size_t n, std::size_t gap, bool gap_first);
  void write_fields(const Op& op, const Item* item, std::size_t n, std::size_t gap,
                    bool gap_first);
  void pass_empty_runs();
  std::size_t items_left() const;
  void record_fields(const Op& op, const Item* item, std::size_t n, std::size_t gap,
                     const char* p);
  [[gnu::cold, gnu::noinline]] void tell_overflows(const Op& op, const Item* item, std::size_t n,
                                                  std::size_t gap, const char* p) const;
  std::size_t resume_for_reuse();
  [[noreturn]] void raise_mismatch(const Op& op, const Item& item, std::size_t k) const;
  [[noreturn]] void raise_first_mismatch(const Op& op, const Item* items, std::size_t n) const;

  const Layout& layout_;
  const Op* const ops_;
  const std::size_t end_;
  Items items_;
  std::span<const int> group_counts_;
  RecordShape* const shape_;
  OverflowWatch* const watch_;
  Record record_;
  std::size_t next_item_ = 0;
  std::size_t run_at_ = 0;  // characters of the run at next_item_ already taken
  std::size_t taken_ = 0;   // items taken so far, each character of a run one item
  bool reused_ = false;
  std::size_t items_at_reuse_ = 0;
  std::size_t left_[kMaxGroupDepth];  // runs still to go of each open group, the current one included
  std::size_t depth_ = 0;
};

void Walker::run() {
  std::size_t pc = 0;
  pass_empty_runs();
  while (true) {
    if (pc == end_) {
      if (next_item_ == items_.size()) break;
      pc = resume_for_reuse();
      continue;
    }
    const Op& op = ops_[pc];
    switch (op.code) {
      case Op::Code::Literal:
        write_literal(op);
        ++pc;
        break;
      case Op::Code::Skip:
        record_.skip(op.width);
        ++pc;
        break;
      case Op::Code::Tab:
        record_.tab(op.width);
        ++pc;
        break;
      case Op::Code::EndRecord:
        record_.end();
        ++pc;
        break;
      case Op::Code::GroupBegin:
        pc = enter_group(pc);
        break;
      case Op::Code::GroupEnd:
        pc = close_group(pc);
        break;
      case Op::Code::Int:
      case Op::Code::Real:
      case Op::Code::Text:
        // Out of items at a data descriptor: the walk stops here and the
        // pending blanks go with the record.
        if (!take_items(op)) {
          record_.end();
          return;
        }
        ++pc;
        break;
    }
  }
  record_.end();
}

// A literal folded from a group is placed as many times as the group runs.
void Walker::write_literal(const Op& op) {
  const std::size_t len = op.lit_len;
  const std::size_t times = op.group >= 0 ? runs_of(op) : op.count;
  if (len == 0 || times == 0) return;
  char* p = record_.place(len * times);
  const char* text = layout_.literal(op).data();
  if (len == 1) {
    std::memset(p, *text, times);
    return;
  }
  for (std::size_t k = 0; k < times; ++k) std::memcpy(p + k * len, text, len);
}

std::size_t Walker::enter_group(std::size_t pc) {
  const Op& op = ops_[pc];
  const std::size_t count = runs_of(op);
  if (count == 0) return op.match + 1u;
  if (depth_ == kMaxGroupDepth)
    raise_writer_fault(layout_, "groups nested deeper than " + std::to_string(kMaxGroupDepth));
  left_[depth_++] = count;
  return pc + 1;
}

std::size_t Walker::close_group(std::size_t pc) {
  if (--left_[depth_ - 1] > 0) return ops_[pc].match + 1u;
  --depth_;
  return pc + 1;
}

// How many times a group (or a folded group's field) runs in this call: its
// own count, unless the call gives one for its ordinal.
std::size_t Walker::runs_of(const Op& op) const {
  if (op.group >= 0) {
    const auto k = static_cast<std::size_t>(op.group);
    if (k < group_counts_.size() && group_counts_[k] >= 0)
      return static_cast<std::size_t>(group_counts_[k]);
  }
  return op.count;
}

// A data descriptor takes up to its repeat count of items in one go.  Out of
// items, the fields written so far stay and the walk stops (false); when no
// item is left at all, nothing is placed, so the pending blanks (and the
// lead) go with the record.
bool Walker::take_items(const Op& op) {
  const std::size_t count = runs_of(op);
  if (count == 0) return true;  // a folded group left out
  if (next_item_ == items_.size()) return false;
  // The lead before the first field is a skip like any other; before each
  // further field of a folded group it lies between placed characters, so
  // it is plain blanks.
  record_.skip(op.lead);
  const std::size_t gap = op.each ? op.lead : 0;
  std::size_t wanted = count;
  // The fields go in stretches: single items up to the next run, or the
  // characters of a run.
  while (wanted != 0 && next_item_ != items_.size()) {
    const bool gap_first = wanted != count;
    const Item& item = items_[next_item_];
    if (item.kind == Item::Kind::Chars) {
      const std::size_t left = item.length - run_at_;
      const std::size_t n = left < wanted ? left : wanted;
      write_run(op, n, gap, gap_first);
      wanted -= n;
      run_at_ += n;
      if (run_at_ == item.length) {
        run_at_ = 0;
        ++next_item_;
      }
    } else {
      const std::size_t n = single_items(op, wanted);
      write_fields(op, &item, n, gap, gap_first);
      taken_ += n;
      wanted -= n;
      next_item_ += n;
    }
    pass_empty_runs();
  }
  return wanted == 0;
}

// How many items from next_item_ on, at most `most`, come before a run.  For
// Iw and Fw.d the same scan checks the kinds: every one of those items must
// be the descriptor's own (a run, all characters, is refused in write_run),
// so their loops in write_fields need no check of their own.
std::size_t Walker::single_items(const Op& op, std::size_t most) const {
  const std::size_t left = items_.size() - next_item_;
  const std::size_t limit = left < most ? left : most;
  const Item* item = items_.data() + next_item_;
  std::size_t n = 0;
  if (op.code == Op::Code::Text) {
    while (n != limit && item[n].kind != Item::Kind::Chars) ++n;
    return n;
  }
  const Item::Kind kind = op.code == Op::Code::Int ? Item::Kind::Int : Item::Kind::Real;
  while (n != limit && item[n].kind == kind) ++n;
  if (n != limit && item[n].kind != Item::Kind::Chars) raise_mismatch(op, item[n], n);
  return n;
}

// A run of no characters stands for no item at all.
void Walker::pass_empty_runs() {
  while (next_item_ != items_.size() && items_[next_item_].kind == Item::Kind::Chars &&
         items_[next_item_].length == 0)
    ++next_item_;
}

// n characters of the current run: A1 fields side by side take them in one
// copy; any other descriptor is given them one at a time, as the single
// characters that they stand for.
void Walker::write_run(const Op& op, std::size_t n, std::size_t gap, bool gap_first) {
  const char* c = items_[next_item_].run + run_at_;
  if (op.code != Op::Code::Text) raise_mismatch(op, Item(c[0]), 0);
  if (op.width == 1 && gap == 0) {
    char* const p = record_.place(n);
    std::memcpy(p, c, n);
    if (shape_ != nullptr) {
      // A shape keeps a run that one stretch of fields takes whole.
      if (run_at_ == 0 && n == items_[next_item_].length)
        shape_->add_fields(RecordShape::Fill::Chars, record_.offset(p), next_item_, n, op, 0);
      else
        shape_->give_up();
    }
    taken_ += n;
    return;
  }
  if (shape_ != nullptr) shape_->give_up();
  for (std::size_t k = 0; k < n; ++k) {
    const Item one(c[k]);
    write_fields(op, &one, 1, gap, gap_first || k != 0);
    ++taken_;
  }
}

// Items not yet taken, each character of a run one item.
std::size_t Walker::items_left() const {
  std::size_t left = 0;
  for (std::size_t k = next_item_; k < items_.size(); ++k) left += items_[k].length;
  return left - run_at_;
}

// The fields of rIw, rFw.d and rAw lie side by side (with `gap` blanks
// between them in a folded group, and before the first when it follows
// fields of the same descriptor), so n of them are placed as one stretch,
// and each kind has its own loop.
void Walker::write_fields(const Op& op, const Item* item, std::size_t n, std::size_t gap,
                          bool gap_first) {
  const int width = op.width;
  const int digits = op.digits;
  char* p = record_.place(n * (gap + op.width) - (gap_first ? 0 : gap));
  const auto blanks = [gap](char* at) {
    if (gap == 1) *at = ' ';  // the 1X of the tables, without a call
    else std::memset(at, ' ', gap);
    return at + gap;
  };
  if (gap_first) p = blanks(p);
  if (shape_ != nullptr) record_fields(op, item, n, gap, p);
  char* const first = p;
  switch (op.code) {
    // The kinds of Iw and Fw.d items were checked by single_items.
    case Op::Code::Int:
      for (std::size_t k = 0; k < n; ++k) {
        if (k != 0) p = blanks(p);
        p = put_int(p, item[k].i, width);
      }
      break;
    case Op::Code::Real:
      // The common shapes have a writer of their own, chosen when the
      // layout was prepared.
      if (op.reals != nullptr) {
        op.reals(p, item, n, gap);
        break;
      }
      for (std::size_t k = 0; k < n; ++k) {
        if (k != 0) p = blanks(p);
        p = put_real(p, item[k].f, width, digits);
      }
      break;
    case Op::Code::Text:
      if (width == 1 && gap == 0) {
        // The lines of the charts, 106 cells each: A1 takes the first (for a
        // character the only) character of a text item.  The kinds are
        // checked after the copy, without a branch per cell: the text kinds
        // are those with bit 1 set, so the AND of all the kinds keeps it
        // when every cell is text.  A wrong kind ends the run before the
        // record goes anywhere.
        unsigned kinds = kTextBit;
        for (std::size_t k = 0; k < n; ++k) {
          kinds &= static_cast<unsigned>(item[k].kind);
          p[k] = item[k].w[0];
        }
        if ((kinds & kTextBit) == 0) raise_first_mismatch(op, item, n);
      } else {
        for (std::size_t k = 0; k < n; ++k) {
          if (!is_text(item[k])) raise_mismatch(op, item[k], k);
          if (k != 0) p = blanks(p);
          p = put_text(p, static_cast<std::size_t>(width), item[k]);
        }
      }
      break;
    default:
      break;
  }
  if (watch_ != nullptr && op.code != Op::Code::Text) [[unlikely]]
    tell_overflows(op, item, n, gap, first);
}

// A number that does not fit fills its field with asterisks, and no number
// that fits begins with one: the first column of each field tells.
void Walker::tell_overflows(const Op& op, const Item* item, std::size_t n, std::size_t gap,
                            const char* p) const {
  const std::size_t step = op.width + gap;
  for (std::size_t k = 0; k < n; ++k) {
    if (p[k * step] != '*') continue;
    watch_->overflowed({layout_, op.code == Op::Code::Int ? 'I' : 'F', op.width, op.digits,
                        record_.offset(p) + k * step + 1, record_.ordinal(),
                        static_cast<std::size_t>(item - items_.data()) + k + 1, item[k]});
  }
}

// Where the fields about to be placed at `p` lie, for the shape of this
// walk.
void Walker::record_fields(const Op& op, const Item* item, std::size_t n, std::size_t gap,
                           const char* p) {
  const RecordShape::Fill fill = op.code == Op::Code::Int    ? RecordShape::Fill::Int
                                 : op.code == Op::Code::Real ? RecordShape::Fill::Real
                                                             : RecordShape::Fill::Text;
  shape_->add_fields(fill, record_.offset(p), static_cast<std::size_t>(item - items_.data()), n,
                     op, gap);
}

// Items remain at the end of the layout: a new record, and the walk goes on
// from the last top-level group with its full count (or from the start).
// A pass that took no item would never end.
std::size_t Walker::resume_for_reuse() {
  if (!layout_.reusable() || (reused_ && items_at_reuse_ == taken_))
    raise_writer_fault(layout_, std::to_string(items_left()) +
                                    " item(s) left over for a layout that cannot be re-used");
  reused_ = true;
  items_at_reuse_ = taken_;
  record_.end();
  return layout_.write_reuse();
}

void Walker::raise_first_mismatch(const Op& op, const Item* items, std::size_t n) const {
  std::size_t k = 0;
  while (k + 1 < n && is_text(items[k])) ++k;
  raise_mismatch(op, items[k], k);
}

// `k` counts from the first item that the descriptor takes; the report
// counts items from 1.
void Walker::raise_mismatch(const Op& op, const Item& item, std::size_t k) const {
  raise_writer_fault(layout_, "item " + std::to_string(taken_ + k + 1) + " is " +
                                  kind_name(item.kind) + ", which " + descriptor_name(op) +
                                  " cannot write");
}

// A pass of more items than this (only a layout of a test's, with groups
// of many runs inside groups) is not worth a shape.
constexpr std::size_t kMostPassItems = 1024;

// The items of one whole pass of the layout, in the order its fields take
// them, each of its field's kind: a stretch of A1 fields side by side
// given one run of as many characters, as a chart's line is.  False when
// there would be too many.
bool add_pass_items(std::span<const Op> ops, std::size_t begin, std::size_t end,
                    const std::string& blanks, std::vector<Item>& items) {
  for (std::size_t pc = begin; pc < end; ++pc) {
    if (items.size() > kMostPassItems) return false;
    const Op& op = ops[pc];
    if (op.code == Op::Code::GroupBegin) {
      for (std::size_t k = 0; k < op.count; ++k)
        if (!add_pass_items(ops, pc + 1, op.match, blanks, items)) return false;
      pc = op.match;
      continue;
    }
    if (!op.is_data()) continue;
    if (op.code == Op::Code::Text && op.width == 1 && op.count > 1 && !op.each) {
      items.emplace_back(CharRun{blanks.data(), op.count});
      continue;
    }
    const Item item = op.code == Op::Code::Int    ? Item(std::int32_t{0})
                      : op.code == Op::Code::Real ? Item(0.0f)
                                                  : Item(' ');
    items.insert(items.end(), op.count, item);
  }
  return items.size() <= kMostPassItems;
}

// The shape of one whole pass, from a walk with items of every field's kind.
// A layout that the walk refuses (a record too long) has no shape: its
// calls are walked, and refused there.
std::unique_ptr<const RecordShape> shape_of_pass(const Layout& layout) {
  auto shape = std::make_unique<RecordShape>();
  const std::span<const Op> ops = layout.write_ops();
  std::size_t widest = 0;
  for (const Op& op : ops) widest = op.count > widest ? op.count : widest;
  const std::string blanks(widest, ' ');
  std::vector<Item> items;
  if (!add_pass_items(ops, 0, ops.size(), blanks, items)) {
    shape->give_up();
    return shape;
  }
  NoUnit nowhere;
  try {
    Walker(nowhere, layout, Items(items.data(), items.size()), {}, shape.get()).run();
  } catch (const RunError&) {
    shape->give_up();
  }
  return shape;
}

void write_now(Unit& unit, const Layout& layout, Items items, std::span<const int> group_counts) {
  if (group_counts.empty() && layout.write_shape(shape_of_pass).write(unit, layout, items)) return;
  Walker(unit, layout, items, group_counts).run();
}

// The items of one row of a table.
ItemList<kMostColumns> row_items(std::span<const RealColumn> columns, std::size_t row) {
  ItemList<kMostColumns> items;
  for (const RealColumn& column : columns) items.push(column.at(row));
  return items;
}

}  // namespace

// The rows after the first are the first row's records with their own
// figures.
void LAYOUT_WRITE_ROWS(Unit& unit, const Layout& layout, std::span<const RealColumn> columns,
                       std::size_t rows, std::span<const int> group_counts) {
  if (columns.size() > kMostColumns)
    raise_writer_fault(layout, std::to_string(columns.size()) + " columns in a row of a table");
  if (rows == 0) return;
  ItemList<kMostColumns> items = row_items(columns, 0);
  RecordShape shape;
  Walker(unit, layout, items, group_counts, &shape).run();
  const bool shaped = shape.fits(items);
  for (std::size_t row = 1; row < rows; ++row) {
    for (std::size_t k = 0; k < columns.size(); ++k) items.set_real(k, columns[k].at(row).v);
    if (shaped) shape.write_known(unit, layout, items);
    else Walker(unit, layout, items, group_counts).run();
  }
}

void LAYOUT_WRITE(Unit& unit, const Layout& layout, Items items) {
  write_now(unit, layout, items, {});
}

void LAYOUT_WRITE_GROUPS(Unit& unit, const Layout& layout, Items items,
                         std::span<const int> group_counts) {
  write_now(unit, layout, items, group_counts);
}

}  // namespace df
