/*
 * Turns the parsed options into one action and its exit status. The tests run in a fixed order and
 * the first that applies returns: a wrong command line, help, version, a conversion, a check, a
 * plain run, a run with exports. The host is moved into the call that does the work, so whatever
 * needs it comes before.
 */
#include "driver/command.h"

#include <string>

#include "deck/json_deck_input.h"
#include "errors/escaped.h"
#include "driver/check_command.h"
#include "driver/deck_commands.h"
#include "driver/options.h"
#include "driver/program.h"
#include "export/drawing.h"
#include "export/drawing_loader.h"
#include "export/exports.h"
#include "units/output_files.h"

namespace df {
namespace {

// A wrong command line or an export that could not be written: the status
// of a refused output.
constexpr int kExportFailure = kRefusedStatus;

}  // namespace

int run_command(Host host) {
  const Options o = parse_options(host.args);
  if (!o.error.empty()) {
    std::fprintf(host.err, "designflood: %s\nTry 'designflood --help' for more information.\n",
                 escaped(o.error).c_str());
    return kExportFailure;
  }
  if (o.help) {
    std::fputs(usage_text().c_str(), host.out);
    if (!kDrawingBuilt) std::fputs(kNoDrawingNote, host.out);
    return 0;
  }
  if (o.version) {
    std::fputs(version_text(), host.out);
    return 0;
  }
  // Told after help and version have returned, so those two print no warnings.
  for (const std::string& warning : o.warnings)
    std::fprintf(host.err, "designflood: warning: %s\n", escaped(warning).c_str());
  // From here on the arguments are file names alone, as the callees expect.
  host.args = o.files;
  // The conversions attach a JsonDeckInput of their own, so they leave before the one below is
  // made.
  if (o.to_json) return run_to_json(std::move(host));
  if (o.to_cards) return run_to_cards(std::move(host));
  // A deck named *.json is read as its cards, wherever it is read.
  JsonDeckInput json(false, o.check || o.explain);
  json.attach(host);
  if ((o.check || o.explain) && !o.files.empty() && is_json_deck_name(o.files.front()))
    return run_json_check(std::move(host), o.explain, json);
  if (o.check || o.explain) return run_check(std::move(host), o.explain);
  if (!o.exports()) return run_program(std::move(host));
  const df_drawing_api* drawing = nullptr;
  // Only the PDF and the charts need the drawing; with --csv alone the pointer stays null. A
  // failure here returns before the deck is run.
  if (!o.pdf.empty() || !o.charts.empty()) {
    if (!kDrawingBuilt) {
      std::fputs(kNoDrawingMessage, host.err);
      return kExportFailure;
    }
    std::string why;
    drawing = load_drawing(why);
    if (!drawing) {
      std::fprintf(host.err, "%s (%s)\n", kNoDrawingLead, why.c_str());
      return kExportFailure;
    }
  }
  Exports exports(ExportRequest{o.csv, o.pdf, o.paper, o.charts}, drawing, host.err);
  return run_program(std::move(host), exports);
}

}  // namespace df
