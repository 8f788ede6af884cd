// The program: one run of a deck, from its first card to its exit status.
#pragma once

#include "run/run.h"
#include "session/run_to_end.h"

namespace df {

// The program: runs the deck named by the host's arguments (or by prompts),
// writes the report, and returns the exit status.  Errors are caught, reported
// on the host's standard error, and turned into the status (run_to_end, the
// same end as a run in a library call).
int run_program(Host host);

// The same run, with a companion beside it (the exports).
int run_program(Host host, RunCompanion& companion);

}  // namespace df
