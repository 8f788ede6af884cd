// A card as a check of the deck keeps it: every field the reader took, with
// its text, and the diagnostics found at its lines and columns.  The
// routines' cards judge their own values (DeckCard::checks) through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "recio/deck_card.h"
#include "recio/shortest_text.h"

namespace df {

enum class Severity { Note, Warning, Error };

// "note", "warning", "error": the one place the names are written; the
// check's output, the Python package and the workbench take them from here.
const char* severity_name(Severity severity);
inline constexpr Severity kSeverities[] = {Severity::Note, Severity::Warning, Severity::Error};

struct Diagnostic {
  long line = 0;
  std::size_t first = 1;  // columns, from 1; last == first for one column
  std::size_t last = 1;
  Severity severity = Severity::Warning;
  std::string message;
  // The card of the line ("N1") and the field the diagnostic is at
  // ("AREA", "RATIO(3)"); empty for a line no card took, or a diagnostic
  // at no one field.  Filled in by the check once the cards are known.
  std::string card;
  std::string field;
  // The item of the card's read that the field is (FieldRecord::item), for
  // a diagnostic made at a field (Findings::at); -1 otherwise.
  int item = -1;
};

// A field as the reader took it, its text kept.
struct FieldRecord {
  FieldRecord() = default;
  explicit FieldRecord(const FieldSeen& seen);

  std::size_t item = 0;
  long line = 0;
  std::size_t column = 1;
  std::size_t width = 0;
  std::string text;
  bool comma = false;
  Target::Kind kind = Target::Kind::Int;
  int decimals = 0;
  FieldStatus status = FieldStatus::Ok;
  FieldSeen::How how = FieldSeen::How::Read;
  std::int32_t i = 0;
  float f = 0.0f;

  // The last column the field took: its width, or up to the comma.
  std::size_t end() const { return comma ? column + text.size() : column + width - 1; }
  // The characters of the text other than blanks and tabs.
  std::string digits() const;
  bool blank() const { return digits().empty(); }
  bool has_point() const { return text.find('.') != std::string::npos; }
  double value() const { return kind == Target::Kind::Int ? i : f; }
};

struct CardRecord {
  const DeckCard* card = nullptr;
  std::int32_t ordinal = 0;  // return period, zone or reach; 0 for none
  int job = 0;               // 0 for J1 and J2
  int basin = 0;             // 0 for the job's own cards
  long first_line = 0;       // the lines it took (0: none yet)
  long last_line = 0;
  std::vector<FieldRecord> fields;

  std::string_view id() const { return card->id(); }
  // The field of that name (the first one for RATIO and TITLE); null when the
  // reader did not come to it.
  const FieldRecord* field(std::string_view name) const;
  // The field of a card's own key, its index in the DeckCard's names: the
  // first one the reader took; null when the reader did not come to it.
  const FieldRecord* field(std::size_t key) const;
  // The name of a field, with its index for a repeated one: RATIO(3).
  std::string field_name(const FieldRecord& f) const;
  // "J3, return period 2 of job 1", "A2, zone card 3 of basin 1 of job 2".
  std::string label() const;
};

// The diagnostics of one check, as they are found.
class Findings {
 public:
  void add(Severity severity, long line, std::size_t first, std::size_t last,
           std::string message);
  // At the columns of a field.
  void at(Severity severity, const FieldRecord& f, std::string message);
  // At the first line of a card, column 1.
  void at(Severity severity, const CardRecord& card, std::string message);
  const std::vector<Diagnostic>& all() const { return list_; }

 private:
  std::vector<Diagnostic> list_;
};

// The text of a value as the messages show it: a value read or stored, the
// shortest that reads back as the same single value (0.25, 150, 1e+20), as
// the CSV writes it; a value the check works out, to six digits.
inline std::string shown(float value) { return shortest_text(value); }
std::string shown(double value);

}  // namespace df
