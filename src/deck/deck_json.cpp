#include "deck/deck_json.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "deck/json_deck_reader.h"
#include "recio/shortest_text.h"
#include "recio/utf8.h"

namespace df {
namespace {

using Json = nlohmann::ordered_json;

// The value as JSON: a real by the shortest text that reads back to it, so
// that 0.65 stays 0.65 and not the double nearest to the single value.
Json value_json(const FieldValue& v) {
  if (std::holds_alternative<std::int32_t>(v)) return std::get<std::int32_t>(v);
  if (std::holds_alternative<float>(v))
    return std::strtod(shortest_text(std::get<float>(v)).c_str(), nullptr);
  return std::get<std::string>(v);
}

void put_fields(Json& j, const Record& r, std::string_view before = {},
                const Json* list = nullptr, std::string_view list_key = {}) {
  const auto fields = r.fields();
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (list && fields[k].card->id() == before) {
      j[std::string(list_key)] = *list;
      list = nullptr;
    }
    if (!std::holds_alternative<std::monostate>(r.at(k)))
      j[std::string(fields[k].name)] = value_json(r.at(k));
  }
  if (list) j[std::string(list_key)] = *list;
}

Json records_json(const std::vector<Record>& records) {
  Json a = Json::array();
  for (const Record& r : records) {
    Json o = Json::object();
    put_fields(o, r);
    a.push_back(std::move(o));
  }
  return a;
}

Json storm_json(const DeckStorm& s) {
  Json o = Json::object();
  const auto fields = s.fields.fields();
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (fields[k].name == "IDUR" && s.S1_LINES != 1) o["S1_LINES"] = s.S1_LINES;
    if (!std::holds_alternative<std::monostate>(s.fields.at(k)))
      o[std::string(fields[k].name)] = value_json(s.fields.at(k));
  }
  Json ratios = Json::array();
  for (float r : s.RATIO) ratios.push_back(value_json(r));
  o["RATIO"] = std::move(ratios);
  return o;
}

// The basin's fields in deck order: the zones or reaches after the card
// that counts them, before the option card.
Json basin_json(const DeckBasin& b) {
  Json o = Json::object();
  if (b.fields.kind() == RecordKind::AreaRouting) {
    const Json zones = records_json(b.zones);
    put_fields(o, b.fields, "P1", &zones, "zones");
  } else if (b.fields.kind() == RecordKind::Rational) {
    const Json reaches = records_json(b.reaches);
    put_fields(o, b.fields, "", &reaches, "reaches");
  } else {
    put_fields(o, b.fields);
  }
  return o;
}

// A card takes any bytes; a title typed in another encoding, or in an
// overlong form, has no JSON form.
void refuse_non_utf8(const Deck& deck) {
  for (std::size_t j = 0; j < deck.jobs.size(); ++j)
    for (std::size_t b = 0; b < deck.jobs[j].basins.size(); ++b)
      if (!is_utf8(deck.jobs[j].basins[b].fields.text("TITLE")))
        throw DeckError{"jobs[" + std::to_string(j) + "].basins[" + std::to_string(b) + "].TITLE",
                        "the title holds bytes that are not UTF-8 text, which JSON cannot hold; "
                        "type it in UTF-8 (or ASCII, as the report prints it)"};
}

Json job_json(const DeckJob& job) {
  Json o = Json::object();
  o["return_periods"] = records_json(job.return_periods);
  put_fields(o, job.fields);
  if (job.storm) o["storm"] = storm_json(*job.storm);
  Json basins = Json::array();
  for (const DeckBasin& b : job.basins) basins.push_back(basin_json(b));
  o["basins"] = std::move(basins);
  return o;
}

bool flat(const Json& j) {
  if (!j.is_structured()) return true;
  for (const auto& v : j) if (v.is_structured()) return false;
  return true;
}

// Two-space indents, and an object or list of values alone on one line, so
// that a return period, a zone or the ratios read as the card they are.
void emit(const Json& j, int indent, std::string& out) {
  if (!j.is_structured()) {
    out += j.dump();
    return;
  }
  const bool object = j.is_object();
  const char* open = object ? "{" : "[";
  const char* close = object ? "}" : "]";
  if (j.empty()) {
    out += open;
    out += close;
    return;
  }
  const bool one_line = flat(j);
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  out += open;
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    out += first ? "" : ",";
    if (one_line) out += first ? "" : " ";
    else out += "\n" + pad;
    first = false;
    if (object) out += Json(it.key()).dump() + ": ";
    emit(*it, indent + 2, out);
  }
  if (!one_line) out += "\n" + std::string(static_cast<std::size_t>(indent), ' ');
  out += close;
}

}  // namespace

std::string diagnostic_text(std::string_view file, const JsonDeckError& e) {
  std::string t(file);
  t += ':' + std::to_string(e.line) + ':' + std::to_string(e.column);
  if (e.last_column > e.column) t += '-' + std::to_string(e.last_column);
  t += ": error: ";
  if (!e.path.empty()) t += e.path + ": ";
  t += e.message;
  return t;
}

std::string to_json(const Deck& deck) {
  if (auto e = deck_disagreement(deck)) throw *e;
  refuse_non_utf8(deck);
  Json o = Json::object();
  o["format"] = std::string(kDeckFormat);
  put_fields(o, deck.fields);
  Json jobs = Json::array();
  for (const DeckJob& job : deck.jobs) jobs.push_back(job_json(job));
  o["jobs"] = std::move(jobs);
  std::string out;
  emit(o, 0, out);
  return out + "\n";
}

Deck from_json(std::string_view text) { return read_json_deck(text, nullptr); }

Deck from_json(std::string_view text, std::vector<JsonPlace>& places) {
  return read_json_deck(text, &places);
}

}  // namespace df
