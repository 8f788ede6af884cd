/*
 * Turns card layouts into tables of named fields, keeps a record's values in cells that follow
 * those tables, and checks that a deck's counts, lists and METHOD agree. A field's position in its
 * table is also the position of its cell, so lookup, storage and comparison all rest on the
 * table's order. The check goes from the deck to its jobs, then to storm and basins, building the
 * path on the way down, and stops at the first refusal. Counts that were not set have to be filled
 * from the lists before that check, because it compares the two.
 */
#include "deck/deck_model.h"

#include <algorithm>
#include <array>
#include <bit>

#include "deck/deck_cards.h"
#include "deck/nearest_name.h"
#include "run/capacities.h"

namespace df {
namespace {

// The named fields of `card`, with their columns from its layout: every
// field but "-" (read and never used), the twenty words of TITLE as one.
void add_card_fields(const DeckCard& card, bool free_list_items, std::vector<ModelField>& out) {
  // Free-list items stand in no fixed columns, so column, width and decimals are all 0; a width of
  // 0 is how other code can tell. The first item is the integer and the rest are reals.
  if (card.free_list()) {
    for (std::size_t k = 0; k < card.named_fields(); ++k)
      out.push_back({card.field(k).name, k == 0 ? FieldKind::Int : FieldKind::Real, &card, k,
                     0, 0, 0, free_list_items});
    return;
  }
  for (const CardColumns& f : card_columns(card)) {
    const std::string_view name = card.field(f.item).name;
    if (name == "-") continue;
    if (f.kind == FieldKind::Text) {
      // The first word's entry stands for the whole text at the full text width, so the later
      // words are passed over.
      if (f.item > 0) continue;
      out.push_back({name, FieldKind::Text, &card, 0, 1, text_width(card), 0, false});
      continue;
    }
    // The item is the card's own numbering. It can differ from the position in `out` once a "-"
    // field or an earlier card has gone before, so the two must not be exchanged.
    out.push_back({name, f.kind, &card, f.item, f.column, f.width, f.decimals, false});
  }
}

// Lays the cards' fields end to end. Lookup by name takes the first match, so a name standing on
// two cards of one kind would hide the later field.
std::vector<ModelField> build_fields(RecordKind kind) {
  std::vector<ModelField> out;
  for (const DeckCard* card : cards_of(kind)) add_card_fields(*card, true, out);
  return out;
}

// Built on first use and kept until the program ends, which is why spans and pointers into it can
// be handed out freely. The size 10 has to match the number of RecordKind values, as the enum's
// number is the index; a new kind needs it raised.
const std::array<std::vector<ModelField>, 10>& all_fields() {
  static const std::array<std::vector<ModelField>, 10> table = [] {
    std::array<std::vector<ModelField>, 10> t;
    for (std::size_t k = 0; k < t.size(); ++k) t[k] = build_fields(static_cast<RecordKind>(k));
    return t;
  }();
  return table;
}

// "jobs[0]", "basins" and 1 give "jobs[0].basins[1]"; an empty path gives no leading dot.
std::string at_index(const std::string& path, const char* list, std::size_t k) {
  return path + (path.empty() ? "" : ".") + list + "[" + std::to_string(k) + "]";
}

std::string field_path(const std::string& path, std::string_view name) {
  return path + (path.empty() ? "" : ".") + std::string(name);
}

// Free-list items may be empty and are passed over. This has to run before a count is read with
// integer(), which gives 0 for an absent value and would turn a missing field into a wrong count.
std::optional<DeckError> missing_field(const Record& r, const std::string& path) {
  const auto fields = r.fields();
  for (std::size_t k = 0; k < fields.size(); ++k)
    if (!fields[k].may_be_absent && std::holds_alternative<std::monostate>(r.at(k)))
      return DeckError{field_path(path, fields[k].name), "the field is missing"};
  return std::nullopt;
}

// A list that must hold as many entries as its count says (at least `least`
// of them whatever the count, as the loops of the deck run at least once).
std::optional<DeckError> count_agrees(const std::string& path, std::string_view count_name,
                                      std::int32_t count, std::size_t size, std::size_t least,
                                      std::string_view list) {
  // The comparison is made in 64 signed bits, so a negative count is lifted to `least` before it
  // becomes a size. NRATIO = -1 with least 0 asks for 0 entries; NJOB = 0 with least 1 asks for 1.
  const std::size_t wanted = std::max<std::int64_t>(count, static_cast<std::int64_t>(least));
  if (wanted == size) return std::nullopt;
  return DeckError{field_path(path, list),
                   std::to_string(size) + " entries, but " + std::string(count_name) + " = " +
                       std::to_string(count) + " asks for " + std::to_string(wanted)};
}

}  // namespace

// Both limits are themselves allowed, and the message names the one that was crossed.
std::optional<DeckError> within(const std::string& path, const Capacity& c, std::int32_t value) {
  if (value >= c.least && value <= c.most) return std::nullopt;
  const bool above = value > c.most;
  return DeckError{field_path(path, c.count),
                   std::string(c.count) + " = " + std::to_string(value) +
                       (above ? " exceeds" : " is below") + " the limit of " +
                       std::to_string(above ? c.most : c.least) + " (" + std::string(c.what) + ")"};
}

namespace {

std::optional<DeckError> storm_disagreement(const DeckStorm& s, const std::string& path) {
  if (auto e = missing_field(s.fields, path)) return e;
  const std::int32_t NRATIO = s.fields.integer("NRATIO");
  // The capacity comes before the list length, so a count that is too large is reported as such
  // and not as a list of the wrong size.
  if (auto e = within(path, kRatiosCapacity, NRATIO)) return e;
  if (auto e = count_agrees(path, "NRATIO", NRATIO, s.RATIO.size(), 0, "RATIO")) return e;
  // S1_LINES lies outside the record, where missing_field does not look, so its range is checked
  // here.
  if (auto e = within(path, kFreeListLinesCapacity, s.S1_LINES)) return e;
  return std::nullopt;
}

std::optional<DeckError> basin_disagreement(const DeckBasin& b, std::int32_t METHOD,
                                            const std::string& path) {
  const RecordKind kind = basin_kind(METHOD);
  // The kind is settled first because NA and NR exist on one kind each: asking another record for
  // them would throw from index_of instead of returning a refusal.
  if (b.fields.kind() != kind)
    return DeckError{path, "METHOD " + std::to_string(METHOD) + " takes the cards " +
                               std::string(record_cards(kind)) + ", not " +
                               std::string(record_cards(b.fields.kind()))};
  if (auto e = missing_field(b.fields, path)) return e;
  if (kind == RecordKind::AreaRouting) {
    const std::int32_t NA = b.fields.integer("NA");
    if (auto e = within(path, kZonesCapacity, NA)) return e;
    if (auto e = count_agrees(path, "NA", NA, b.zones.size(), 0, "zones")) return e;
  } else if (!b.zones.empty()) {
    // A basin of another kind has no NA to hold the list against, so the list must be empty.
    return DeckError{field_path(path, "zones"), "only a basin of METHOD 2 has zones"};
  }
  if (kind == RecordKind::Rational) {
    const std::int32_t NR = b.fields.integer("NR");
    if (auto e = within(path, kReachesCapacity, NR)) return e;
    if (auto e = count_agrees(path, "NR", NR, b.reaches.size(), 0, "reaches")) return e;
  } else if (!b.reaches.empty()) {
    return DeckError{field_path(path, "reaches"), "only a basin of METHOD 4 has reaches"};
  }
  // At most one of the two lists has entries by now, so only one of these loops does any work.
  for (std::size_t k = 0; k < b.zones.size(); ++k)
    if (auto e = missing_field(b.zones[k], at_index(path, "zones", k))) return e;
  for (std::size_t k = 0; k < b.reaches.size(); ++k)
    if (auto e = missing_field(b.reaches[k], at_index(path, "reaches", k))) return e;
  return std::nullopt;
}

std::optional<DeckError> job_disagreement(const DeckJob& job, std::int32_t NYEAR,
                                          const std::string& path) {
  // The count is the deck's, not the job's own, so each job is held to the same number of return
  // periods.
  if (auto e = count_agrees(path, "NYEAR", NYEAR, job.return_periods.size(), 0,
                            "return_periods"))
    return e;
  for (std::size_t k = 0; k < job.return_periods.size(); ++k)
    if (auto e = missing_field(job.return_periods[k], at_index(path, "return_periods", k)))
      return e;
  if (auto e = missing_field(job.fields, path)) return e;
  // Read after the missing-field check: an absent METHOD would read as 0 and pass for Nakayasu.
  const std::int32_t METHOD = job.fields.integer("METHOD");
  // Values such as 0 or 7 count as storm methods here, in step with basin_kind, which makes them
  // Nakayasu.
  const bool storm_cards = METHOD != 3 && METHOD != 4;
  if (storm_cards && !job.storm)
    return DeckError{field_path(path, "storm"),
                     "METHOD " + std::to_string(METHOD) + " takes the storm cards S1 to S4"};
  if (!storm_cards && job.storm)
    return DeckError{field_path(path, "storm"),
                     "METHOD " + std::to_string(METHOD) + " has no storm cards"};
  if (job.storm)
    if (auto e = storm_disagreement(*job.storm, field_path(path, "storm"))) return e;
  if (auto e = count_agrees(path, "NBASIN", job.fields.integer("NBASIN"), job.basins.size(), 1,
                            "basins"))
    return e;
  for (std::size_t k = 0; k < job.basins.size(); ++k)
    if (auto e = basin_disagreement(job.basins[k], METHOD, at_index(path, "basins", k)))
      return e;
  return std::nullopt;
}

// A count that a list already satisfies stays as it is.
void fit_count(Record& r, std::string_view name, std::size_t size, std::size_t least) {
  // An absent count also reads as 0, hence the test with has() below: without it an absent NRATIO
  // beside an empty list would look satisfied and stay absent. NJOB = 0 with one job and least 1
  // is kept; with two jobs it becomes 2.
  const std::int32_t now = r.integer(name);
  if (r.has(name) && std::max<std::int64_t>(now, static_cast<std::int64_t>(least)) ==
                         static_cast<std::int64_t>(size))
    return;
  r.set(name, static_cast<std::int32_t>(size));
}

}  // namespace

// Describes a ratio in the same form as a record's field, although ratios are kept in DeckStorm's
// vector and not in cells.
ModelField ratio_field() {
  const auto columns = card_columns(ratio_card());
  return ModelField{"RATIO", FieldKind::Real, &ratio_card(), 0, 1, columns[0].width,
                    columns[0].decimals, false};
}

std::span<const ModelField> record_fields(RecordKind kind) {
  return all_fields()[static_cast<std::size_t>(kind)];
}

// This wording for messages is written by hand and not taken from cards_of, so a change of cards
// has to be made in both. The return after the switch serves a value outside the enum.
std::string_view record_cards(RecordKind kind) {
  switch (kind) {
    case RecordKind::Deck: return "J1, J2";
    case RecordKind::ReturnPeriod: return "J3";
    case RecordKind::Job: return "J4";
    case RecordKind::Storm: return "S1, S2, S3";
    case RecordKind::Nakayasu: return "J5, N1, P1";
    case RecordKind::AreaRouting: return "J5, A1, A2, P1";
    case RecordKind::Kajiyama: return "J5, K1";
    case RecordKind::Rational: return "J5, R1, R2";
    case RecordKind::Zone: return "A2";
    case RecordKind::Reach: return "R2";
  }
  return "";
}

RecordKind basin_kind(std::int32_t METHOD) {
  switch (METHOD) {
    case 2: return RecordKind::AreaRouting;
    case 3: return RecordKind::Kajiyama;
    case 4: return RecordKind::Rational;
    default: return RecordKind::Nakayasu;
  }
}

// The cells are made in the body because size() reads kind_. As kind_ is declared after cells_,
// making them in the initializer list would read it before it was set.
Record::Record(RecordKind kind) : kind_(kind) {
  cells_ = std::make_unique<Cell[]>(size());
}

// The copy gets cells of its own and so another identity(), unlike a move, which hands the same
// block on. A record that was moved from has no cells left and must not be copied.
Record::Record(const Record& other) : kind_(other.kind_) {
  cells_ = std::make_unique<Cell[]>(size());
  std::copy(other.cells_.get(), other.cells_.get() + size(), cells_.get());
  if (other.text_) text_ = std::make_unique<std::string>(*other.text_);
}

Record& Record::operator=(const Record& other) {
  // The copy is complete before anything here is replaced, so a failed allocation leaves the old
  // values. The identity changes with the new cells.
  if (this != &other) *this = Record(other);
  return *this;
}

bool Record::operator==(const Record& other) const {
  if (kind_ != other.kind_) return false;
  // Bits are compared, not numbers: 0.0 and -0.0 differ, and a NaN equals one of the same pattern.
  for (std::size_t k = 0; k < size(); ++k)
    if (cells_[k].tag != other.cells_[k].tag || cells_[k].bits != other.cells_[k].bits) return false;
  // A Text cell's bits are 0 whatever its text, so the strings need this comparison. If either is
  // null, the records are equal only when both are.
  return !text_ || !other.text_ ? !text_ == !other.text_ : *text_ == *other.text_;
}

// The index is not checked, and a text is returned as a copy.
FieldValue Record::at(std::size_t k) const {
  const Cell& c = cells_[k];
  switch (c.tag) {
    case Cell::Tag::Int: return std::bit_cast<std::int32_t>(c.bits);
    case Cell::Tag::Real: return std::bit_cast<float>(c.bits);
    case Cell::Tag::Text: return *text_;
    case Cell::Tag::Absent: break;
  }
  return std::monostate{};
}

// The tag follows the type of the value, with no look at the field's kind; set() is the checked
// way in. A record has room for one string, so a second text field would overwrite the first.
void Record::set_at(std::size_t k, FieldValue value) {
  Cell& c = cells_[k];
  if (std::holds_alternative<std::int32_t>(value)) {
    c = {Cell::Tag::Int, std::bit_cast<std::uint32_t>(std::get<std::int32_t>(value))};
  } else if (std::holds_alternative<float>(value)) {
    c = {Cell::Tag::Real, std::bit_cast<std::uint32_t>(std::get<float>(value))};
  } else if (std::holds_alternative<std::string>(value)) {
    c = {Cell::Tag::Text, 0};
    text_ = std::make_unique<std::string>(std::move(std::get<std::string>(value)));
  } else {
    // Emptying a number's cell must leave the record's text alone, so the string is freed only for
    // the Text cell.
    if (c.tag == Cell::Tag::Text) text_.reset();
    c = {};
  }
}

const ModelField* Record::field_named(std::string_view name) const {
  for (const ModelField& f : fields())
    if (f.name == name) return &f;
  return nullptr;
}

// The list of names for the suggestion is built only after the search fails. The error's path is
// the bare name, since a record does not know its job or basin.
std::size_t Record::index_of(std::string_view name) const {
  const auto f = fields();
  for (std::size_t k = 0; k < f.size(); ++k)
    if (f[k].name == name) return k;
  std::vector<std::string_view> names;
  for (const ModelField& s : f) names.push_back(s.name);
  std::string m = "no field " + std::string(name) + " on the cards " +
                  std::string(record_cards(kind_));
  const std::string_view near = nearest_name(name, names);
  if (!near.empty()) m += "; did you mean " + std::string(near) + "?";
  throw DeckError{std::string(name), m};
}

// An unknown name throws here too; it does not give false.
bool Record::has(std::string_view name) const {
  return !std::holds_alternative<std::monostate>(get(name));
}

FieldValue Record::get(std::string_view name) const { return at(index_of(name)); }

// Gives 0 for a field holding a real as well as for an absent one; nothing is converted. real()
// likewise gives 0 for an integer field.
std::int32_t Record::integer(std::string_view name) const {
  const FieldValue v = get(name);
  return std::holds_alternative<std::int32_t>(v) ? std::get<std::int32_t>(v) : 0;
}

float Record::real(std::string_view name) const {
  const FieldValue v = get(name);
  return std::holds_alternative<float>(v) ? std::get<float>(v) : 0.0f;
}

// Returns a reference, valid until the text is set again or the record goes; the static empty
// string serves when there is no text.
const std::string& Record::text(std::string_view name) const {
  static const std::string none;
  return cells_[index_of(name)].tag == Cell::Tag::Text ? *text_ : none;
}

void Record::set(std::string_view name, FieldValue value) {
  const std::size_t k = index_of(name);
  const ModelField& f = fields()[k];
  // Done before the kind is tested, so 12 is accepted as 12.0. Integers beyond 2^24 may be
  // rounded: 16777217 becomes 16777216. A float for an integer field is refused.
  if (std::holds_alternative<std::int32_t>(value) && f.kind == FieldKind::Real)
    value = static_cast<float>(std::get<std::int32_t>(value));
  const bool absent = std::holds_alternative<std::monostate>(value);
  const bool fits = absent ? f.may_be_absent
                           : (f.kind == FieldKind::Int && std::holds_alternative<std::int32_t>(value)) ||
                                 (f.kind == FieldKind::Real && std::holds_alternative<float>(value)) ||
                                 (f.kind == FieldKind::Text && std::holds_alternative<std::string>(value));
  if (!fits) {
    const char* wanted = f.kind == FieldKind::Int ? "an integer"
                         : f.kind == FieldKind::Real ? "a number"
                                                     : "a text";
    // Thrown before set_at, so a refused value leaves the record as it was.
    throw DeckError{std::string(name),
                    absent ? std::string(name) + " must be given"
                           : std::string(name) + " takes " + wanted};
  }
  set_at(k, std::move(value));
}

std::optional<DeckError> deck_disagreement(const Deck& deck) {
  if (auto e = missing_field(deck.fields, "")) return e;
  const std::int32_t NYEAR = deck.fields.integer("NYEAR");
  // Checked once for the deck, then passed down to each job.
  if (auto e = within("", kYearsCapacity, NYEAR)) return e;
  if (auto e = count_agrees("", "NJOB", deck.fields.integer("NJOB"), deck.jobs.size(), 1, "jobs"))
    return e;
  for (std::size_t k = 0; k < deck.jobs.size(); ++k)
    if (auto e = job_disagreement(deck.jobs[k], NYEAR, at_index("", "jobs", k))) return e;
  return std::nullopt;
}

void count_from_lists(Deck& deck) {
  fit_count(deck.fields, "NJOB", deck.jobs.size(), 1);
  // Only the first job is asked; another job with a different number then shows up in
  // deck_disagreement. With no jobs NYEAR is left alone and NJOB becomes 0, which the check
  // refuses, as it wants at least 1.
  if (!deck.jobs.empty()) fit_count(deck.fields, "NYEAR", deck.jobs[0].return_periods.size(), 0);
  for (DeckJob& job : deck.jobs) {
    fit_count(job.fields, "NBASIN", job.basins.size(), 1);
    if (job.storm) fit_count(job.storm->fields, "NRATIO", job.storm->RATIO.size(), 0);
    for (DeckBasin& b : job.basins) {
      // The kind has to be tested first, since naming NA on another record throws.
      if (b.fields.kind() == RecordKind::AreaRouting) fit_count(b.fields, "NA", b.zones.size(), 0);
      if (b.fields.kind() == RecordKind::Rational) fit_count(b.fields, "NR", b.reaches.size(), 0);
    }
  }
}

}  // namespace df
