/*
 * Turns the raw objects of a parsed deck into the model's records, refusing a value at its own
 * place in the text when it cannot stand on its card. The parser's callback hands one job at a
 * time to add_job, which builds its return periods, storm and basins; finish then takes the deck's
 * own fields and settles what spans the jobs. In each record fill comes first, since count and the
 * choice by METHOD read the fields it has set. A failed check does not return, and the code after
 * it relies on that.
 */
#include "deck/json_model_builder.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "deck/deck_cards.h"
#include "deck/field_text.h"
#include "recio/field_read.h"
#include "run/capacities.h"

namespace df {
namespace {

std::string columns_of(const ModelField& f) {
  return "the " + std::to_string(f.width) + " columns of " + std::string(f.name) + " on card " +
         std::string(f.card->id());
}

const char* method_name(RecordKind kind) {
  switch (kind) {
    case RecordKind::AreaRouting: return "area routing";
    case RecordKind::Kajiyama: return "Kajiyama";
    case RecordKind::Rational: return "Rational";
    default: return "Nakayasu";
  }
}

}  // namespace

// Gives the value in the type of its field, after testing the JSON type, the range and whether the
// card's columns can hold it. An index of 0 or more names an item of a list in the error's path; a
// negative one means the field stands alone.
FieldValue ModelBuilder::value(const ModelField& f, const RawValue& v, const std::string& parent,
                               long index) const {
  const std::string name(f.name);
  const auto fail = [&](Span at, std::string message) {
    const std::string path = join(parent, f.name);
    this->fail(at, index < 0 ? path : item(path, static_cast<std::size_t>(index)),
               std::move(message));
  };
  if (f.kind == FieldKind::Text) {
    if (v.type != JsonType::String) fail(v.at, name + " is a string, not " + type_name(v.type));
    // The length is counted in bytes, so a character of two bytes in UTF-8 takes two of the
    // field's columns.
    if (v.text.size() > f.width)
      fail(v.at, "the text is " + std::to_string(v.text.size()) + " characters long, beyond " +
                           columns_of(f));
    if (!is_one_line(v.text))
      fail(v.at, "the text holds a line end: a card is one line");
    return v.text;
  }
  if (f.kind == FieldKind::Int) {
    if (v.type != JsonType::Integer)
      fail(v.at, name + " is an integer, not " + type_name(v.type) +
                           (v.type == JsonType::Real ? " (" + v.text + ")" : ""));
    long long n = 0;
    const auto r = std::from_chars(v.text.data(), v.text.data() + v.text.size(), n);
    // A number too long even for 64 bits leaves an error in r.ec, so it is refused here with those
    // beyond 32 bits. The cast in the next test is reached only when n fits. A width of 0 skips
    // the test of the columns.
    const bool int32 = r.ec == std::errc() && n >= INT32_MIN && n <= INT32_MAX;
    if (!int32 || (f.width > 0 && !integer_field_text(static_cast<std::int32_t>(n), f.width)))
      fail(v.at, name + " = " + v.text + " does not fit " + columns_of(f));
    return static_cast<std::int32_t>(n);
  }
  if (v.type != JsonType::Integer && v.type != JsonType::Real)
    fail(v.at, name + " is a number, not " + type_name(v.type));
  float x = 0.0f;
  // Read with 0 implied decimals, so that digits without a point mean what they say in JSON: 150
  // is 150 even for a field whose card form has two decimals.
  if (read_real(v.text, 0, x) != FieldStatus::Ok)
    fail(v.at, name + " = " + v.text + " is beyond the range of a 32-bit real");
  // Asks the same function as the card writer, so a value accepted here has a card text. In 5
  // columns without decimals 123456 is refused, as its shortest text takes six characters.
  if (f.width > 0 && !real_field_text(x, f.width, f.decimals))
    fail(v.at, name + " = " + v.text + " cannot be written in " + columns_of(f) +
                         " so that it reads back the same");
  return x;
}

// The record's fields from the object; a count in `counts` may be left out
// (the list says it), a free-list item too (it keeps the previous job's).
void ModelBuilder::fill(Record& r, const RawObject& o, const std::string& path,
                        const std::vector<std::string_view>& counts) {
  // The record's own place, marked by field -1, must come before those of its values:
  // JsonDeckInput::placed finds the record and then searches forward to the next -1.
  place(r.identity(), -1, o.at);
  const auto fields = r.fields();
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const ModelField& f = fields[k];
    const RawValue* v = o.find(f.name);
    if (!v) {
      // A field that may be absent keeps what the record was made with and gets no place of its
      // own.
      const bool may = f.may_be_absent ||
                       std::find(counts.begin(), counts.end(), f.name) != counts.end();
      if (!may)
        fail(o.at, join(path, f.name), std::string(f.name) + " is missing (card " + std::string(f.card->id()) +
                          ": " + std::string(f.card->field(f.item).meaning) + ")");
      continue;
    }
    r.set_at(k, value(f, *v, path));
    place(r.identity(), static_cast<std::int32_t>(k), v->at);
  }
}

// A count left out is the list's length; one given must agree with it.
void ModelBuilder::count(Record& r, const RawObject& o, std::string_view name, std::size_t size,
                         std::size_t least, const std::string& path, std::string_view list) {
  const RawValue* v = o.find(name);
  if (!v) {
    r.set(name, static_cast<std::int32_t>(size));
    return;
  }
  const std::int64_t given = r.integer(name);
  // A given count below the least is read as the least: NBASIN = 0 with a least of 1 asks for one
  // basin, and NA = -3 with a least of 0 asks for none. The field itself keeps the number given.
  const std::size_t wanted = static_cast<std::size_t>(std::max<std::int64_t>(given, static_cast<std::int64_t>(least)));
  if (wanted != size)
    fail(v->at, join(path, name),
         std::string(name) + " = " + std::to_string(given) + " asks for " + std::to_string(wanted) +
             " " + std::string(list) + ", but " + std::string(list) + " holds " + std::to_string(size));
}

std::vector<Record> ModelBuilder::records(RecordKind kind, const std::vector<RawObject>& raw,
                                          const std::string& path) {
  std::vector<Record> out;
  out.reserve(raw.size());
  for (std::size_t k = 0; k < raw.size(); ++k) {
    Record r(kind);
    fill(r, raw[k], item(path, k), {});
    // The places were noted under the record's identity before this move, so a later look-up needs
    // the identity to stay the same when a record is moved.
    out.push_back(std::move(r));
  }
  return out;
}

DeckStorm ModelBuilder::storm(const RawStorm& raw, const std::string& path) {
  DeckStorm s;
  fill(s.fields, raw.o, path, {"NRATIO"});
  if (const RawValue* lines = raw.o.find("S1_LINES")) {
    // S1_LINES is a member of the storm and not one of its record's fields, so fill passes it by;
    // this description lets value test it like the others.
    const ModelField f{"S1_LINES", FieldKind::Int, &ratio_card(), 0, 1, 0, 0, false};
    s.S1_LINES = std::get<std::int32_t>(value(f, *lines, path));
    if (auto e = within(path, kFreeListLinesCapacity, s.S1_LINES)) fail(lines->at, e->path, e->message);
  }
  if (!raw.ratio_list.given) fail(raw.o.at, join(path, "RATIO"), "RATIO is missing (card S4)");
  const ModelField ratio = ratio_field();
  s.RATIO.reserve(raw.ratios.size());  // each ratio keeps its address, which names its place
  for (std::size_t k = 0; k < raw.ratios.size(); ++k) {
    s.RATIO.push_back(std::get<float>(value(ratio, raw.ratios[k], path, static_cast<long>(k))));
    // Each ratio is known by its own address with field 0. These places follow the storm's -1
    // entry and come before the next record's, so they are found as belonging to the storm.
    place(&s.RATIO.back(), 0, raw.ratios[k].at);
  }
  count(s.fields, raw.o, "NRATIO", s.RATIO.size(), 0, path, "RATIO");
  const std::int32_t NRATIO = s.fields.integer("NRATIO");
  if (auto e = within(path, kRatiosCapacity, NRATIO)) fail(raw.o.find("NRATIO")->at, e->path, e->message);
  return s;
}

// METHOD decides the kind of record, and with it which keys and lists the basin may have.
DeckBasin ModelBuilder::basin(const RawBasin& raw, std::int32_t METHOD, const std::string& path) {
  const RecordKind kind = basin_kind(METHOD);
  DeckBasin b(kind);
  const std::string cards(record_cards(kind));
  const std::string method = "METHOD " + std::to_string(METHOD) + " (" + method_name(kind) + ")";
  // Keys of another method's cards are refused before fill runs, so the error names the method and
  // its cards instead of some field that then seems to be missing.
  for (const auto& [key, v] : raw.o.values)
    if (!b.fields.field_named(key))
      fail(v.key, join(path, key),
           method + " takes the basin cards " + cards + ", which have no " + key);
  if (raw.zones_list.given && kind != RecordKind::AreaRouting)
    fail(raw.zones_list.key, join(path, "zones"), method + " has no zone cards A2");
  if (raw.reaches_list.given && kind != RecordKind::Rational)
    fail(raw.reaches_list.key, join(path, "reaches"), method + " has no reach cards R2");
  // Both counts can be named for any kind, because fill looks them up only for fields the record
  // has.
  fill(b.fields, raw.o, path, {"NA", "NR"});
  if (kind == RecordKind::AreaRouting) {
    if (!raw.zones_list.given) fail(raw.o.at, join(path, "zones"), "zones is missing (cards A2)");
    b.zones = records(RecordKind::Zone, raw.zones, join(path, "zones"));
    if (raw.zones.empty())
      fail(raw.zones_list.at, join(path, "zones"), "a basin of METHOD 2 has at least one zone");
    count(b.fields, raw.o, "NA", b.zones.size(), 0, path, "zones");
  }
  // Unlike the zones, an empty list of reaches is accepted: NR left out becomes 0, and an NR given
  // must then be 0 or less.
  if (kind == RecordKind::Rational) {
    if (!raw.reaches_list.given)
      fail(raw.o.at, join(path, "reaches"), "reaches is missing (cards R2)");
    b.reaches = records(RecordKind::Reach, raw.reaches, join(path, "reaches"));
    count(b.fields, raw.o, "NR", b.reaches.size(), 0, path, "reaches");
  }
  return b;
}

DeckJob ModelBuilder::job(const RawJob& raw, const std::string& path) {
  DeckJob j;
  fill(j.fields, raw.o, path, {"NBASIN"});
  if (!raw.periods_list.given)
    fail(raw.o.at, join(path, "return_periods"), "return_periods is missing (cards J3)");
  j.return_periods = records(RecordKind::ReturnPeriod, raw.periods, join(path, "return_periods"));
  // Only noted here, since NYEAR may stand after the jobs in the document; agree_on_periods
  // compares the lengths once the deck has been read.
  periods_.push_back({j.return_periods.size(), raw.periods_list.at, join(path, "return_periods")});
  const std::int32_t METHOD = j.fields.integer("METHOD");
  // METHOD 3 and 4 must come without a storm, and any other number must have one, so a storm is
  // neither ignored nor silently left out.
  const bool storm_cards = METHOD != 3 && METHOD != 4;
  if (storm_cards && !raw.storm)
    fail(raw.o.at, join(path, "storm"),
         "storm is missing: METHOD " + std::to_string(METHOD) + " takes the storm cards S1 to S4");
  if (!storm_cards && raw.storm)
    fail(raw.storm_key, join(path, "storm"),
         "METHOD " + std::to_string(METHOD) + " has no storm cards");
  if (raw.storm) j.storm = storm(*raw.storm, join(path, "storm"));
  if (!raw.basins_list.given) fail(raw.o.at, join(path, "basins"), "basins is missing");
  if (raw.basins.empty())
    fail(raw.basins_list.at, join(path, "basins"), "a job has at least one basin");
  j.basins.reserve(raw.basins.size());
  for (std::size_t k = 0; k < raw.basins.size(); ++k)
    j.basins.push_back(basin(raw.basins[k], METHOD, item(join(path, "basins"), k)));
  count(j.fields, raw.o, "NBASIN", j.basins.size(), 1, path, "basins");
  return j;
}

void ModelBuilder::add_job(const RawJob& raw, const std::string& path) {
  deck_.jobs.push_back(job(raw, path));
}

// NYEAR, given or that of the first job, is the number of return periods of
// every job.
void ModelBuilder::agree_on_periods(std::int32_t NYEAR, bool nyear_given) const {
  for (const Periods& p : periods_) {
    // Without NYEAR the first job sets the number: with jobs of 3 and 2 return periods NYEAR
    // becomes 3 and the second job is refused. A negative NYEAR that was given does not come this
    // way; it asks for 0 periods.
    if (!nyear_given && NYEAR < 0) NYEAR = static_cast<std::int32_t>(p.size);
    const std::size_t wanted = static_cast<std::size_t>(std::max(NYEAR, 0));
    if (p.size != wanted)
      fail(p.at, p.path,
           std::to_string(p.size) + " return periods, but NYEAR = " + std::to_string(NYEAR) +
               (nyear_given ? "" : " (those of the first job)") + " asks for " +
               std::to_string(wanted) + " in every job");
  }
}

Deck ModelBuilder::finish(const RawDeck& raw) {
  Deck& d = deck_;
  // The jobs were added during the parse, so an error inside a job is reported before a missing or
  // different format.
  const RawValue* format = raw.o.find("format");
  if (!format)
    fail(raw.o.at, "format",
         "format is missing: a deck begins with \"format\": \"" + std::string(kDeckFormat) + "\"");
  if (format->type != JsonType::String || format->text != kDeckFormat)
    fail(format->at, "format",
         "this program reads the format \"" + std::string(kDeckFormat) + "\", not " +
             (format->type == JsonType::String ? "\"" + format->text + "\""
                                               : std::string(type_name(format->type))));
  fill(d.fields, raw.o, "", {"NJOB", "NYEAR"});
  const bool nyear_given = raw.o.find("NYEAR") != nullptr;
  // The -1 stands for an NYEAR left out and tells agree_on_periods to take the first job's number.
  const std::int32_t NYEAR = nyear_given ? d.fields.integer("NYEAR") : -1;
  if (nyear_given)
    if (auto e = within("", kYearsCapacity, NYEAR)) fail(raw.o.find("NYEAR")->at, e->path, e->message);
  if (!raw.jobs_list.given) fail(raw.o.at, "jobs", "jobs is missing");
  if (d.jobs.empty()) fail(raw.jobs_list.at, "jobs", "a deck has at least one job");
  agree_on_periods(NYEAR, nyear_given);
  if (!nyear_given)
    d.fields.set("NYEAR", periods_.empty() ? 0 : static_cast<std::int32_t>(periods_.front().size));
  // NJOB left out becomes the number of jobs; one given as 0 or less agrees with a deck of one
  // job.
  count(d.fields, raw.o, "NJOB", d.jobs.size(), 1, "", "jobs");
  // The deck is moved out of the builder, so finish is the last call made on it.
  return std::move(deck_);
}

}  // namespace df
