// The engine's values the faces ask for, each taken from where the engine
// keeps it: a copy in Python would drift from the program.
#include "engine_rules.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "export/chart_scales.h"
#include "export/printer_paper.h"
#include "run/capacities.h"
#include "session/run_deck.h"

namespace py = pybind11;

namespace {

// Each count of the deck by its name on its card, with the most it may be.
py::dict capacities() {
  py::dict out;
  for (const df::Capacity* c : {&df::kYearsCapacity, &df::kRatiosCapacity, &df::kRainStepsCapacity,
                                &df::kZonesCapacity, &df::kReachesCapacity,
                                &df::kFreeListLinesCapacity})
    out[py::str(std::string(c->count))] = c->most;
  return out;
}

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
  // NYEAR, NRATIO, NRAIN, NA, NR, S1_LINES -> the most a deck may hold.
  m.attr("capacities") = capacities();
  // The charts' colours of a job's return periods, the first period's first.
  m.attr("series_colours") = series_colours();
}
