// --to-json and --to-cards: a deck turned from cards into JSON and back.
#pragma once

#include "units/units.h"

namespace df {

// host.args holds the deck's name alone.  The JSON (or the cards) go to
// host.out; a deck that cannot be read gives the run's own report on
// host.err and its status, and nothing on host.out.
int run_to_json(Host host);
int run_to_cards(Host host);

}  // namespace df
