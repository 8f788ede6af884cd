// A run as a library call: a deck's card text in, the report, the screen,
// the exit status, the error and the exports out, all in memory.  Nothing
// is read from or written to the file system (but the report, when asked
// for, once the run is over), no signal is handled, nothing outlives the
// call; runs in different threads are independent of each other, each with
// its own Run and its own floating-point flags.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "export/drawing_api.h"
#include "export/printer_paper.h"
#include "export/result_table.h"
#include "session/run_to_end.h"
#include "units/deck_file.h"

namespace df {

struct RunRequest {
  std::string cards;                   // the deck, lines ended by LF or CR LF
  std::string deck_name{kUnnamedDeck};  // the name the error reports give the deck
  std::string report_path;             // the report is also written here, when given
  bool csv = false;                    // the CSV of every result
  bool results = false;                // every result as typed columns
  bool pdf = false;                    // the report as a PDF, on `paper`
  std::string paper{kPapers[0].name};  // the default paper
  bool charts = false;                 // an SVG chart per basin
  bool chart_frames = false;           // the frame of each chart, drawn or not (chart_frames.h)
  // The drawing module, for the PDF and the charts (export/drawing_loader.h).
  const df_drawing_api* drawing = nullptr;
  // The caller's request to stop the run before its end (null: never
  // stopped).  It is read before each record of the report; a stopped run
  // ends there with F6905 and status 130, the report keeping its whole
  // records.
  const std::atomic<bool>* stop = nullptr;
};

struct RunResult {
  int status = 0;
  std::string report;  // the bytes a report file gets (CR LF line ends)
  std::string screen;  // the bytes of the standard output
  std::string err;     // the bytes of the standard error
  std::optional<RunError> error;  // the error that ended the run, if any
  std::string csv;                // the CSV file's bytes, when asked for
  ResultTable results;            // the results' columns, when asked for
  std::optional<std::string> pdf; // the PDF file's bytes, when asked for
  std::vector<std::pair<std::string, std::string>> charts;  // file name, SVG text
  std::string chart_frames;  // JSON, when asked for (session/chart_frames.h)
};

// A deck held in memory, read as a deck file is read; `cards` must outlive
// the deck.
DeckFile memory_deck(const std::string& cards, const std::string& name);

RunResult run_deck(const RunRequest& request);

}  // namespace df
