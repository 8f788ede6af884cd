// What the parse of a JSON deck keeps for the model builder: the values
// where they belong (a job's objects, its storm, basins, zones, reaches),
// each with its place in the text, and the error at a place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace df {

struct Span {
  std::size_t begin = 0;  // byte offsets, [begin, end)
  std::size_t end = 0;
};

enum class JsonType { Null, Bool, Integer, Real, String, Object, Array };

// How a value is named in an error: "a string", "an integer".
const char* type_name(JsonType t);


struct RawValue {
  JsonType type = JsonType::Null;
  std::string text;  // a string's value, a number's text as written
  Span at;
  Span key;
};

struct RawObject {
  Span at;
  std::vector<std::pair<std::string, RawValue>> values;
  const RawValue* find(std::string_view name) const {
    for (const auto& [k, v] : values)
      if (k == name) return &v;
    return nullptr;
  }
};

struct RawList {
  bool given = false;
  Span key;
  Span at;
};

struct RawBasin {
  RawObject o;
  RawList zones_list, reaches_list;
  std::vector<RawObject> zones, reaches;
};

struct RawStorm {
  RawObject o;
  RawList ratio_list;
  std::vector<RawValue> ratios;
};

struct RawJob {
  RawObject o;
  RawList periods_list, basins_list;
  std::vector<RawObject> periods;
  std::optional<RawStorm> storm;
  Span storm_key;
  std::vector<RawBasin> basins;
};

// The document: its own values, and the job being read (each job is taken
// into the model as its object ends, and its values let go).
struct RawDeck {
  bool given = false;
  RawObject o;
  RawList jobs_list;
  RawJob job;
};

// An error at its place in the text, with the path of the value.
struct JsonFailure {
  Span at;
  std::string path;
  std::string message;
};

// jobs[0].basins[1] and AREA: jobs[0].basins[1].AREA.
std::string join(const std::string& path, std::string_view name);
// jobs and 0: jobs[0].
std::string item(const std::string& path, std::size_t k);

}  // namespace df
