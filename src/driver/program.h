// The program: one run of a deck, from its first card to its exit status.
#pragma once

#include "run/run.h"

namespace df {

// The program: runs the deck named by the host's arguments (or by prompts),
// writes the report, and returns the exit status.  Errors are caught here,
// reported on the host's standard error, and turned into the status.
int run_program(Host host);

// Work done beside the report when the program is started with options: set
// up on the fresh run before its first card is read, and finished after the
// run has ended, normally or not, with the run's exit status (which it may
// replace by its own when its own output failed).  An error raised while it
// is set up (a refused export) ends the run like any other, before a card
// is read.
class RunCompanion {
 public:
  virtual ~RunCompanion() = default;
  virtual void begin(Run& run) = 0;
  virtual int end(int status) = 0;
};

// The same run, with a companion beside it.
int run_program(Host host, RunCompanion& companion);

}  // namespace df
