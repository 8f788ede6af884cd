#include "driver/check_command.h"

#include <algorithm>
#include <string>
#include <vector>

#include "check/deck_check.h"

namespace df {
namespace {

// The path of the value that the cards hold at a line and column: the
// field whose columns hold the column, else the record the line is of.
std::string path_at(const std::vector<WrittenField>& written, long line, std::size_t column) {
  std::string record;
  for (const WrittenField& w : written) {
    if (w.line != line) continue;
    if (w.first == 0) record = w.path;
    else if (column >= w.first && column <= w.last) return w.path;
  }
  return record;
}

// The JSON place of a path, or of the nearest value that holds it.
const JsonPlace* place_of(const std::vector<JsonPlace>& places, std::string path) {
  while (true) {
    for (const JsonPlace& p : places)
      if (p.path == path) return &p;
    const std::size_t cut = path.find_last_of(".[");
    if (cut == std::string::npos || cut == 0) return nullptr;
    path.erase(cut);
  }
}

Diagnostic at(long line, std::size_t column, std::size_t last, Severity severity,
              const std::string& path, const std::string& message) {
  return Diagnostic{line, column, std::max(last, column), severity,
                    path.empty() ? message : path + ": " + message};
}

// A diagnostic of the cards at the JSON place of the value it is about; a
// document that is not a deck has its one error at its own place.
Diagnostic json_place(const JsonDeckInput& json, const Diagnostic& d) {
  if (const auto& e = json.error())
    return at(e->line, e->column, e->last_column, Severity::Error, e->path, e->message);
  const std::string path = path_at(json.written(), d.line, d.first);
  const JsonPlace* p = place_of(json.places(), path);
  return p ? at(p->line, p->column, p->last_column, d.severity, path, d.message)
           : at(1, 1, 1, d.severity, path, d.message);
}

}  // namespace

int run_check(Host host, bool explain) {
  return check_deck(std::move(host), explain ? CheckMode::Explain : CheckMode::Check);
}

int run_json_check(Host host, bool explain, const JsonDeckInput& json) {
  return check_deck(std::move(host), explain ? CheckMode::Explain : CheckMode::Check,
                    [&json](const Diagnostic& d) { return json_place(json, d); });
}

}  // namespace df
