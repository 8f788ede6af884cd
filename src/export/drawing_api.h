// The PDF and the charts are drawn by a module of their own,
// designflood-draw.so, that the program loads only when --pdf or --charts is
// given: cairo, fontconfig and their chain of libraries then cost nothing to
// the runs that do not draw.  The module and the program meet in one C
// function that hands out a table of factories; what the factories make are
// the program's own Unit and ResultSink, so that nothing of the module's
// runtime crosses between the two but calls through those interfaces.
//
// The module draws and the program writes: every byte of a PDF and every
// chart goes out through the program's ByteOutput and ChartOutput, which
// check each write and name the file only once it is whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "export/basin_results.h"
#include "run/results.h"
#include "recio/unit.h"

namespace df {

// Where the bytes of a drawing go, in order.
class ByteOutput {
 public:
  // False once a write has failed; the drawing then stops writing.
  virtual bool write(const char* bytes, std::size_t size) = 0;

 protected:
  ~ByteOutput() = default;
};

// Where each chart goes once it is drawn whole.
class ChartOutput {
 public:
  virtual void chart(std::int32_t job, std::int32_t basin, std::string_view svg) = 0;

 protected:
  ~ChartOutput() = default;
};

// The report on line-printer sheets; every record goes on to the report.
class DrawnReport : public Unit {
 public:
  virtual bool ok() const = 0;
  virtual void pass_to(Unit& report) = 0;
  // Ends the last sheet and writes out the rest; false when it could not
  // be drawn or written whole.
  virtual bool finish() = 0;
};

// One chart per basin, handed on when the basin ends.
class DrawnCharts : public ResultSink {};

}  // namespace df

extern "C" {

// Bumped, with the name of its function, whenever the table changes.
struct df_drawing_api {
  // Each made with new, given to the caller, who deletes it.
  // `paper` names one of kPapers (export/printer_paper.h); empty or unknown,
  // the first of them, fanfold.
  df::DrawnReport* (*pdf_report)(df::ByteOutput* out, const char* paper);
  df::DrawnCharts* (*svg_charts)(df::ChartOutput* out);
  // The SVG text of one basin's chart, handed to `take` (a run in a library
  // call keeps its charts in memory).
  void (*chart_svg)(const df::BasinResults* results, void* to,
                    void (*take)(void* to, const char* bytes, std::size_t size));
  // Gives back the caches that cairo and fontconfig keep for the process,
  // once every drawing is finished (so that a leak checker sees none).
  void (*release_caches)();
};

// The module's one exported function.
const df_drawing_api* df_drawing_v4();
}

// The name that the program looks the function up by.
#define DF_DRAWING_ENTRY "df_drawing_v4"
