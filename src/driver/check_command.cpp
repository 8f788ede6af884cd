#include "driver/check_command.h"

#include <algorithm>
#include <string>

#include "check/deck_check.h"

namespace df {
namespace {

Diagnostic at(long line, std::size_t column, std::size_t last, Severity severity,
              const std::string& path, const std::string& message) {
  Diagnostic d;
  d.line = line;
  d.first = column;
  d.last = std::max(last, column);
  d.severity = severity;
  d.message = path.empty() ? message : path + ": " + message;
  return d;
}

// A diagnostic of the cards at the JSON place of the value it is about; a
// document that is not a deck has its one error at its own place.
Diagnostic json_place(const JsonDeckInput& json, const Diagnostic& d) {
  if (const auto& e = json.error())
    return at(e->line, e->column, e->last_column, Severity::Error, e->path, e->message);
  const JsonDeckInput::Placed p = json.placed(d.line, d.first);
  return p.found ? at(p.line, p.column, p.last_column, d.severity, p.path, d.message)
                 : at(1, 1, 1, d.severity, p.path, d.message);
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
