// The shape of the records that a walk of a layout writes.
//
// Every field of a layout is exactly its width wide, whatever the figure
// (one too large is asterisks), so where each literal, blank and field
// stands in the records depends only on the items' kinds and number, never
// on their values.  A shape keeps the records of one walk and where each
// field lies in them; a later call with items of the same kinds is those
// records with its own figures written over the fields, and the walk is
// not made again.  The writer makes a shape for each layout (one whole pass
// of it) and for the first row of each table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "recio/item.h"
#include "recio/number_format.h"
#include "recio/unit.h"

namespace df {

class Layout;
class OverflowWatch;
struct Op;

class RecordShape {
 public:
  enum class Fill : std::uint8_t { Int, Real, Text, Chars };

  // `count` fields side by side from column `at` of the record being made
  // (from 0), `gap` blanks between them, taking the items from `item` on;
  // for Chars, one item, a run of `count` characters.
  void add_fields(Fill fill, std::size_t at, std::size_t item, std::size_t count, const Op& op,
                  std::size_t gap);
  // The record ends: its text as the walk made it.
  void add_record(const char* text, std::size_t length);
  // The walk placed something over what it had placed (a Tn back), or made
  // a record this shape cannot hold: the records depend on more than the
  // kinds.
  void give_up() { usable_ = false; }

  // Writes the records of `layout` with these items' figures, if the items
  // are the kinds and number the shape was made with; false, with nothing
  // written, otherwise.  A number written as asterisks is told to the
  // unit's overflow watch, when it has one.
  bool write(Unit& unit, const Layout& layout, Items items) const;
  // The same for items known to be those the shape was made with (a row of
  // a table after the row that made it).
  void write_known(Unit& unit, const Layout& layout, Items items) const;
  // Whether write would write these items.
  bool fits(Items items) const;

 private:
  struct Fields {
    std::uint16_t record;
    std::uint16_t at;
    std::uint16_t item;
    std::uint16_t count;
    std::uint8_t width;
    std::uint8_t digits;
    std::uint8_t gap;
    Fill fill;
    RealFieldsWriter reals;  // Fw.d of a common shape; null: put_real
  };

  std::size_t copied_length(std::size_t length) const;
  [[gnu::cold, gnu::noinline]] void tell_overflows(OverflowWatch& watch, const Layout& layout, const char* record,
                      std::size_t ordinal, const Fields* first, const Fields* end,
                      const Item* items) const;
  static void fill_in(char* record, const Fields& fields, const Item* items);

  struct Record {
    std::uint32_t text_begin;  // in text_
    std::uint32_t length;
    std::uint32_t fields_end;  // in fields_
    std::uint32_t copied_blocks;
  };

  std::string text_;             // the records, one after another
  std::vector<Record> records_;
  std::vector<Fields> fields_;   // in the order of the items
  std::size_t items_ = 0;
  bool usable_ = true;
};

// A text word or a character in an Aw field: a wider field begins with
// blanks, a narrower one takes the first characters.
char* put_text(char* out, std::size_t width, const Item& item);

}  // namespace df
