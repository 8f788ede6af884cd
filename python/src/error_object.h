// The structured error of a run as Python's DeckError and RunError take it.
#pragma once

#include <pybind11/pybind11.h>

#include "errors/error.h"

// The parts of a RunError, a dict with the names the Python errors take.
pybind11::dict error_object(const df::RunError& error);
