// The engine's own values that the Python package and the workbench ask for
// instead of writing them again: the name a deck without one is given, the
// PDF's papers, the largest real, the charts' colours.
#pragma once

#include <pybind11/pybind11.h>

// deck_name, papers, largest_real, series_colours.
void bind_engine_rules(pybind11::module_& m);
