/*
 * Builds the JSON Schema of a deck from the field tables and capacities that the records use, so
 * types, limits and required names follow the card layouts. Each record kind becomes an object
 * schema, to which the storm, basin and job builders add what a record cannot hold: its lists and
 * the effect of METHOD. The pieces are gathered under "definitions" and reach one another by name,
 * so a name given to ref() must match a key set there. Keys are kept in the order they are
 * inserted, so the order of the statements is the order of the text.
 */
#include "deck/deck_schema.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "deck/deck_cards.h"
#include "deck/deck_json.h"
#include "peak/rational_formula.h"
#include "run/capacities.h"
#include "run/method.h"

namespace df {
namespace {

using Json = nlohmann::ordered_json;

// The known values of the fields that choose between a few meanings, which
// an editor offers; the card reads any other value too (METHOD 0 or 7 is
// Nakayasu, KF 4 Rziha, IPLOT 2 no charts), so any value validates, and the
// field's description says what each means.
std::vector<int> codes_of(std::string_view name) {
  if (name == "METHOD") return {kNakayasu, kAreaRouting, kKajiyama, kRational};
  if (name == "KF") return {KF_RZIHA, KF_KIRPICH, KF_SLOPE_POWER};
  if (name == "ISCS" || name == "IPLOT" || name == "IPRINT") return {0, 1};
  return {};
}

// The capacity of a count, where the count has one.
const Capacity* capacity_of(std::string_view name) {
  // Null means that the field's columns alone bound it. The limit of S1_LINES is not among these
  // because it is no record field; storm_schema writes it directly.
  for (const Capacity* c : {&kYearsCapacity, &kRatiosCapacity, &kZonesCapacity, &kReachesCapacity})
    if (c->count == name) return c;
  return nullptr;
}

// The fewest and the most entries of a capacity's list.
std::size_t fewest(const Capacity& c) { return static_cast<std::size_t>(std::max(c.least, 0)); }
std::size_t most(const Capacity& c) { return static_cast<std::size_t>(c.most); }

std::string unit_text(std::string_view unit) {
  if (unit == "km2") return "km²";
  if (unit == "%/h") return "% of the daily rainfall per hour";
  return std::string(unit);
}

std::string where(const ModelField& f) {
  std::string t = "card " + std::string(f.card->id());
  if (f.card->free_list()) return t + ", a free-list item";
  // The last column is included: column 11 with width 5 gives "columns 11-15", and width 1 names a
  // single column.
  t += f.width > 1 ? ", columns " + std::to_string(f.column) + "-" +
                         std::to_string(f.column + f.width - 1)
                   : ", column " + std::to_string(f.column);
  if (f.kind == FieldKind::Real)
    t += f.decimals > 0 ? ", " + std::to_string(f.decimals) + " implied decimals"
                        : ", no implied decimals";
  return t;
}

// The largest magnitude an integer field's columns hold: 99999 in five.
std::int64_t widest(std::size_t width, bool negative) {
  std::int64_t n = 1;
  // A minus sign takes one of the columns, so five columns run from -9999 to 99999, and a single
  // column goes no lower than 0. The width must be at least 1: with 0 and a sign the unsigned
  // bound would wrap round to a huge number.
  for (std::size_t k = 0; k < width - (negative ? 1 : 0); ++k) n *= 10;
  return n - 1;
}

Json field_schema(const ModelField& f) {
  // The meaning and the unit are looked up on the card by item, which for a text is its first
  // word.
  const FieldName& name = f.card->field(f.item);
  std::string d(name.meaning);
  if (!name.unit.empty()) d += ", in " + unit_text(name.unit);
  d += " (" + where(f) + ")";
  if (f.may_be_absent) d += "; absent: the value of the previous job (0 in the first)";
  Json s = Json::object();
  s["description"] = d;
  switch (f.kind) {
    case FieldKind::Text:
      s["type"] = "string";
      s["maxLength"] = f.width;
      break;
    case FieldKind::Real:
      s["type"] = "number";
      // The bounds are those of a float, the type a real is stored in. The columns and decimals
      // appear in the description only.
      s["minimum"] = -std::numeric_limits<float>::max();
      s["maximum"] = std::numeric_limits<float>::max();
      break;
    case FieldKind::Int: {
      s["type"] = "integer";
      if (const auto codes = codes_of(f.name); !codes.empty()) s["examples"] = codes;
      // Width 0 marks a free-list item, which has no columns to limit it, so the whole 32-bit
      // range stands.
      std::int64_t least = f.width ? -widest(f.width, true) : INT32_MIN;
      std::int64_t most = f.width ? widest(f.width, false) : INT32_MAX;
      if (const Capacity* c = capacity_of(f.name)) {
        // The tighter of the two limits wins on each side: a capacity of 0 to 50 on five columns
        // would give 0 to 50, not -9999 to 99999.
        least = std::max<std::int64_t>(least, c->least);
        most = std::min<std::int64_t>(most, c->most);
      }
      s["minimum"] = least;
      s["maximum"] = most;
      break;
    }
  }
  return s;
}

Json list_of(Json items, std::string description, std::size_t least, std::size_t most) {
  Json s = Json::object();
  s["description"] = std::move(description);
  s["type"] = "array";
  // Zero means no limit for both arguments. A `least` of 0 needs no keyword, and a `most` of 0
  // leaves the length open, as for jobs and basins.
  if (least > 0) s["minItems"] = least;
  if (most > 0) s["maxItems"] = most;
  s["items"] = std::move(items);
  return s;
}

// The inner pair makes an object with the single key "$ref".
Json ref(std::string_view name) { return Json{{"$ref", "#/definitions/" + std::string(name)}}; }

// An object of a record's fields; the counts that its lists say may be
// left out, as may the free-list items.
Json record_schema(RecordKind kind, std::string description, const std::vector<std::string_view>& optional = {}) {
  Json s = Json::object();
  s["description"] = std::move(description);
  s["type"] = "object";
  Json properties = Json::object();
  Json required = Json::array();
  for (const ModelField& f : record_fields(kind)) {
    properties[std::string(f.name)] = field_schema(f);
    // Fields in `optional` are still described and checked when present; they are only kept out of
    // "required".
    const bool may = f.may_be_absent ||
                     std::find(optional.begin(), optional.end(), f.name) != optional.end();
    if (!may) required.push_back(std::string(f.name));
  }
  s["properties"] = std::move(properties);
  s["required"] = std::move(required);
  // Unknown keys are refused, so a caller that adds a list or another value must put it in
  // "properties" as well, not just in "required".
  s["additionalProperties"] = false;
  return s;
}

Json storm_schema() {
  // A job of a unit-hydrograph method has a storm: every METHOD but the peak formulas'.
  Json s = record_schema(RecordKind::Storm,
                         "the storm cards S1 to S4 of a job of any METHOD but " +
                             std::to_string(kKajiyama) + " and " + std::to_string(kRational),
                         {"NRATIO"});
  Json item = field_schema(ratio_field());
  // Added to "properties" only, so it may be left out.
  s["properties"]["S1_LINES"] = Json{
      {"description",
       "the deck lines the free list S1 takes: blank lines passed over before its values, or a "
       "value carried to the next line; 1 when absent"},
      {"type", "integer"},
      {"minimum", kFreeListLinesCapacity.least},
      {"maximum", kFreeListLinesCapacity.most}};
  s["properties"]["RATIO"] = list_of(item, "the intensity ratios, NRATIO of them, five to a line "
                                           "(cards S4); NRATIO is their number when it is left out",
                                     fewest(kRatiosCapacity), most(kRatiosCapacity));
  // NRATIO can be left out because the list tells it, so the list itself has to be there.
  s["required"].push_back("RATIO");
  return s;
}

Json basin_schema(RecordKind kind) {
  const std::string cards(record_cards(kind));
  // Both names are passed for every kind; one that the record does not have matches nothing and
  // has no effect.
  Json s = record_schema(kind, "a basin of this METHOD: its cards " + cards, {"NA", "NR"});
  if (kind == RecordKind::AreaRouting) {
    s["properties"]["zones"] = list_of(ref("zone"), "the zone cards A2, NA of them, from the outlet "
                                                    "upstream; NA is their number when it is left out",
                                       fewest(kZonesCapacity), most(kZonesCapacity));
    s["required"].push_back("zones");
  }
  if (kind == RecordKind::Rational) {
    s["properties"]["reaches"] =
        list_of(ref("reach"), "the reach cards R2, NR of them, in order along the channel; NR is "
                              "their number when it is left out",
                fewest(kReachesCapacity), most(kReachesCapacity));
    s["required"].push_back("reaches");
  }
  return s;
}

// The basins and the storm as the job's METHOD has them.
Json method_rule(Json when, const char* basin, bool storm) {
  Json then = Json::object();
  // job_schema leaves the basin items open, and this narrows them to the one kind that fits
  // METHOD.
  then["properties"]["basins"]["items"] = ref(basin);
  // The other branch refuses the key: "not" around "required" fails as soon as a storm is present.
  if (storm) then["required"] = Json::array({"storm"});
  else then["not"] = Json{{"required", Json::array({"storm"})}};
  // "properties" says nothing of an absent key, so without METHOD each of the conditions holds at
  // once. The job's own "required" reports that case.
  return Json{{"if", Json{{"properties", Json{{"METHOD", std::move(when)}}}}}, {"then", then}};
}

Json job_schema() {
  Json s = record_schema(RecordKind::Job, "a job: its return periods, storm and basins", {"NBASIN"});
  Json& p = s["properties"];
  // The properties are built afresh because keys keep their order of insertion: return_periods has
  // to come before the fields that record_schema has already put in.
  Json ordered = Json::object();
  ordered["return_periods"] =
      list_of(ref("return_period"),
              "the return periods (cards J3), NYEAR of them in every job, in the order of the "
              "report's columns",
              fewest(kYearsCapacity), most(kYearsCapacity));
  for (auto it = p.begin(); it != p.end(); ++it) ordered[it.key()] = it.value();
  ordered["storm"] = ref("storm");
  // The empty object accepts anything; the rules in "allOf" decide what a basin is. The 1 and 0
  // mean at least one basin and no upper limit.
  ordered["basins"] = list_of(Json::object(), "the basins of the job, NBASIN of them (at least "
                                              "one); NBASIN is their number when it is left out",
                              1, 0);
  // `p` refers into `s`, whose ordered storage may move when a key is added, so this last use
  // comes before "allOf" goes in.
  p = std::move(ordered);
  // This replaces the list record_schema made, so a new mandatory field of the job has to be added
  // here by hand.
  s["required"] = Json::array({"return_periods", "METHOD", "basins"});
  // For a given METHOD exactly one rule applies: three match a single value, and the last takes
  // whatever they leave. METHOD 7 meets only the last, so it needs a storm and Nakayasu basins.
  s["allOf"] = Json::array(
      {method_rule(Json{{"const", kAreaRouting}}, "area_routing_basin", takes_storm(kAreaRouting)),
       method_rule(Json{{"const", kKajiyama}}, "kajiyama_basin", takes_storm(kKajiyama)),
       method_rule(Json{{"const", kRational}}, "rational_basin", takes_storm(kRational)),
       method_rule(Json{{"not", Json{{"enum", {kAreaRouting, kKajiyama, kRational}}}}},
                   "nakayasu_basin", takes_storm(kNakayasu))});
  return s;
}

}  // namespace

std::string deck_schema() {
  Json s = Json::object();
  // The "if" and "then" of method_rule need draft-07 or later; a validator of an earlier draft
  // passes over them.
  s["$schema"] = "http://json-schema.org/draft-07/schema#";
  s["title"] = "designflood deck";
  s["description"] =
      "The deck of designflood as JSON: every card field by its name in the deck reference, "
      "written to cards by designflood --to-cards and run as a deck named *.json.";
  // Only the properties of this object are used, which is why its description is empty; the root
  // writes its own "required".
  Json top = record_schema(RecordKind::Deck, "", {"NJOB", "NYEAR"});
  // A new object again, so that "format" stands before the counts.
  Json properties = Json::object();
  // Taken from kDeckFormat, so the schema follows the constant when it changes.
  properties["format"] = Json{{"description", "the version of the JSON form of a deck"},
                              {"const", std::string(kDeckFormat)}};
  for (auto it = top["properties"].begin(); it != top["properties"].end(); ++it)
    properties[it.key()] = it.value();
  properties["jobs"] = list_of(ref("job"), "the jobs of the deck, NJOB of them (at least one); "
                                           "NJOB is their number when it is left out",
                               1, 0);
  s["type"] = "object";
  s["properties"] = std::move(properties);
  s["required"] = Json::array({"format", "jobs"});
  s["additionalProperties"] = false;
  // These keys are the names that ref() is given in job_schema, basin_schema and here; renaming
  // one means changing its references too, as nothing checks them while the text is built.
  Json defs = Json::object();
  defs["job"] = job_schema();
  defs["return_period"] = record_schema(RecordKind::ReturnPeriod, "a return period and its design "
                                                                  "daily rainfall (card J3)");
  defs["storm"] = storm_schema();
  defs["nakayasu_basin"] = basin_schema(RecordKind::Nakayasu);
  defs["area_routing_basin"] = basin_schema(RecordKind::AreaRouting);
  defs["kajiyama_basin"] = basin_schema(RecordKind::Kajiyama);
  defs["rational_basin"] = basin_schema(RecordKind::Rational);
  defs["zone"] = record_schema(RecordKind::Zone, "a zone of the basin (card A2)");
  defs["reach"] = record_schema(RecordKind::Reach, "a reach of the main channel (card R2)");
  s["definitions"] = std::move(defs);
  return s.dump(2) + "\n";
}

}  // namespace df
