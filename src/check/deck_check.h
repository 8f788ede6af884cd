// designflood --check and --explain: the deck read as a run reads it, with
// the same reader, the same routines' card readers and the same reports of
// a card that does not read, but nothing computed beyond what the reading
// and the diagnostics need, and no report written.
#pragma once

#include "check/deck_checker.h"
#include "units/units.h"

namespace df {

enum class CheckMode {
  Check,    // one diagnostic a line: DECK:LINE:COL: error|warning|note: message
  Explain,  // every line of the deck, its card and its fields, with the diagnostics
};

// Checks the deck that host.args names (one name, connected as a run
// connects its deck) and writes the result on host.out; a card that does not
// read also gives the run's own report on host.err.  Returns 0 when there is
// nothing to say (notes at most), 3 with warnings, 1 when the deck cannot be
// read.
int check_deck(Host host, CheckMode mode);

// The same check of a deck already open (one held in memory, say), on the
// fresh `run`: `checker` holds what was found.  A card that does not read
// also gives the run's own report on `err`.  Returns 0, or the status of a
// fault of the program itself, whose report is on `err`.
int check_cards(Run& run, CardSource& cards, DeckChecker& checker, std::FILE* err);

}  // namespace df
