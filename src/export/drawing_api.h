// The PDF and the charts are drawn by a module of their own,
// designflood-draw.so, that the program loads only when --pdf or --charts is
// given: cairo, fontconfig and their chain of libraries then cost nothing to
// the runs that do not draw.  The module and the program meet in one C
// function that hands out a table of factories; what the factories make are
// the program's own Unit and ResultSink, so that nothing of the module's
// runtime crosses between the two but calls through those interfaces.
#pragma once

#include <cstddef>

#include "export/basin_results.h"
#include "run/results.h"
#include "recio/unit.h"

namespace df {

// The report on line-printer sheets; every record goes on to the report.
class DrawnReport : public Unit {
 public:
  virtual bool ok() const = 0;
  virtual void pass_to(Unit& report) = 0;
  // Ends the last sheet and writes the file; false when it could not be.
  virtual bool finish() = 0;
};

// One chart per basin, written when the basin ends.
class DrawnCharts : public ResultSink {
 public:
  // False once a chart could not be written.
  virtual bool ok() const = 0;
};

}  // namespace df

extern "C" {

// Bumped, with the name of its function, whenever the table changes.
struct df_drawing_api {
  // Each made with new, given to the caller, who deletes it.
  // `paper` names one of kPapers (export/printer_paper.h); empty or unknown,
  // the first of them, fanfold.
  df::DrawnReport* (*pdf_report)(const char* path, const char* paper);
  df::DrawnCharts* (*svg_charts)(const char* dir);
  // The SVG text of one basin's chart, handed to `take` (a run in a library
  // call keeps its charts in memory).
  void (*chart_svg)(const df::BasinResults* results, void* to,
                    void (*take)(void* to, const char* bytes, std::size_t size));
  // Gives back the caches that cairo and fontconfig keep for the process,
  // once every drawing is finished (so that a leak checker sees none).
  void (*release_caches)();
};

// The module's one exported function.
const df_drawing_api* df_drawing_v3();
}

// The name that the program looks the function up by.
#define DF_DRAWING_ENTRY "df_drawing_v3"
