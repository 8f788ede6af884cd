#include "check/explain.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "errors/escaped.h"

namespace df {
namespace {

// In the explanation a control character keeps its one column, as '?'.
std::string visible(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

// The output of a check, every write checked: a check whose output is cut
// short (a full disk, a pipe whose reader has gone) must not end as if it
// had said everything.
class CheckedOut {
 public:
  explicit CheckedOut(std::FILE* out) : out_(out) {}
  void put(const std::string& s) {
    if (error_ == 0 && std::fwrite(s.data(), 1, s.size(), out_) != s.size())
      error_ = errno != 0 ? errno : EIO;
  }
  // 0, or the errno of the first write or of the flush that failed.
  int finish() {
    if (std::fflush(out_) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
    if (std::ferror(out_) && error_ == 0) error_ = EIO;
    return error_;
  }

 private:
  std::FILE* out_;
  int error_ = 0;
};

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

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Whether a line shows nothing but that it was passed over: blank, no field
// read from it, no diagnostic at it, and either passed over by a free list
// or not read at all.
bool passed_over_blank(const DeckChecker& checker, const LineRecord& line, bool diagnosed) {
  // A stretch of blank lines kept as one record is blank whatever its text.
  if (diagnosed || (line.count == 1 && !blank(line.text))) return false;
  if (line.card < 0) return true;
  const CardRecord& card = checker.cards()[line.card];
  if (!card.card->free_list()) return false;
  for (const FieldRecord& f : card.fields)
    if (f.line == line.number) return false;
  return true;
}

// How many lines from lines[k] on are blank and passed over alike (by one
// free list, or all unread); `next` is the first diagnostic not shown yet.
std::size_t blank_lines_passed_over(const DeckChecker& checker, const std::vector<Diagnostic>& all,
                                    std::size_t next, std::size_t k) {
  const std::vector<LineRecord>& lines = checker.lines();
  std::size_t n = 0;
  while (k + n < lines.size()) {
    const LineRecord& line = lines[k + n];
    const bool diagnosed = next < all.size() && all[next].line <= line.last();
    if (line.card != lines[k].card || !passed_over_blank(checker, line, diagnosed)) break;
    ++n;
  }
  return n;
}

// A stretch of blank lines in one block, so that the explanation of a deck
// stays within a few times its size however many blank lines it holds:
// "lines 7-3012: blank, passed over by the S1 free list".
std::string blank_block(const DeckChecker& checker, const LineRecord& first,
                        const LineRecord& last) {
  std::string s =
      "lines " + std::to_string(first.number) + "-" + std::to_string(last.last()) + ": blank, ";
  if (first.card < 0) return s + "not read: the run does not come to them\n";
  return s + "passed over by the " + std::string(checker.cards()[first.card].id()) +
         " free list\n";
}

}  // namespace

std::string diagnostic_line(const std::string& deck, const Diagnostic& d) {
  std::string s = escaped(deck) + ":" + std::to_string(d.line) + ":" + std::to_string(d.first);
  if (d.last > d.first) s += "-" + std::to_string(d.last);
  s += ": ";
  s += severity_name(d.severity);
  s += ": " + escaped(d.message) + "\n";
  return s;
}

int write_diagnostics(std::FILE* file, const DeckChecker& checker, const DiagnosticPlace& place) {
  CheckedOut out(file);
  for (const Diagnostic& d : checker.diagnostics())
    out.put(diagnostic_line(checker.deck_name(), place ? place(d) : d));
  return out.finish();
}

int write_explanation(std::FILE* file, const DeckChecker& checker) {
  CheckedOut out(file);
  const std::vector<Diagnostic> all = checker.diagnostics();
  out.put(escaped(checker.deck_name()) + ": the deck as designflood reads it, line by line\n");
  std::size_t next = 0;
  long last = 0;
  const std::vector<LineRecord>& lines = checker.lines();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const LineRecord& line = lines[k];
    const std::size_t passed = blank_lines_passed_over(checker, all, next, k);
    if (passed > 0 && lines[k + passed - 1].last() > line.number) {
      out.put("\n" + blank_block(checker, line, lines[k + passed - 1]));
      k += passed - 1;
      last = lines[k].last();
      continue;
    }
    std::string s = "\n" + line_heading(checker, line);
    std::size_t width = line.text.size();
    if (line.card >= 0)
      for (const FieldRecord& f : checker.cards()[line.card].fields)
        if (f.line == line.number) width = std::max(width, f.column + f.width - 1);
    s += ruler(width) + "      " + visible(line.text) + "\n";
    if (line.card >= 0) s += fields_of_line(checker.cards()[line.card], line.number);
    while (next < all.size() && all[next].line <= line.number)
      s += "  " + diagnostic_line(checker.deck_name(), all[next++]);
    out.put(s);
    last = line.last();
  }
  std::string s;
  if (next < all.size()) s += "\nafter line " + std::to_string(last) + ":\n";
  while (next < all.size()) s += "  " + diagnostic_line(checker.deck_name(), all[next++]);
  int counts[3] = {};
  for (const Diagnostic& d : all) ++counts[static_cast<int>(d.severity)];
  s += "\n" + std::to_string(checker.line_count()) + " line(s), " +
       std::to_string(checker.cards().size()) + " card(s) read; " + std::to_string(counts[2]) +
       " error(s), " + std::to_string(counts[1]) + " warning(s), " + std::to_string(counts[0]) +
       " note(s)\n";
  out.put(s);
  return out.finish();
}

}  // namespace df
