// --check and --explain: the deck walked by the job loop with the checker's
// steps in place of the run's.
#pragma once

#include "deck/json_deck_input.h"
#include "units/units.h"

namespace df {

// host.args holds the deck's name alone.  Returns the check's exit status.
int run_check(Host host, bool explain);

// The check of a JSON deck: `json` is attached to `host`.  The cards made
// from the JSON are checked, and every diagnostic is told at the line and
// column of the JSON value it is about, under that value's path:
//   deck.json:12:7: warning: jobs[0].basins[1].DT: ...
// A document that is not a deck is one error at its place (and the run's
// report on standard error), status 1.  --explain shows the cards made from
// the JSON, then the diagnostics at their JSON places.
int run_json_check(Host host, bool explain, const JsonDeckInput& json);

}  // namespace df
