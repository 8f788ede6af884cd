// The engine's values the faces ask for, each taken from where the engine
// keeps it: a copy in Python would drift from the program.
#include "engine_rules.h"

#include <cstddef>
#include <iterator>
#include <limits>
#include <string>

#include "arith/real.h"
#include "export/chart_scales.h"
#include "export/printer_paper.h"
#include "run/capacities.h"
#include "session/run_deck.h"

namespace py = pybind11;

namespace {

py::tuple papers() {
  py::tuple out(std::size(df::kPapers));
  for (std::size_t k = 0; k < std::size(df::kPapers); ++k)
    out[k] = std::string(df::kPapers[k].name);
  return out;
}

// The colours of a job's return periods in the charts, "#1f78b5", in turn.
py::tuple series_colours() {
  py::tuple out(df::kMaxYears);
  for (std::size_t k = 0; k < static_cast<std::size_t>(df::kMaxYears); ++k)
    out[k] = df::colour_hex(df::series_colour(k));
  return out;
}

}  // namespace

void bind_engine_rules(py::module_& m) {
  // The name the error reports give a deck that was given none.
  m.attr("deck_name") = df::RunRequest{}.deck_name;
  // The PDF's papers, as --paper takes them, the default first.
  m.attr("papers") = papers();
  // The largest magnitude a real of the deck holds (its single-precision storage).
  m.attr("largest_real") = static_cast<double>(std::numeric_limits<decltype(df::real::v)>::max());
  // The charts' colours of a job's return periods, the first period's first.
  m.attr("series_colours") = series_colours();
}
