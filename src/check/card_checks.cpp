#include "check/card_checks.h"

#include <string>
#include <string_view>

#include "recio/value_checks.h"

namespace df {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// --- how the text stands in the columns ------------------------------------

// The program counts a tab as one column, whatever an editor shows.
void check_tabs(const CardRecord& card, const std::vector<const LineRecord*>& lines,
                Findings& out) {
  if (card.card->free_list()) return;  // a tab separates values there
  for (const LineRecord* line : lines) {
    const std::size_t tab = line->text.find('\t');
    if (tab == std::string::npos) continue;
    out.add(Severity::Warning, line->number, tab + 1, tab + 1,
            "a tab at column " + std::to_string(tab + 1) +
                " counts as one column: the fields after it are not in the columns an "
                "editor shows; line the card up with spaces");
  }
}

bool numeric(const FieldRecord& f) { return f.kind != Target::Kind::Text; }

// A value that fills its field to the last column, with the next field
// beginning at once with a character that is not blank: most often one
// value typed across the boundary of two fields.
bool runs_into(const FieldRecord& a, const FieldRecord& b) {
  return numeric(a) && numeric(b) && a.line == b.line && !a.comma && a.text.size() == a.width &&
         b.column == a.column + a.width && !a.text.empty() && !is_blank(a.text.back()) &&
         !b.text.empty() && !is_blank(b.text.front()) && a.how == FieldSeen::How::Read;
}

// Digits with blanks between them: the blanks are dropped.
bool blanks_inside(const FieldRecord& f) {
  const std::size_t first = f.text.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::size_t last = f.text.find_last_not_of(" \t");
  return f.text.find_first_of(" \t", first) < last;
}

void check_columns(const CardRecord& card, Findings& out) {
  if (card.card->free_list()) return;
  const std::vector<FieldRecord>& fields = card.fields;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const FieldRecord& f = fields[k];
    if (f.status != FieldStatus::Ok || !numeric(f)) continue;
    if (k > 0 && runs_into(fields[k - 1], f)) {
      const FieldRecord& a = fields[k - 1];
      out.at(Severity::Warning, f,
             "no blank between " + card.field_name(a) + " (" + columns(a) + ", " + quoted(a.text) +
                 ") and " + card.field_name(f) + " (" + columns(f) + ", " + quoted(f.text) +
                 "): one value may run across both fields; they read " + card.field_name(a) +
                 " = " + value_text(a) + " and " + card.field_name(f) + " = " + value_text(f));
      continue;
    }
    if (blanks_inside(f))
      out.at(Severity::Warning, f,
             "blanks inside the number " + quoted(f.text) + " of " + card.field_name(f) +
                 " are dropped, not read as zeros: it reads " + value_text(f));
  }
}

// What follows the last field read on a line is never read.
std::string not_read_reason(const CardRecord& card, const FieldRecord* last) {
  if (!last) return "the card takes this line and reads nothing from it";
  if (card.card->free_list())
    return "the free list ends with its last value; the rest of the line is not read";
  if (last->kind == Target::Kind::Text)
    return "the title is columns " + std::to_string(card.fields.front().column) + "-" +
           std::to_string(last->end()) + "; the rest of the line is not read";
  if (card.card->repeats_last() && last->item + 1 == card.fields.size())
    return "not read: the card's values end with " + card.field_name(*last);
  return "text after the last field (" + card.field_name(*last) + ", " + columns(*last) +
         ") is not read";
}

void check_unread_text(const CardRecord& card, const std::vector<const LineRecord*>& lines,
                       Findings& out) {
  // A card cut short by a field that does not read says nothing of the rest.
  for (const FieldRecord& f : card.fields)
    if (f.status != FieldStatus::Ok) return;
  for (const LineRecord* line : lines) {
    const FieldRecord* last = nullptr;
    std::size_t end = 0;
    bool slash = false;
    for (const FieldRecord& f : card.fields) {
      if (f.line != line->number) continue;
      if (f.how == FieldSeen::How::Slash) slash = true;
      if (f.end() >= end) {
        end = f.end();
        last = &f;
      }
    }
    if (slash) continue;                            // the slash ends the list on purpose
    if (card.card->free_list() && !last) continue;  // a blank line passed over
    if (end >= line->text.size()) continue;
    const std::string rest = line->text.substr(end);
    const std::size_t at = rest.find_first_not_of(" \t,");
    if (at == std::string::npos) continue;
    const std::size_t first = end + at + 1;
    out.add(Severity::Warning, line->number, first, line->text.size(),
            not_read_reason(card, last) + ": " + quoted(rest.substr(at)));
  }
}

// A free list ends only when all its values are read: it goes on over line
// ends and passes blank lines over, so a missing value is taken from the
// line meant for the next card.
void check_list_lines(const CardRecord& card, Findings& out) {
  if (!card.card->free_list() || card.fields.empty()) return;
  const long first = card.fields.front().line;
  for (const FieldRecord& f : card.fields) {
    if (f.line == first || f.how != FieldSeen::How::Read) continue;
    out.at(Severity::Warning, f,
           "the free list of " + std::string(card.id()) + " goes on to this line for " +
               card.field_name(f) + " (" + quoted(f.text) +
               "): a list ends only when both values are given, so this line is used "
               "up and every card after it is read one card late; give both values on "
               "one line (`0 0`)");
    return;
  }
}

// A fixed-column line that ends before the card's last field: the fields
// beyond its end read as 0.
void check_short_lines(const CardRecord& card, const std::vector<const LineRecord*>& lines,
                       Findings& out) {
  if (card.card->free_list()) return;
  for (const LineRecord* line : lines) {
    std::string missing;
    int count = 0;
    for (const FieldRecord& f : card.fields) {
      if (f.line != line->number || f.kind == Target::Kind::Text) continue;
      if (f.column <= line->text.size() || card.card->field(f.item).name == "-") continue;
      missing += (count++ == 0 ? "" : ", ") + card.field_name(f) + " (" + columns(f) + ")";
    }
    if (count == 0) continue;
    const std::size_t end = line->text.size();
    out.add(Severity::Warning, line->number, end + 1, end + 1,
            "the line ends at column " + std::to_string(end) + ", before " +
                (count == 1 ? "the field " : "the fields ") + missing + " of " +
                std::string(card.id()) + ": " + (count == 1 ? "it reads" : "they read") +
                " as 0; a value may be missing");
  }
}

}  // namespace

void check_card(const CardRecord& card, const std::vector<const LineRecord*>& lines,
                Findings& out) {
  // A card with a field that does not read stops the run there: its error
  // says all, and no value of the card is judged beside it.
  for (const FieldRecord& f : card.fields)
    if (f.status != FieldStatus::Ok) return;
  check_tabs(card, lines, out);
  check_short_lines(card, lines, out);
  check_columns(card, out);
  check_unread_text(card, lines, out);
  check_list_lines(card, out);
  // Then what the card's own routine finds in its values.
  if (const CardChecks checks = card.card->checks()) checks(card, out);
}

}  // namespace df
