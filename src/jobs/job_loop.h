// The main routine: the job-level cards, the job and basin loops, and the
// hand-over of every basin to the routine of the job's method.
#pragma once

#include "run/run.h"

namespace df {

// Reads the whole deck and writes the whole report of one run.  A deck check
// runs the same, with the report and the screen going nowhere and a watch on
// the reader and the routines (Run::trace).
void run_jobs(Run& run);

}  // namespace df
