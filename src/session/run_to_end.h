// The end of every run, however it is started (the command line, a library
// call, a thread of many): the jobs walked, the report written out, an error
// caught and reported, the units closed, the exit status returned.  Nothing
// here exits the process, handles a signal or keeps state between runs.
#pragma once

#include "run/run.h"
#include "run/run_companion.h"

namespace df {

// Runs the deck of `run` through the job loop to its end.  An error is written to the run's
// standard error and the units are closed, so that the report keeps every
// record written before it; `failure`, when given, receives the error.
// Returns the exit status (the companion's, when there is one).
int run_to_end(Run& run, RunCompanion* companion = nullptr, RunError* failure = nullptr);

}  // namespace df
