// The end of every run, however it is started (the command line, a library
// call, a thread of many): the jobs walked, the report written out, an error
// caught and reported, the units closed, the exit status returned.  Nothing
// here exits the process, handles a signal or keeps state between runs.
#pragma once

#include "run/run.h"

namespace df {

// Work done beside the report: set up on the fresh run before its first
// card is read, and finished after the run has ended, normally or not, with
// the run's exit status (which it may replace by its own when its own
// output failed).  An error raised while it is set up (a refused export)
// ends the run like any other, before a card is read.
class RunCompanion {
 public:
  virtual ~RunCompanion() = default;
  virtual void begin(Run& run) = 0;
  virtual int end(int status) = 0;
};

// Runs the deck of `run` through the job loop to its end.  An error is written to the run's
// standard error and the units are closed, so that the report keeps every
// record written before it; `failure`, when given, receives the error.
// Returns the exit status (the companion's, when there is one).
int run_to_end(Run& run, RunCompanion* companion = nullptr, RunError* failure = nullptr);

}  // namespace df
