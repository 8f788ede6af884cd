/*
 * Holds what was read from a card and the findings made about it. A CardRecord looks up its fields
 * by name or key through its DeckCard, and Findings turns a field or a whole card into a
 * Diagnostic with a line and column span.
 */
#include "recio/card_record.h"

#include <algorithm>
#include <charconv>

namespace df {

FieldRecord::FieldRecord(const FieldSeen& seen)
    : item(seen.item),
      line(seen.line),
      column(seen.column),
      width(seen.width),
      text(seen.text),
      comma(seen.comma),
      kind(seen.kind),
      decimals(seen.decimals),
      status(seen.status),
      how(seen.how),
      i(seen.i),
      f(seen.f) {}

// Blanks and tabs inside the text go too, so "1 2" becomes "12".
std::string FieldRecord::digits() const {
  std::string d;
  for (char c : text)
    if (c != ' ' && c != '\t') d += c;
  return d;
}

const FieldRecord* CardRecord::field(std::string_view name) const {
  for (const FieldRecord& f : fields)
    if (card->field(f.item).name == name) return &f;
  return nullptr;
}

// Items past the last named field count as that field, so the first of several ratios answers for
// RATIO. The card must name at least one field, since the count less one is unsigned.
const FieldRecord* CardRecord::field(std::size_t key) const {
  const std::size_t last = card->named_fields() - 1;
  for (const FieldRecord& f : fields)
    if (std::min(f.item, last) == key) return &f;
  return nullptr;
}

std::string CardRecord::field_name(const FieldRecord& f) const {
  std::string name(card->field(f.item).name);
  // A name that stands for several items is shown with the item's index;
  // the words of a title are one field.
  if (card->repeats_last() && f.item + 1 >= card->named_fields() &&
      f.kind != Target::Kind::Text)
    name += "(" + std::to_string(f.item + 2 - card->named_fields()) + ")";
  // With two names of which the last repeats, item 1 gets index 1 + 2 - 2 = 1 and item 2 gets
  // index 2.
  return name;
}

std::string CardRecord::label() const {
  std::string s(id());
  s += ", ";
  s += card->what();
  if (ordinal > 0) s += " " + std::to_string(ordinal);
  if (basin > 0) s += " of basin " + std::to_string(basin);
  if (job > 0) s += " of job " + std::to_string(job);
  return s;
}

void Findings::add(Severity severity, long line, std::size_t first, std::size_t last,
                   std::string message) {
  Diagnostic& d = list_.emplace_back();
  d.line = line;
  d.first = first;
  // A span that would end before it starts is cut to its first column.
  d.last = last < first ? first : last;
  d.severity = severity;
  d.message = std::move(message);
}

void Findings::at(Severity severity, const FieldRecord& f, std::string message) {
  add(severity, f.line, f.column, f.end(), std::move(message));
  // Relies on add having just appended the entry; a finding on a whole card sets no item.
  list_.back().item = static_cast<int>(f.item);
}

void Findings::at(Severity severity, const CardRecord& card, std::string message) {
  add(severity, card.first_line, 1, 1, std::move(message));
}

const char* severity_name(Severity severity) {
  switch (severity) {
    case Severity::Note: return "note";
    case Severity::Warning: return "warning";
    case Severity::Error: return "error";
  }
  return "";
}

// Six significant digits hide the widening from float: 0.1f prints as 0.1, not 0.10000000149.
std::string shown(double value) {
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
  return std::string(text, end);
}

}  // namespace df
