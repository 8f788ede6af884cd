#include "check/explain.h"

#include <algorithm>
#include <string>
#include <vector>

#include "errors/escaped.h"

namespace df {
namespace {

const char* kind_of(Severity s) {
  switch (s) {
    case Severity::Note: return "note";
    case Severity::Warning: return "warning";
    case Severity::Error: return "error";
  }
  return "";
}

// In the explanation a control character keeps its one column, as '?'.
std::string visible(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

std::string diagnostic_line(const std::string& deck, const Diagnostic& d) {
  std::string s = escaped(deck) + ":" + std::to_string(d.line) + ":" + std::to_string(d.first);
  if (d.last > d.first) s += "-" + std::to_string(d.last);
  s += ": ";
  s += kind_of(d.severity);
  s += ": " + escaped(d.message) + "\n";
  return s;
}

void put(std::FILE* out, const std::string& s) { std::fwrite(s.data(), 1, s.size(), out); }

std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string columns(std::size_t first, std::size_t last) {
  return last > first ? std::to_string(first) + "-" + std::to_string(last) : std::to_string(first);
}

// The two ruler lines over a card's text, and a rule.
std::string ruler(std::size_t width) {
  width = std::max<std::size_t>(10, (width + 9) / 10 * 10);
  std::string tens = "      ";
  std::string ones = "      ";
  for (std::size_t c = 1; c <= width; ++c) {
    tens += c % 10 == 0 ? static_cast<char>('0' + (c / 10) % 10) : ' ';
    ones += static_cast<char>('0' + c % 10);
  }
  return tens + "\n" + ones + "\n      " + std::string(width, '-') + "\n";
}

std::string field_value(const CardRecord& card, const FieldRecord& f) {
  if (f.how == FieldSeen::How::Empty) return "not given: keeps its value";
  if (f.how == FieldSeen::How::Slash) return "not given (the slash ends the list): keeps its value";
  if (f.status != FieldStatus::Ok) return "does not read";
  std::string v = f.kind == Target::Kind::Int ? std::to_string(f.i) : shown(f.f);
  const std::string_view unit = card.card->field(f.item).unit;
  if (!unit.empty()) v += " " + std::string(unit);
  if (f.kind == Target::Kind::Real && f.decimals > 0 && !f.has_point() && !f.blank())
    v += " (no point: " + std::to_string(f.decimals) + " implied decimals)";
  if (f.blank()) v += " (blank)";
  return v;
}

// The fields of `card` on one line, the words of a title taken together.
std::string fields_of_line(const CardRecord& card, long number) {
  std::string s;
  std::string title;
  std::size_t title_first = 0, title_last = 0;
  for (const FieldRecord& f : card.fields) {
    if (f.line != number) continue;
    if (f.kind == Target::Kind::Text) {
      if (title.empty()) title_first = f.column;
      title += f.text;
      title_last = f.column + f.width - 1;
      continue;
    }
    const bool list = card.card->free_list();
    const std::string where =
        f.how == FieldSeen::How::Read ? columns(f.column, list ? f.end() : f.column + f.width - 1)
                                      : "col " + std::to_string(f.column);
    // A repeated field's meaning goes with its first item only.
    const bool repeated = card.card->repeats_last() && f.item + 1 > card.card->named_fields();
    std::string row = "  " + padded(card.field_name(f), 10) + padded(where, 8) +
                      padded("\"" + visible(f.text) + "\"", std::max<std::size_t>(14, f.width + 4)) +
                      padded(field_value(card, f), 16);
    if (!repeated) row += " " + std::string(card.card->field(f.item).meaning);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    s += row + "\n";
  }
  if (!title.empty()) {
    while (!title.empty() && title.back() == ' ') title.pop_back();
    s += "  " + padded("TITLE", 10) + padded(columns(title_first, title_last), 8) + "\"" +
         visible(title) + "\"\n";
  }
  return s;
}

std::string line_heading(const DeckChecker& checker, const LineRecord& line) {
  std::string s = "line " + std::to_string(line.number) + ": ";
  if (line.card < 0) return s + "not read: the run does not come to it\n";
  const CardRecord& card = checker.cards()[line.card];
  s += card.label();
  if (card.last_line > card.first_line)
    s += " (line " + std::to_string(line.number - card.first_line + 1) + " of " +
         std::to_string(card.last_line - card.first_line + 1) + ")";
  bool any = false;
  for (const FieldRecord& f : card.fields)
    if (f.line == line.number) any = true;
  if (!any)
    s += card.card->free_list() ? "; passed over by the free list" : "; taken, nothing read from it";
  return s + "\n";
}

}  // namespace

void write_diagnostics(std::FILE* out, const DeckChecker& checker) {
  for (const Diagnostic& d : checker.diagnostics()) put(out, diagnostic_line(checker.deck_name(), d));
}

void write_explanation(std::FILE* out, const DeckChecker& checker) {
  const std::vector<Diagnostic> all = checker.diagnostics();
  put(out, escaped(checker.deck_name()) + ": the deck as designflood reads it, line by line\n");
  std::size_t next = 0;
  long last = 0;
  for (const LineRecord& line : checker.lines()) {
    std::string s = "\n" + line_heading(checker, line);
    std::size_t width = line.text.size();
    if (line.card >= 0)
      for (const FieldRecord& f : checker.cards()[line.card].fields)
        if (f.line == line.number) width = std::max(width, f.column + f.width - 1);
    s += ruler(width) + "      " + visible(line.text) + "\n";
    if (line.card >= 0) s += fields_of_line(checker.cards()[line.card], line.number);
    while (next < all.size() && all[next].line <= line.number)
      s += "  " + diagnostic_line(checker.deck_name(), all[next++]);
    put(out, s);
    last = line.number;
  }
  std::string s;
  if (next < all.size()) s += "\nafter line " + std::to_string(last) + ":\n";
  while (next < all.size()) s += "  " + diagnostic_line(checker.deck_name(), all[next++]);
  int counts[3] = {};
  for (const Diagnostic& d : all) ++counts[static_cast<int>(d.severity)];
  s += "\n" + std::to_string(checker.lines().size()) + " line(s), " +
       std::to_string(checker.cards().size()) + " card(s) read; " + std::to_string(counts[2]) +
       " error(s), " + std::to_string(counts[1]) + " warning(s), " + std::to_string(counts[0]) +
       " note(s)\n";
  put(out, s);
}

}  // namespace df
