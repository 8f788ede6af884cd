#include "session/deck_analysis.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "deck/field_text.h"
#include "recio/utf8.h"
#include "check/explain.h"
#include "session/check_deck_text.h"

namespace df {
namespace {

void append_escaped(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (c < 0x20 || c >= 0x7f) {
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", c);
    out += code;
  } else {
    out += static_cast<char>(c);
  }
}

// A whole number, appended without a string of its own.
void append_number(std::string& out, long long n) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

bool plain(unsigned char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; }

// The deck's bytes, each the character of its own number; a run of plain
// characters is appended at once.
void bytes_string(std::string& out, std::string_view bytes) {
  out += '"';
  std::size_t from = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (plain(c)) continue;
    out.append(bytes.substr(from, at - from));
    append_escaped(out, c);
    from = at + 1;
  }
  out.append(bytes.substr(from));
  out += '"';
}

// The program's own words (names, meanings, messages): UTF-8 as it stands,
// any other byte (a deck's quoted in a message) as \xNN.
void text_string(std::string& out, std::string_view text) {
  out += '"';
  std::size_t from = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (plain(c)) {
      ++at;
      continue;
    }
    out.append(text.substr(from, at - from));
    const int n = c >= 0x80 ? utf8_sequence(text, at) : 0;
    if (n > 1) {
      out.append(text.substr(at, static_cast<std::size_t>(n)));
      at += static_cast<std::size_t>(n);
    } else if (c >= 0x80) {
      // A byte of the deck quoted in a message: \xNN, as the program's
      // one-line messages write it.
      char code[8];
      std::snprintf(code, sizeof code, "\\\\x%02x", c);
      out += code;
      ++at;
    } else {
      append_escaped(out, c);
      ++at;
    }
    from = at;
  }
  out.append(text.substr(from));
  out += '"';
}

const char* kind_name(Target::Kind kind) {
  switch (kind) {
    case Target::Kind::Int: return "integer";
    case Target::Kind::Real: return "real";
    default: return "text";
  }
}

// A field holds a quantity (what a sweep may vary) when it is read as a
// real, or when it has a unit (IYEAR in years, IDUR in hours); the other
// integers are counts and codes (NJOB, NBASIN, METHOD, ISCS).
bool holds_quantity(const FieldName& name, Target::Kind kind) {
  if (name.name == "-") return false;
  return kind == Target::Kind::Real || (kind == Target::Kind::Int && !name.unit.empty());
}

void field_value(std::string& out, const FieldRecord& f) {
  if (f.status != FieldStatus::Ok || f.how != FieldSeen::How::Read) {
    out += "null";
  } else if (f.kind == Target::Kind::Int) {
    append_number(out, f.i);
  } else if (f.kind == Target::Kind::Real) {
    out += '"';
    out += value_text(f.f);
    out += '"';
  } else {
    bytes_string(out, f.text);
  }
}

// "N1, Nakayasu basin card of basin 1 of job 1" without the card's name,
// which the page shows apart.
std::string what_of(const CardRecord& card) {
  std::string what = card.label();
  const std::string prefix = std::string(card.id()) + ", ";
  if (what.compare(0, prefix.size(), prefix) == 0) what.erase(0, prefix.size());
  return what;
}

// The field map in columns, each field's name, unit and meaning kept once in
// the names; the words of a text read as several fields (the title's 20A4)
// are one field.
class FieldMap {
 public:
  std::size_t size() const { return count_ + (pending_ ? 1 : 0); }

  void add(const CardRecord& card, const FieldRecord& f) {
    const bool text = f.kind == Target::Kind::Text;
    const std::string_view name = card.card->field(f.item).name;
    if (pending_ && text && pending_text_ && name == pending_name_ &&
        f.column == first_ + width_) {
      text_ += f.text;
      width_ += f.width;
      return;
    }
    end_field();
    pending_ = true;
    pending_text_ = text;
    pending_name_ = name;
    name_ = name_index(card, f);
    first_ = f.column;
    width_ = f.width;
    text_ = f.text;
    if (!text) {
      value_.clear();
      field_value(value_, f);
    }
  }

  // The last field of a line is whole.
  void end_field() {
    if (!pending_) return;
    if (count_) {
      names_column_ += ',';
      firsts_ += ',';
      widths_ += ',';
      texts_ += ',';
      values_ += ',';
    }
    append_number(names_column_, static_cast<long long>(name_));
    append_number(firsts_, static_cast<long long>(first_));
    append_number(widths_, static_cast<long long>(width_));
    bytes_string(texts_, text_);
    if (pending_text_) {
      bytes_string(values_, std::string_view(text_).substr(0, text_.find_last_not_of(' ') + 1));
    } else {
      values_ += value_;
    }
    ++count_;
    pending_ = false;
  }

  void write(std::string& out) {
    end_field();
    for (const auto& [key, column] : {std::pair{"\"names\":[", &names_},
                                      {"],\"fields\":{\"name\":[", &names_column_},
                                      {"],\"first\":[", &firsts_},
                                      {"],\"width\":[", &widths_},
                                      {"],\"text\":[", &texts_},
                                      {"],\"value\":[", &values_}}) {
      out += key;
      out += *column;
    }
    out += "]}";
  }

 private:
  // A field's name, unit, meaning and kind depend on its card and its item
  // alone, the index of a repeated name (RATIO(3)) on the item too.
  std::size_t name_index(const CardRecord& card, const FieldRecord& f) {
    const Key key{card.card, f.item, f.kind, f.decimals};
    const auto [at, fresh] = index_.try_emplace(key, index_.size());
    if (fresh) {
      const FieldName& n = card.card->field(f.item);
      if (at->second) names_ += ',';
      names_ += '[';
      text_string(names_, card.field_name(f));
      names_ += ',';
      text_string(names_, n.unit);
      names_ += ',';
      text_string(names_, n.meaning);
      names_ += ",\"";
      names_ += kind_name(f.kind);
      names_ += "\"," + std::to_string(f.decimals) + ',';
      names_ += holds_quantity(n, f.kind) ? "true]" : "false]";
    }
    return at->second;
  }

  using Key = std::tuple<const DeckCard*, std::size_t, Target::Kind, int>;
  std::map<Key, std::size_t> index_;
  std::string names_;
  std::string names_column_, firsts_, widths_, texts_, values_;
  std::size_t count_ = 0;
  // The field being read, written once no later word joins it.
  bool pending_ = false;
  bool pending_text_ = false;
  std::string_view pending_name_;
  std::size_t name_ = 0, first_ = 0, width_ = 0;
  std::string text_, value_;
};

void write_lines(std::string& out, const DeckChecker& checker, FieldMap& map) {
  out += "\"lines\":[";
  bool first = true;
  int described = -1;  // the card whose words `what` holds
  std::string what;
  for (const LineRecord& line : checker.lines()) {
    if (line.card < 0) continue;
    const CardRecord& card = checker.cards()[static_cast<std::size_t>(line.card)];
    const std::size_t from = map.size();
    for (const FieldRecord& f : card.fields)
      if (f.line == line.number) map.add(card, f);
    map.end_field();
    if (line.card != described) {
      described = line.card;
      what.clear();
      text_string(what, what_of(card));
    }
    out += first ? "[" : ",[";
    first = false;
    append_number(out, line.number);
    out += ',';
    text_string(out, card.id());
    out += ',' + what;
    out += card.card->free_list() ? ",true," : ",false,";
    append_number(out, static_cast<long long>(from));
    out += ',';
    append_number(out, static_cast<long long>(map.size() - from));
    out += ']';
  }
  out += "],";
}

// A card's or a field's name, or null.
void name_or_null(std::string& out, const std::string& name) {
  if (name.empty()) out += "null";
  else text_string(out, name);
}

// Each diagnostic a record of its own, its text as --check writes it; and
// the severity names, least first, from the one place that writes them.
void write_severities(std::string& out) {
  out += "\"severities\":[";
  for (const Severity s : kSeverities) {
    if (s != kSeverities[0]) out += ',';
    text_string(out, severity_name(s));
  }
  out += "],";
}

void write_diagnostics(std::string& out, const DeckChecker& checker) {
  write_severities(out);
  out += "\"diagnostics\":[";
  bool first = true;
  for (const Diagnostic& d : checker.diagnostics()) {
    out += first ? "{\"line\":" : ",{\"line\":";
    first = false;
    out += std::to_string(d.line) + ",\"column\":" + std::to_string(d.first) +
           ",\"last_column\":" + std::to_string(std::max(d.last, d.first)) + ",\"card\":";
    name_or_null(out, d.card);
    out += ",\"field\":";
    name_or_null(out, d.field);
    out += ",\"severity\":\"";
    out += severity_name(d.severity);
    out += "\",\"message\":";
    text_string(out, d.message);
    std::string text = diagnostic_line(checker.deck_name(), d);
    text.pop_back();  // its LF
    out += ",\"text\":";
    text_string(out, text);
    out += '}';
  }
  out += ']';
}

}  // namespace

std::string deck_analysis_json(const std::string& cards, const std::string& deck_name) {
  const CheckedDeck checked = checked_deck(cards, deck_name);
  std::string out;
  out.reserve(cards.size() * 5);
  const int status = checked.fault ? checked.fault : checked.checker->status();
  out += "{\"deck\":";
  text_string(out, deck_name);
  out += ",\"status\":" + std::to_string(status) + ",\"err\":";
  text_string(out, checked.err);
  out += ',';
  if (!checked.fault) {
    FieldMap map;
    write_lines(out, *checked.checker, map);
    map.write(out);
    out += ',';
    write_diagnostics(out, *checked.checker);
  } else {
    out += "\"lines\":[],\"names\":[],\"fields\":{\"name\":[],\"first\":[],\"width\":[],"
           "\"text\":[],\"value\":[]},";
    write_severities(out);
    out += "\"diagnostics\":[]";
  }
  out += '}';
  return out;
}

}  // namespace df
