// A deck of cards read into the model: the job loop walks the deck with
// steps that call the routines' own card readers and compute nothing, and
// the reader's watch hands every field to the model under its card's name.
// A card that does not read ends the walk with the run's own report (the
// RunError a run of the deck gives at that card); a deck whose run would
// stop in a computation reads all the same.
#pragma once

#include "deck/deck_model.h"
#include "recio/unit.h"
#include "run/run.h"

namespace df {

// Reads the whole deck from `cards` (for a run's deck, cards = run.in()).
Deck read_deck(CardSource& cards);

// The same with the run's own tables and units: `run` is fresh, its deck
// connected as a run connects it, its report and screen never written.
Deck read_deck(Run& run);

}  // namespace df
