// The cards of the deck as the deck reference names them: the card's name
// (J1, S2, N1, ...), what it is, its layout, and the name, unit and meaning
// of each of its fields.  Every routine reads its cards through one of these
// (LAYOUT_READ and LIST_READ take a DeckCard), so a reader that is watched
// (CardWatch) tells which card is read, and each field under its own name,
// with the line, the columns, the text and the value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "recio/field_read.h"
#include "recio/item.h"
#include "recio/layout.h"

namespace df {

struct FieldName {
  std::string_view name;     // "AREA"; "-" for a field that is read and not used
  std::string_view unit;     // "km2", "h", "mm", "%/h"; empty for counts and codes
  std::string_view meaning;  // a few words
};

struct CardRecord;
class Findings;

// The plausibility checks of a card's values, defined with the card by the
// routine that reads it (recio/card_checks.h): what a value that reads may
// still mean for the run.  Only --check and --explain call them.
using CardChecks = void (*)(const CardRecord& card, Findings& out);

// The cards are constants that the compiler makes whole: nothing of them is
// built when the program starts, and the layout is parsed at its first use.
class DeckCard {
 public:
  // The most fields a card names (A1: NA and five reals).
  static constexpr std::size_t kMostFields = 8;

  // A card in fixed columns, read with `layout`.
  template <std::size_t N>
  constexpr DeckCard(std::string_view id, std::string_view what, std::string_view layout,
                     const FieldName (&fields)[N], CardChecks checks = nullptr)
      : id_(id), what_(what), layout_(std::in_place, Layout::on_first_use, layout),
        fields_(named(fields)), named_(N), checks_(checks) {}
  // A card read as a free list.
  template <std::size_t N>
  constexpr DeckCard(std::string_view id, std::string_view what, const FieldName (&fields)[N],
                     CardChecks checks = nullptr)
      : id_(id), what_(what), fields_(named(fields)), named_(N), checks_(checks) {}

  std::string_view id() const { return id_; }
  std::string_view what() const { return what_; }
  bool free_list() const { return !layout_; }
  const Layout& layout() const { return *layout_; }  // not for a free list
  // The name of item k (from 0); the last name stands for every item after
  // it (RATIO(I), the twenty words of TITLE).
  const FieldName& field(std::size_t k) const;
  std::size_t named_fields() const { return named_; }
  // Whether the last name stands for several fields of the layout (RATIO(I)
  // of the ratio cards, the words of TITLE).
  bool repeats_last() const;
  // Null for a card with no checks of its own values.
  CardChecks checks() const { return checks_; }

 private:
  using Names = std::array<FieldName, kMostFields>;
  template <std::size_t N>
  static constexpr Names named(const FieldName (&fields)[N]) {
    static_assert(N >= 1 && N <= kMostFields, "a card names from one to kMostFields fields");
    Names names{};
    for (std::size_t k = 0; k < N; ++k) names[k] = fields[k];
    return names;
  }

  std::string_view id_;
  std::string_view what_;
  std::optional<Layout> layout_;
  Names fields_;
  std::size_t named_;
  CardChecks checks_ = nullptr;
};

// A field as the reader took it.
struct FieldSeen {
  // A free-list item: given a value, left by an empty value, or left by the
  // slash that ended the list.
  enum class How : std::uint8_t { Read, Empty, Slash };

  std::size_t item = 0;    // the item of the read, from 0
  long line = 0;           // the deck's line
  std::size_t column = 0;  // first column, from 1
  std::size_t width = 0;   // columns of the field in the layout; a list value: its length
  std::string_view text;   // the characters taken (a field ends early at a comma or the line end)
  bool comma = false;      // a comma ended the field before its width
  Target::Kind kind = Target::Kind::Int;
  int decimals = 0;        // implied decimals of an Fw.d field (0 for a list value)
  FieldStatus status = FieldStatus::Ok;
  How how = How::Read;
  std::int32_t i = 0;      // the value stored, when it read
  float f = 0.0f;
};

// What a watched reader tells: the card it begins (with its ordinal: the
// return period, zone or reach it belongs to, 0 for none) and each field.
// A field that does not read is told before its report ends the run.
class CardWatch {
 public:
  virtual ~CardWatch() = default;
  virtual void card(const DeckCard& card, std::int32_t ordinal) = 0;
  virtual void field(const FieldSeen& field) = 0;
};

}  // namespace df
