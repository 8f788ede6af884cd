// The main routine: the job-level cards, the job and basin loops, and the
// hand-over of every basin to the routine of the job's method.
#pragma once

#include "jobs/job_steps.h"
#include "recio/deck_card.h"
#include "run/run.h"

namespace df {

// Reads the whole deck and writes the whole report of one run.  A deck check
// runs the same, with the report and the screen going nowhere and a watch on
// the reader and the routines (Run::trace).
void run_jobs(Run& run);

// The same walk over the deck, with `steps` doing what a run does between
// the job-level cards (the deck model's reader reads the cards alone).
void run_jobs(Run& run, JobSteps& steps);

// The job-level cards, which the loop reads itself.
extern const DeckCard kJ1;  // NJOB
extern const DeckCard kJ2;  // NYEAR
extern const DeckCard kJ3;  // IYEAR, RAIN: one a return period
extern const DeckCard kJ4;  // NBASIN, METHOD
extern const DeckCard kJ5;  // TITLE

}  // namespace df
