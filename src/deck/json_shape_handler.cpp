/*
 * Takes the parser's events one by one and sorts the deck's values into the raw structures, with a
 * stack of frames telling where each belongs. A key is checked and kept in the top frame until its
 * value comes; a scalar is then stored under it, while an object or list pushes a frame of its
 * own, taken off again at its end. A list's frame points at the list's owner, an object's frame at
 * the object itself. Each failure is recorded with its place and path and returns false, which
 * stops the parse.
 */
#include "deck/json_shape_handler.h"

#include <algorithm>
#include <array>
#include <span>

#include "deck/deck_json.h"
#include "deck/deck_model.h"
#include "deck/nearest_name.h"
#include "run/capacities.h"

namespace df {
namespace {

std::vector<std::string_view> names_of(RecordKind kind) {
  std::vector<std::string_view> names;
  for (const ModelField& f : record_fields(kind)) names.push_back(f.name);
  return names;
}

// Keeps the first place of a name, since the basin records can share names and a key should stand
// once in the table.
void add_unique(std::vector<std::string_view>& names, std::string_view name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// The values an object of the level takes (its lists and objects apart).
std::vector<std::string_view> value_keys(JsonLevel level) {
  switch (level) {
    case JsonLevel::Top: {
      auto names = names_of(RecordKind::Deck);
      names.insert(names.begin(), "format");
      return names;
    }
    case JsonLevel::Job: return names_of(RecordKind::Job);
    case JsonLevel::Period: return names_of(RecordKind::ReturnPeriod);
    case JsonLevel::Storm: {
      auto names = names_of(RecordKind::Storm);
      // S1_LINES is kept beside the storm's record and not in it, so its key is added by hand.
      names.push_back("S1_LINES");
      return names;
    }
    case JsonLevel::Basin: {
      // A basin takes the keys of all four kinds here, because JSON keys come in any order and
      // METHOD may follow the basins in the text. Whether a key suits the job's METHOD cannot be
      // settled at this point.
      std::vector<std::string_view> names;
      for (RecordKind k : {RecordKind::Nakayasu, RecordKind::AreaRouting, RecordKind::Kajiyama,
                           RecordKind::Rational})
        for (std::string_view n : names_of(k)) add_unique(names, n);
      return names;
    }
    case JsonLevel::Zone: return names_of(RecordKind::Zone);
    case JsonLevel::Reach: return names_of(RecordKind::Reach);
    default: return {};
  }
}

// The lists an object of the level holds, and the level of their entries.
struct ListKey {
  std::string_view name;
  JsonLevel level;
};

// The arrays are static because the span returned only points at them.
std::span<const ListKey> list_keys(JsonLevel level) {
  static constexpr ListKey top[] = {{"jobs", JsonLevel::Jobs}};
  static constexpr ListKey job[] = {{"return_periods", JsonLevel::Periods}, {"basins", JsonLevel::Basins}};
  static constexpr ListKey storm[] = {{"RATIO", JsonLevel::Ratios}};
  static constexpr ListKey basin[] = {{"zones", JsonLevel::Zones}, {"reaches", JsonLevel::Reaches}};
  switch (level) {
    case JsonLevel::Top: return top;
    case JsonLevel::Job: return job;
    case JsonLevel::Storm: return storm;
    case JsonLevel::Basin: return basin;
    default: return {};
  }
}

// Every key an object of the level takes: its values, its lists, a job's
// storm; made once.
const std::vector<std::string_view>& keys_of(JsonLevel level) {
  // The table is indexed by the level's number and sized by Reach, so Reach must stay the last
  // enumerator. The list levels get an empty entry.
  static const auto table = [] {
    std::array<std::vector<std::string_view>, static_cast<std::size_t>(JsonLevel::Reach) + 1> t;
    for (std::size_t k = 0; k < t.size(); ++k) {
      const auto level = static_cast<JsonLevel>(k);
      t[k] = value_keys(level);
      for (const ListKey& l : list_keys(level)) t[k].push_back(l.name);
      if (level == JsonLevel::Job) t[k].push_back("storm");
    }
    return t;
  }();
  return table[static_cast<std::size_t>(level)];
}

// The capacity of a list: more entries are refused as they come.
const Capacity* capacity(JsonLevel list) {
  switch (list) {
    case JsonLevel::Periods: return &kYearsCapacity;
    case JsonLevel::Ratios: return &kRatiosCapacity;
    case JsonLevel::Zones: return &kZonesCapacity;
    case JsonLevel::Reaches: return &kReachesCapacity;
    default: return nullptr;
  }
}

std::string beyond(const Capacity& c) {
  return "more than the " + std::to_string(c.most) + " " + std::string(c.what) + " (" +
         std::string(c.count) + ") that the program takes";
}

// The target is untyped, so each cast must match what was pushed for that level. Period, Zone and
// Reach frames point straight at a RawObject. A list's frame must not come here, since its target
// is the owner.
RawObject& object_of(const JsonFrame& f) {
  switch (f.level) {
    case JsonLevel::Top: return static_cast<RawDeck*>(f.target)->o;
    case JsonLevel::Job: return static_cast<RawJob*>(f.target)->o;
    case JsonLevel::Storm: return static_cast<RawStorm*>(f.target)->o;
    case JsonLevel::Basin: return static_cast<RawBasin*>(f.target)->o;
    default: return *static_cast<RawObject*>(f.target);
  }
}

}  // namespace

bool ShapeHandler::key(string_t& k) {
  JsonFrame& f = frames_.back();
  const Span at = string_span();
  const std::vector<std::string_view>& known = keys_of(f.level);
  const auto name = std::find(known.begin(), known.end(), k);
  if (name == known.end()) {
    std::string m = "unknown key \"" + k + "\"";
    const std::string_view near = nearest_name(k, known);
    if (!near.empty()) m += "; did you mean \"" + std::string(near) + "\"?";
    return fail(at, f.path.empty() ? k : join(f.path, k), m);
  }
  // A repeated key is refused because RawObject::find would return the first value and the second
  // would go unnoticed.
  if (std::find(f.seen.begin(), f.seen.end(), *name) != f.seen.end())
    return fail(at, join(f.path, k), k + " is given twice");
  // The table's own view is kept, not one of `k`, whose text belongs to the parser and changes
  // with later tokens.
  f.seen.push_back(*name);
  f.key = k;
  f.key_at = at;
  return true;
}

bool ShapeHandler::scalar(JsonType type, std::string value, Span at) {
  if (frames_.empty())
    return fail(at, "", std::string("a deck is a JSON object {\"format\": \"") +
                            std::string(kDeckFormat) + "\", ...}, not " + type_name(type));
  JsonFrame& f = frames_.back();
  if (f.level == JsonLevel::Ratios) {
    // The count is still the index of the new entry: with room for N ratios, entries 0 to N-1 pass
    // and the next is refused as [N].
    if (const Capacity* cap = capacity(f.level); cap && f.count == static_cast<std::size_t>(cap->most))
      return fail(at, item(f.path, f.count), beyond(*cap));
    auto& ratios = static_cast<RawStorm*>(f.target)->ratios;
    // A ratio is stored whatever scalar it is, with its type beside it; its key span stays empty
    // because a list's entry has no key.
    ratios.push_back(RawValue{type, std::move(value), at, {}});
    ++f.count;
    return true;
  }
  // The parser gives a key before each value of an object, so an empty key means that this frame
  // is a list of objects.
  if (f.key.empty()) return fail(at, item(f.path, f.count), "an object {...} belongs here, not " +
                                                                 std::string(type_name(type)));
  for (const ListKey& l : list_keys(f.level))
    if (l.name == f.key)
      return fail(at, join(f.path, f.key), f.key + " is a list [...], not " + type_name(type));
  if (f.key == "storm")
    return fail(at, join(f.path, f.key), "storm is an object {...}, not " + std::string(type_name(type)));
  object_of(f).values.emplace_back(f.key, RawValue{type, std::move(value), at, f.key_at});
  f.key.clear();
  return true;
}

bool ShapeHandler::entry_of_list(JsonFrame& list, JsonType type, Span at) {
  const std::string path = item(list.path, list.count);
  // No object or list passes as a ratio, so the switch below never sees the Ratios level.
  if (type != JsonType::Object || list.level == JsonLevel::Ratios)
    return fail(at, path, list.level == JsonLevel::Ratios
                              ? std::string("a ratio is a number, not ") + type_name(type)
                              : std::string("an object {...} belongs here, not ") + type_name(type));
  if (const Capacity* cap = capacity(list.level);
      cap && list.count == static_cast<std::size_t>(cap->most))
    return fail(at, path, beyond(*cap));
  // The count is raised before the push, which may move the frames and leave `list` dangling.
  ++list.count;
  switch (list.level) {
    case JsonLevel::Jobs: {
      // One job slot serves the whole deck; pop() empties it before the next job begins.
      RawDeck* deck = static_cast<RawDeck*>(list.target);
      deck->job.o.at = at;
      push(JsonLevel::Job, path, &deck->job);
      return true;
    }
    case JsonLevel::Periods: {
      // Growing the vector can move its entries, yet the pointer pushed holds: the frame of an
      // entry is gone before its next sibling is added. Basins, zones and reaches rely on the same
      // nesting.
      auto& periods = static_cast<RawJob*>(list.target)->periods;
      periods.emplace_back().at = at;
      push(JsonLevel::Period, path, &periods.back());
      return true;
    }
    case JsonLevel::Basins: {
      auto& basins = static_cast<RawJob*>(list.target)->basins;
      basins.emplace_back().o.at = at;
      push(JsonLevel::Basin, path, &basins.back());
      return true;
    }
    case JsonLevel::Zones:
    case JsonLevel::Reaches: {
      RawBasin* b = static_cast<RawBasin*>(list.target);
      auto& entries = list.level == JsonLevel::Zones ? b->zones : b->reaches;
      entries.emplace_back().at = at;
      push(list.level == JsonLevel::Zones ? JsonLevel::Zone : JsonLevel::Reach, path, &entries.back());
      return true;
    }
    default: return fail(at, path, "nothing belongs here");
  }
}

bool ShapeHandler::container(JsonType type, Span at) {
  if (frames_.empty()) {
    // A list as the whole document goes to scalar(), which gives the error for a root that is not
    // an object.
    if (type != JsonType::Object) return scalar(type, "", at);
    deck_.given = true;
    deck_.o.at = at;
    push(JsonLevel::Top, "", &deck_);
    return true;
  }
  JsonFrame& f = frames_.back();
  const bool is_list = f.level == JsonLevel::Jobs || f.level == JsonLevel::Periods ||
                       f.level == JsonLevel::Basins || f.level == JsonLevel::Zones ||
                       f.level == JsonLevel::Reaches || f.level == JsonLevel::Ratios;
  if (is_list) return entry_of_list(f, type, at);
  if (f.key.empty()) return fail(at, f.path, "a key belongs here");
  const std::string path = join(f.path, f.key);
  // Path and key are copied because the key is cleared here and the pushes below can move the
  // frame that `f` refers to.
  const std::string key = f.key;
  f.key.clear();
  if (key == "storm" && f.level == JsonLevel::Job) {
    if (type != JsonType::Object) return fail(at, path, "storm is an object {...}, not a list");
    RawJob* job = static_cast<RawJob*>(f.target);
    job->storm.emplace().o.at = at;
    job->storm_key = f.key_at;
    push(JsonLevel::Storm, path, &*job->storm);
    return true;
  }
  for (const ListKey& l : list_keys(f.level)) {
    if (l.name != key) continue;
    if (type != JsonType::Array) return fail(at, path, key + " is a list [...], not an object");
    // The list is marked as given even when it turns out empty, so an empty list can be told from
    // an absent one.
    RawList* list = nullptr;
    void* owner = f.target;
    switch (l.level) {
      case JsonLevel::Jobs: list = &static_cast<RawDeck*>(owner)->jobs_list; break;
      case JsonLevel::Periods: list = &static_cast<RawJob*>(owner)->periods_list; break;
      case JsonLevel::Basins: list = &static_cast<RawJob*>(owner)->basins_list; break;
      case JsonLevel::Ratios: list = &static_cast<RawStorm*>(owner)->ratio_list; break;
      case JsonLevel::Zones: list = &static_cast<RawBasin*>(owner)->zones_list; break;
      default: list = &static_cast<RawBasin*>(owner)->reaches_list; break;
    }
    *list = RawList{true, f.key_at, at};
    // The owner is pushed, not the RawList, because entry_of_list appends to the owner's vectors.
    push(l.level, path, owner);
    return true;
  }
  // Left for a plain field given an object or a list, such as a number's key followed by [1].
  return fail(at, path, key + " is a value, not " + std::string(type_name(type)));
}

bool ShapeHandler::start_object(std::size_t) {
  // The brace has just been read, so it is the last character consumed: a brace opening the text
  // gives [0, 1).
  return container(JsonType::Object, {consumed_ - 1, consumed_});
}

bool ShapeHandler::start_array(std::size_t) {
  return container(JsonType::Array, {consumed_ - 1, consumed_});
}

// A job whose object ends goes to the model at once, and its values with it.
bool ShapeHandler::pop() {
  // The job is handed on while its frame still holds the path. Resetting the slot then frees its
  // values, so memory holds one raw job at a time; the frames that remain point at the deck, not
  // into the job.
  if (frames_.back().level == JsonLevel::Job) {
    job_read_(deck_.job, frames_.back().path);
    deck_.job = RawJob{};
  }
  frames_.pop_back();
  return true;
}

}  // namespace df
