// A deck as data: its jobs, their return periods, storm and basins, every
// value under the name its card gives the field (AREA, DT, CN), as the card
// reader reads it.  The deck's order (which cards follow which) is the job
// loop's; this is what the cards hold, so that a deck can be made from a
// table or a script, written back as cards, or kept as JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "recio/deck_card.h"
#include "run/capacities.h"

namespace df {

// The records of a deck, each the fields of one or more cards.
enum class RecordKind : std::uint8_t {
  Deck,          // J1, J2
  ReturnPeriod,  // J3
  Job,           // J4
  Storm,         // S1, S2, S3 (the S4 ratios are a list beside it)
  Nakayasu,      // J5, N1, P1 (METHOD 1 and any value other than 2, 3, 4)
  AreaRouting,   // J5, A1, P1 (METHOD 2; its zones beside it)
  Kajiyama,      // J5, K1 (METHOD 3)
  Rational,      // J5, R1 (METHOD 4; its reaches beside it)
  Zone,          // A2
  Reach,         // R2
};

enum class FieldKind : std::uint8_t { Int, Real, Text };

// One field of a record: the card it is typed on and which of the card's
// fields it is, with its columns.
struct ModelField {
  std::string_view name;
  FieldKind kind = FieldKind::Int;
  const DeckCard* card = nullptr;
  std::size_t item = 0;     // the field of the card, from 0
  std::size_t column = 1;   // first column, from 1
  std::size_t width = 0;    // columns (80 for TITLE)
  int decimals = 0;         // implied decimals of an Fw.d field
  // A free-list item left empty keeps the previous job's value: absent is
  // a value of its own.
  bool may_be_absent = false;
};

// The fields of a record kind, in the order of the cards.
std::span<const ModelField> record_fields(RecordKind kind);
// One ratio of the storm's list (RATIO(I), cards S3 and S4), in the columns
// of the first ratio of a card.
ModelField ratio_field();
// The cards a record kind is typed on, in deck order ("J5", "N1", "P1").
std::string_view record_cards(RecordKind kind);
// The basin record of a METHOD (any value other than 2, 3, 4 is Nakayasu).
RecordKind basin_kind(std::int32_t METHOD);

using FieldValue = std::variant<std::monostate, std::int32_t, float, std::string>;

// A value that the model cannot take: an unknown name (with the nearest
// known one), a value of the wrong kind, a deck whose parts do not agree.
struct DeckError {
  std::string path;     // jobs[0].basins[1].AREA; empty for the whole deck
  std::string message;
};

// The values of a record are kept small, a deck of many zones and reaches
// being mostly records: a cell of 8 bytes a field, and the one text a record
// may hold (its TITLE) apart.
class Record {
 public:
  explicit Record(RecordKind kind);
  Record(const Record& other);
  Record(Record&&) noexcept = default;
  Record& operator=(const Record& other);
  Record& operator=(Record&&) noexcept = default;
  ~Record() = default;

  RecordKind kind() const { return kind_; }
  std::span<const ModelField> fields() const { return record_fields(kind_); }
  // The field of that name; null when the record has no such field.
  const ModelField* field_named(std::string_view name) const;

  bool has(std::string_view name) const;
  // The value (monostate when absent).  An unknown name throws DeckError.
  FieldValue get(std::string_view name) const;
  std::int32_t integer(std::string_view name) const;  // 0 when absent
  float real(std::string_view name) const;            // 0 when absent
  const std::string& text(std::string_view name) const;

  // Sets a value of the field's kind (an integer is taken for a real
  // field); an unknown name or another kind throws DeckError.  Monostate
  // makes a field absent, which only a free-list item may be.
  void set(std::string_view name, FieldValue value);
  FieldValue at(std::size_t k) const;
  // A value already of the field's kind.
  void set_at(std::size_t k, FieldValue value);

  // The same values, bit for bit.
  bool operator==(const Record& other) const;

  // Where the record's values are kept: the address moves with the record
  // (a record moved into a list keeps it), so it names the record for the
  // places of its values in a JSON text and in its cards.
  const void* identity() const { return cells_.get(); }

 private:
  struct Cell {
    enum class Tag : std::uint8_t { Absent, Int, Real, Text } tag = Tag::Absent;
    std::uint32_t bits = 0;  // the integer's or the real's bits
  };

  std::size_t index_of(std::string_view name) const;
  std::size_t size() const { return fields().size(); }

  std::unique_ptr<Cell[]> cells_;
  std::unique_ptr<std::string> text_;  // the value of the Text cell
  RecordKind kind_;
};

struct DeckStorm {
  Record fields{RecordKind::Storm};
  std::vector<float> RATIO;  // NRATIO values (none when NRATIO <= 0)
  // The deck lines the free list S1 took: more than one when blank lines
  // stood before its values or a value was carried to the next line.
  std::int32_t S1_LINES = 1;

  bool operator==(const DeckStorm&) const = default;
};

struct DeckBasin {
  explicit DeckBasin(RecordKind kind = RecordKind::Nakayasu) : fields(kind) {}
  Record fields;
  std::vector<Record> zones;    // AreaRouting: NA zone cards
  std::vector<Record> reaches;  // Rational: NR reach cards (none when NR <= 0)

  bool operator==(const DeckBasin&) const = default;
};

struct DeckJob {
  std::vector<Record> return_periods;  // NYEAR J3 cards
  Record fields{RecordKind::Job};      // NBASIN, METHOD
  std::optional<DeckStorm> storm;          // METHOD other than 3 and 4
  std::vector<DeckBasin> basins;           // at least one

  bool operator==(const DeckJob&) const = default;
};

struct Deck {
  Record fields{RecordKind::Deck};  // NJOB, NYEAR
  std::vector<DeckJob> jobs;            // at least one

  bool operator==(const Deck&) const = default;
};

// A count of the deck (NRATIO at `path`.NRATIO) within its capacity, as the
// card readers take it; the refusal, or none.
std::optional<DeckError> within(const std::string& path, const Capacity& c, std::int32_t value);

// Whether the counts, the lists and the METHOD of every job agree, and every
// value fits the program's capacities; the first disagreement, or none.
std::optional<DeckError> deck_disagreement(const Deck& deck);

// Sets NJOB, NBASIN, NRATIO, NA and NR from the lengths of their lists and
// NYEAR from the first job's return periods, keeping a count that already
// agrees (NJOB 0 for one job stays 0).
void count_from_lists(Deck& deck);

}  // namespace df
