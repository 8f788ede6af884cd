// The run and the check of a deck in memory with the program's own job loop:
// what the command line does, as a library call (the Python package).
#pragma once

#include <string>

#include "session/check_deck_text.h"
#include "session/run_deck.h"

namespace df {

RunResult run_deck(const RunRequest& request);

CheckResult check_deck_text(const std::string& cards, const std::string& deck_name);

}  // namespace df
