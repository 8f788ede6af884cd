// designflood --check and --explain: the deck run as a run runs it, the job
// loop and the routines themselves, with the report and the screen going
// nowhere and the checker watching the reader and the routines.
#pragma once

#include <cstdio>
#include <string>

#include "check/deck_checker.h"
#include "check/explain.h"
#include "units/units.h"

namespace df {

enum class CheckMode {
  Check,    // one diagnostic a line: DECK:LINE:COL: error|warning|note: message
  Explain,  // every line of the deck, its card and its fields, with the diagnostics
};

// Checks the deck that host.args names (one name, connected as a run
// connects its deck) and writes the result on host.out; a run that stops
// also gives its own numbered report on host.err.  Returns 1 when the run
// stops (reading a card or computing with its values), 3 with warnings, 0
// when there is nothing to say (notes at most), and then --check writes
// all_clear_line on host.err.
// With `place`, the diagnostics are told at their places in the document
// the deck's cards were made from (--explain explains the cards, then tells
// them so).
int check_deck(Host host, CheckMode mode, const DiagnosticPlace& place = {});

// "deck.dat: 4 jobs, 5 basins; no problems found" and LF.
std::string all_clear_line(const DeckChecker& checker);

// The same check of a deck already open (one held in memory, say), on the
// fresh `run`: `checker` holds what was found.  A run that stops also gives
// its own numbered report on `err`.  Returns 0, or the status of a
// fault of the program itself, whose report is on `err`.  After a stop a
// check reads no further than the run did; an explanation goes on to show
// the lines never read, as many as it shows after a deck's last card.
int check_cards(Run& run, CardSource& cards, DeckChecker& checker, std::FILE* err,
                CheckMode mode = CheckMode::Check);

}  // namespace df
