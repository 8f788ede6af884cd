#include "driver/check_command.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "check/deck_check.h"
#include "check/explain.h"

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

std::string json_diagnostic(const std::string& deck, const JsonDeckInput& json,
                            const Diagnostic& d) {
  const std::string path = path_at(json.written(), d.line, d.first);
  const JsonPlace* at = place_of(json.places(), path);
  JsonDeckError e;
  e.line = at ? at->line : 1;
  e.column = at ? at->column : 1;
  e.last_column = at ? at->last_column : 1;
  e.path = path;
  e.message = d.message;
  std::string text = diagnostic_text(deck, e);
  // A warning or a note keeps its severity.
  const std::size_t error = text.find(": error: ");
  if (error != std::string::npos)
    text.replace(error, 9, std::string(": ") + severity_name(d.severity) + ": ");
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text + "\n";
}

}  // namespace

int run_check(Host host, bool explain) {
  return check_deck(std::move(host), explain ? CheckMode::Explain : CheckMode::Check);
}

int run_json_check(Host host, bool explain, const JsonDeckInput& json) {
  std::FILE* out = host.out;
  std::FILE* err = host.err;
  const std::string name = host.args.empty() ? std::string() : host.args.front();
  auto run = std::make_unique<Run>(std::move(host));
  DeckChecker checker(name);
  if (const int fault = check_cards(*run, run->units.deck(), checker, err,
                                    explain ? CheckMode::Explain : CheckMode::Check))
    return fault;
  const std::string deck = checker.deck_name();
  std::string text;
  if (json.error()) {
    text = diagnostic_text(deck, *json.error()) + "\n";
  } else if (!json.translated()) {
    // The deck never came to be read (it could not be opened): the run's
    // report says why.
    text = "";
  } else {
    for (const Diagnostic& d : checker.diagnostics()) text += json_diagnostic(deck, json, d);
  }
  int failed = 0;
  if (explain && json.translated()) {
    failed = write_explanation(out, checker);
    if (!failed && !text.empty()) text = "\nThe diagnostics at their places in " + deck + ":\n" + text;
  }
  if (!failed && std::fwrite(text.data(), 1, text.size(), out) != text.size()) failed = errno;
  if (!failed && std::fflush(out) != 0) failed = errno;
  if (failed) {
    std::fprintf(err, "designflood: cannot write the %s to standard output: %s\n",
                 explain ? "explanation" : "diagnostics", std::strerror(failed));
    return kRefusedStatus;  // an output that could not be written
  }
  return json.error() ? 1 : checker.status();
}

}  // namespace df
