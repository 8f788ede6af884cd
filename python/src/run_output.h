// A run's outcome as Python holds it (RunOutput): the run's own result,
// shared, each part turned into a Python object only when it is read: the
// report's bytes (or a view of them), the frames' blocks made from the
// results' rows, the CSV written from the same rows, its pickle.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "session/run_deck.h"

using Output = std::shared_ptr<df::RunResult>;

void bind_run_output(pybind11::module_& m);
