// The structured error of a run as Python's DeckError and RunError take it.
#pragma once

#include <pybind11/pybind11.h>

#include "errors/error.h"

// A text of the run as Python shows it: UTF-8 as it is, any other byte
// escaped (\xe9), so that no deck's bytes make a text Python cannot take.
pybind11::object shown(const std::string& text);

// The parts of a RunError, a dict with the names the Python errors take.
pybind11::dict error_object(const df::RunError& error);
