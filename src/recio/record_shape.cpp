#include "recio/record_shape.h"

#include <cstring>
#include <limits>

#include "recio/layout.h"
#include "recio/overflow_watch.h"

namespace df {
namespace {

// No record that a shape sends is longer than the writer's.
constexpr std::size_t kLongestRecord = 1024;

// A record's text is kept in whole blocks, blanks after its end, and copied
// a block at a time: a copy of known size is a few moves, not a call.
constexpr std::size_t kBlock = 16;
constexpr std::size_t in_blocks(std::size_t length) { return (length + kBlock - 1) / kBlock; }

void copy_blocks(char* to, const char* from, std::size_t blocks) {
  for (std::size_t k = 0; k < blocks; ++k) std::memcpy(to + k * kBlock, from + k * kBlock, kBlock);
}

bool fits_in(std::size_t value, std::size_t most) { return value <= most; }

bool is_text(Item::Kind kind) { return kind == Item::Kind::Text || kind == Item::Kind::Char; }

}  // namespace

void RecordShape::add_fields(Fill fill, std::size_t at, std::size_t item, std::size_t count,
                             const Op& op, std::size_t gap) {
  constexpr std::size_t kMost16 = std::numeric_limits<std::uint16_t>::max();
  constexpr std::size_t kMost8 = std::numeric_limits<std::uint8_t>::max();
  const std::size_t record = records_.size();
  if (!fits_in(record, kMost16) || !fits_in(at, kMost16) || !fits_in(item + 1, kMost16) ||
      !fits_in(count, kMost16) || !fits_in(op.width, kMost8) || !fits_in(gap, kMost8)) {
    give_up();
    return;
  }
  const auto width = static_cast<std::uint8_t>(op.width);
  const RealFieldsWriter reals =
      fill == Fill::Real ? fixed_real_fields(op.width, op.digits) : nullptr;
  // Fields that go on from the last ones, the same descriptor at the same
  // spacing, are one stretch: one call writes them.
  if (!fields_.empty() && fill != Fill::Chars) {
    Fields& last = fields_.back();
    if (last.record == record && last.fill == fill && last.width == width &&
        last.digits == op.digits && last.gap == gap && last.item + last.count == item &&
        last.at + last.count * (width + gap) == at && last.count + count <= kMost16) {
      last.count = static_cast<std::uint16_t>(last.count + count);
      items_ = item + count;
      return;
    }
  }
  fields_.push_back({static_cast<std::uint16_t>(record), static_cast<std::uint16_t>(at),
                     static_cast<std::uint16_t>(item), static_cast<std::uint16_t>(count), width,
                     op.digits, static_cast<std::uint8_t>(gap), fill, reals});
  items_ = item + (fill == Fill::Chars ? 1 : count);
}

void RecordShape::add_record(const char* text, std::size_t length) {
  // A stretch writer places blanks between its fields; the walk must have
  // placed blanks there too.
  for (const Fields& f : fields_) {
    if (f.record != records_.size() || f.reals == nullptr || f.gap == 0) continue;
    for (std::size_t k = 1; k < f.count; ++k) {
      const char* gap = text + f.at + k * (f.width + f.gap) - f.gap;
      for (std::size_t g = 0; g < f.gap; ++g)
        if (gap[g] != ' ') give_up();
    }
  }
  const std::size_t copied = copied_length(length);
  records_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(length),
                      static_cast<std::uint32_t>(fields_.size()),
                      static_cast<std::uint32_t>(in_blocks(copied))});
  text_.append(text, length);
  text_.append(in_blocks(length) * kBlock - length, ' ');
}

// How much of the record's text must be copied for each call: up to the
// fields at its end that cover it to the end without a column between
// them (a chart line: its lead; a row of a table: nearly all of it).  The
// walk places fields from left to right, or makes no shape.
std::size_t RecordShape::copied_length(std::size_t length) const {
  std::size_t copied = length;
  for (auto f = fields_.rbegin(); f != fields_.rend() && f->record == records_.size(); ++f) {
    const std::size_t step = f->width + f->gap;
    const bool whole = f->fill == Fill::Chars || f->reals != nullptr || f->gap == 0;
    const std::size_t end =
        f->fill == Fill::Chars ? f->at + f->count : f->at + f->count * step - f->gap;
    if (end != copied) break;
    if (!whole) return f->at + (f->count - 1) * step;  // its gaps are the text's
    copied = f->at;
  }
  return copied;
}

bool RecordShape::fits(Items items) const {
  if (!usable_ || items.size() != items_) return false;
  for (const Fields& f : fields_) {
    const Item* item = items.data() + f.item;
    switch (f.fill) {
      case Fill::Int:
        for (std::size_t k = 0; k < f.count; ++k)
          if (item[k].kind != Item::Kind::Int) return false;
        break;
      case Fill::Real:
        for (std::size_t k = 0; k < f.count; ++k)
          if (item[k].kind != Item::Kind::Real) return false;
        break;
      case Fill::Text:
        for (std::size_t k = 0; k < f.count; ++k)
          if (!is_text(item[k].kind)) return false;
        break;
      case Fill::Chars:
        if (item->kind != Item::Kind::Chars || item->length != f.count) return false;
        break;
    }
  }
  return true;
}

// The fields over the shape's record, each item written as the walk writes
// it.
void RecordShape::fill_in(char* record, const Fields& f, const Item* items) {
  char* p = record + f.at;
  const Item* item = items + f.item;
  if (f.fill == Fill::Chars) {
    std::memcpy(p, item->run, f.count);
    return;
  }
  for (std::size_t k = 0; k < f.count; ++k, p += f.gap) {
    switch (f.fill) {
      case Fill::Int: p = put_int(p, item[k].i, f.width); break;
      case Fill::Real: p = put_real(p, item[k].f, f.width, f.digits); break;
      default: p = put_text(p, f.width, item[k]); break;
    }
  }
}

bool RecordShape::write(Unit& unit, const Layout& layout, Items items) const {
  if (!fits(items)) return false;
  write_known(unit, layout, items);
  return true;
}

// Each record is built where the unit sends it from, when it lends room.
void RecordShape::write_known(Unit& unit, const Layout& layout, Items items) const {
  OverflowWatch* const watch = unit.overflow_watch();
  const Fields* field = fields_.data();
  for (const Record& r : records_) {
    const std::size_t blocks = in_blocks(r.length);
    char own[in_blocks(kLongestRecord) * kBlock];
    char* const room = unit.lend_room(blocks * kBlock);
    char* const record = room != nullptr ? room : own;
    copy_blocks(record, text_.data() + r.text_begin, r.copied_blocks);
    const Fields* const first = field;
    for (const Fields* end = fields_.data() + r.fields_end; field != end; ++field) {
      // Nearly every field of a table is in a stretch of a common shape.
      if (field->reals != nullptr)
        field->reals(record + field->at, items.data() + field->item, field->count, field->gap);
      else
        fill_in(record, *field, items.data());
    }
    // A record with no asterisk anywhere has no field filled with them.
    if (watch != nullptr && std::memchr(record, '*', r.length) != nullptr) [[unlikely]]
      tell_overflows(*watch, layout, record, static_cast<std::size_t>(&r - records_.data()) + 1,
                     first, field, items.data());
    if (room != nullptr) unit.put_lent_record(r.length);
    else unit.put_record(std::string_view(own, r.length));
  }
}

// A number that does not fit fills its field with asterisks, and no number
// that fits begins with one: the first column of each field tells.
void RecordShape::tell_overflows(OverflowWatch& watch, const Layout& layout, const char* record,
                                 std::size_t ordinal, const Fields* first, const Fields* end,
                                 const Item* items) const {
  for (const Fields* f = first; f != end; ++f) {
    if (f->fill != Fill::Int && f->fill != Fill::Real) continue;
    const std::size_t step = f->width + f->gap;
    for (std::size_t k = 0; k < f->count; ++k) {
      const std::size_t at = f->at + k * step;
      if (record[at] != '*') continue;
      watch.overflowed({layout, f->fill == Fill::Int ? 'I' : 'F', f->width, f->digits, at + 1,
                        ordinal, f->item + k + 1u, items[f->item + k]});
    }
  }
}

char* put_text(char* out, std::size_t width, const Item& item) {
  const std::size_t len = item.kind == Item::Kind::Text ? 4 : 1;
  if (width > len) {
    std::memset(out, ' ', width - len);
    std::memcpy(out + (width - len), item.w, len);
  } else {
    std::memcpy(out, item.w, width);
  }
  return out + width;
}

}  // namespace df
