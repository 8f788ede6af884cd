/*
 * Makes the wording and the paths by which an error names a JSON value, each path built one step
 * at a time from its parent's.
 */
#include "deck/json_raw.h"

namespace df {

const char* type_name(JsonType t) {
  switch (t) {
    case JsonType::Null: return "null";
    case JsonType::Bool: return "true or false";
    case JsonType::Integer: return "an integer";
    case JsonType::Real: return "a number with a fraction or an exponent";
    case JsonType::String: return "a string";
    case JsonType::Object: return "an object";
    case JsonType::Array: return "a list";
  }
  return "";
}

std::string join(const std::string& path, std::string_view name) {
  // An empty path is the top level, where the name stands without a leading dot.
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string item(const std::string& path, std::size_t k) {
  return path + "[" + std::to_string(k) + "]";
}

}  // namespace df
