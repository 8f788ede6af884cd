/*
 * Writes a deck model as card text, in the order in which the cards are read. The deck is first
 * checked for disagreement, then its own cards are written, then each job's periods, fields, storm
 * and basins. CardWriter gathers the lines and counts them, and on request notes the line and
 * columns of each field for later lookup. A value that its card cannot hold throws a DeckError
 * with the value's path, so no partial text is returned.
 */
#include "deck/write_cards.h"

#include <algorithm>

#include "deck/deck_cards.h"
#include "deck/field_text.h"

namespace df {
namespace {

std::string joined(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string indexed(const std::string& path, const char* list, std::size_t k) {
  return joined(path, list) + "[" + std::to_string(k) + "]";
}

std::string shown(const FieldValue& v) {
  if (std::holds_alternative<std::int32_t>(v)) return std::to_string(std::get<std::int32_t>(v));
  if (std::holds_alternative<float>(v)) return value_text(std::get<float>(v));
  if (std::holds_alternative<std::string>(v)) return "\"" + std::get<std::string>(v) + "\"";
  return "(none)";
}

[[noreturn]] void refuse(const std::string& path, std::string_view name, const FieldValue& v,
                         const std::string& why) {
  throw DeckError{path, std::string(name) + " = " + shown(v) + " " + why};
}

// The text of one fixed-column field, in its columns; the field's path
// (`path` of its record, the index of a list's entry) names a refusal.
std::string fixed_field(const ModelField& f, const FieldValue& v, const std::string& path,
                        long index = -1) {
  // This does not return, since refuse() throws; a number that does not fit therefore never
  // reaches the text branch below. `v` must hold the type that f.kind names, or std::get throws
  // instead.
  const auto refused = [&](const std::string& why) {
    const std::string columns = "the " + std::to_string(f.width) + " columns of " +
                                std::string(f.name) + " on card " + std::string(f.card->id());
    std::string p = joined(path, f.name);
    if (index >= 0) p += "[" + std::to_string(index) + "]";
    refuse(p, f.name, v, why + columns + (f.kind == FieldKind::Real ? " so that it reads back the same" : ""));
  };
  if (f.kind == FieldKind::Int) {
    if (auto t = integer_field_text(std::get<std::int32_t>(v), f.width)) return *t;
    refused("does not fit ");
  }
  if (f.kind == FieldKind::Real) {
    if (auto t = real_field_text(std::get<float>(v), f.width, f.decimals)) return *t;
    refused("cannot be written in ");
  }
  const std::string& text = std::get<std::string>(v);
  if (text.size() > f.width) refused("is longer than ");
  // A line end inside the text would split the card and shift every card after it.
  if (!is_one_line(text))
    refuse(joined(path, f.name), f.name, v, "holds a line end: a card is one line");
  return text_field_text(text);
}

// The index is a pointer difference, so field_named must point into the same array that fields()
// gives.
std::int32_t field_index(const Record& r, std::string_view name) {
  return static_cast<std::int32_t>(r.field_named(name) - r.fields().data());
}

class CardWriter {
 public:
  explicit CardWriter(std::vector<WrittenField>* where) : where_(where) {}

  // The line of one card of `record`: its fields in their columns.
  void card(const Record& r, const DeckCard& card, const std::string& path) {
    const auto fields = r.fields();
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      const ModelField& f = fields[k];
      // A record's fields may be spread over several cards; those of the other cards are passed
      // over.
      if (f.card != &card) continue;
      const std::string t = fixed_field(f, r.at(k), path);
      // Columns count from 1. A field at column 11 pads an empty line to 10 blanks, and a text of
      // 5 characters then takes columns 11 to 15.
      if (line.size() < f.column - 1) line.resize(f.column - 1, ' ');
      line.replace(f.column - 1, t.size(), t);
      // An empty text is noted as one column wide, so that the last column never falls before the
      // first.
      if (where_)
        note(f.column, f.column + std::max<std::size_t>(t.size(), 1) - 1, path, f.name, -1,
             r.identity(), static_cast<std::int32_t>(k), r.identity());
    }
    end_line(line, path, r.identity());
  }

  void record(const Record& r, const std::string& path) {
    // Free-list cards have no columns to fill; the storm's is written by scs_card.
    for (const DeckCard* c : cards_of(r.kind()))
      if (!c->free_list()) card(r, *c, path);
  }

  // S1, a free list: an item left absent keeps the previous job's value, so
  // it is left empty (a comma) or cut off by the slash.
  void scs_card(const DeckStorm& s, const std::string& path) {
    const void* storm = s.fields.identity();
    // Restores the blank lines that the reader passed over: S1_LINES = 3 gives two empty lines and
    // then the values, 1 gives none. Later cards so keep their line numbers.
    for (std::int32_t k = 1; k < s.S1_LINES; ++k) end_line("", path, storm);
    const FieldValue& ISCS = s.fields.get("ISCS");
    const FieldValue& CN = s.fields.get("CN");
    const bool has_iscs = !std::holds_alternative<std::monostate>(ISCS);
    const bool has_cn = !std::holds_alternative<std::monostate>(CN);
    std::string line;
    if (has_iscs) {
      line = std::to_string(std::get<std::int32_t>(ISCS));
      note(1, line.size(), path, "ISCS", -1, storm, field_index(s.fields, "ISCS"), storm);
    }
    // Both present give "ISCS CN", ISCS alone "ISCS /", CN alone ",CN" and neither "/".
    if (has_cn) {
      const std::string t = value_text(std::get<float>(CN));
      line += has_iscs ? " " : ",";
      // Noted before the text is appended, so the line's length gives the start: after "12 " CN
      // begins at column 4.
      note(line.size() + 1, line.size() + t.size(), path, "CN", -1, storm,
           field_index(s.fields, "CN"), storm);
      line += t;
    } else {
      line += has_iscs ? " /" : "/";
    }
    end_line(line, path, storm);
  }

  // S4: five ratios a line; one line, not read, when there is none.
  void ratio_cards(const DeckStorm& s, const std::string& path) {
    const DeckCard& card = ratio_card();
    const auto columns = card_columns(card);
    const std::size_t per_line = columns.size();
    std::string line;
    for (std::size_t k = 0; k < s.RATIO.size(); ++k) {
      const CardColumns& c = columns[k % per_line];
      // RATIO is a plain list with no field of its own in the record, so a field is made up from
      // the card's columns.
      const ModelField f{"RATIO", FieldKind::Real, &card, 0, c.column, c.width, c.decimals, false};
      // Nothing is padded here, so the card's columns must adjoin and each text must fill its
      // width.
      line += fixed_field(f, s.RATIO[k], path, static_cast<long>(k));
      if (where_)
        note(c.column, c.column + c.width - 1, path, "RATIO", static_cast<long>(k), &s.RATIO[k], 0,
             s.fields.identity());
      // A line ends when it is full or the ratios run out: seven ratios at five a line give lines
      // of five and two.
      if ((k + 1) % per_line == 0 || k + 1 == s.RATIO.size()) {
        end_line(line, path, s.fields.identity(), "RATIO");
        line.clear();
      }
    }
    if (s.RATIO.empty()) end_line("", path, s.fields.identity(), "RATIO");
  }

  // Moves the text out, so a writer serves for one deck.
  std::string take() { return std::move(text_); }

 private:
  // Fields are noted before end_line counts their line, hence line_ + 1.
  void note(std::size_t first, std::size_t last, const std::string& path, std::string_view name,
            long index, const void* value, std::int32_t field, const void* record) {
    if (where_)
      where_->push_back({line_ + 1, first, last, shared(path), name, index, value, field, record});
  }
  // A line that holds no field is given as its record's (or its list's).
  void end_line(const std::string& line, const std::string& path, const void* record,
                std::string_view list = {}) {
    ++line_;
    // If the last note is not on this line, the line held no field and gets a note with columns 0
    // and field -1, so every line can be looked up.
    if (where_ && (where_->empty() || where_->back().line != line_))
      where_->push_back({line_, 0, 0, shared(path), list, -1, record, -1, record});
    text_ += line;
    text_ += '\n';
  }

  // The path of the record being written, made once for its fields.
  const std::shared_ptr<const std::string>& shared(const std::string& path) {
    // Only the latest path is kept; a basin's path is made again after its zones or reaches.
    if (!path_ || *path_ != path) path_ = std::make_shared<const std::string>(path);
    return path_;
  }

  std::vector<WrittenField>* where_;
  std::shared_ptr<const std::string> path_;
  std::string text_;
  long line_ = 0;
};

void write_job(CardWriter& w, const DeckJob& job, const std::string& path) {
  for (std::size_t k = 0; k < job.return_periods.size(); ++k)
    w.record(job.return_periods[k], indexed(path, "return_periods", k));
  w.record(job.fields, path);
  if (job.storm) {
    const std::string sp = joined(path, "storm");
    w.scs_card(*job.storm, sp);
    w.record(job.storm->fields, sp);
    w.ratio_cards(*job.storm, sp);
  }
  for (std::size_t b = 0; b < job.basins.size(); ++b) {
    const DeckBasin& basin = job.basins[b];
    const std::string bp = indexed(path, "basins", b);
    // The basin's own cards, with the zone or reach cards after the card
    // that counts them (A1, R1) and before the option card.
    const auto cards = cards_of(basin.fields.kind());
    for (const DeckCard* c : cards) {
      // The cards are written singly, not through record(), so that the lists can go between two
      // of them.
      w.card(basin.fields, *c, bp);
      // Each basin kind needs at least two cards, since cards[1] is read on the first pass. An
      // empty list adds no line.
      if (c == cards[1]) {
        for (std::size_t k = 0; k < basin.zones.size(); ++k)
          w.record(basin.zones[k], indexed(bp, "zones", k));
        for (std::size_t k = 0; k < basin.reaches.size(); ++k)
          w.record(basin.reaches[k], indexed(bp, "reaches", k));
      }
    }
  }
}

}  // namespace

std::string WrittenField::path() const {
  // A line without a field has no name and gives its record's path. With a name and an index it
  // becomes, for example, jobs[0].storm.RATIO[2].
  std::string p = name.empty() ? *record_path : joined(*record_path, name);
  if (index >= 0) p += "[" + std::to_string(index) + "]";
  return p;
}

std::string to_cards(const Deck& deck, std::vector<WrittenField>* where) {
  // Checked before the first line, so a deck at odds with itself leaves `where` untouched. A field
  // refused later leaves the notes made up to then.
  if (auto e = deck_disagreement(deck)) throw *e;
  // Notes are appended and `where` is not cleared, so it should come in empty. Those for RATIO
  // hold addresses inside `deck` and last only while its lists stay in place.
  CardWriter w(where);
  w.record(deck.fields, "");
  for (std::size_t k = 0; k < deck.jobs.size(); ++k) write_job(w, deck.jobs[k], indexed("", "jobs", k));
  return w.take();
}

}  // namespace df
