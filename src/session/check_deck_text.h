// --check and --explain as a library call: a deck's card text in, the
// diagnostics (each at its line and columns), the lines and cards as the
// reader took them, and what the command line would print, out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "check/deck_check.h"
#include "check/deck_checker.h"

namespace df {

struct CheckResult {
  int status = 0;                         // that of --check: 0, 3 or 1
  std::unique_ptr<DeckChecker> checker;   // the lines, cards and fields read
  std::vector<Diagnostic> diagnostics;    // in line and column order
  std::vector<std::string> lines;         // each diagnostic as --check prints it, no LF
  std::string explanation;                // what --explain prints
  std::string err;                        // the run's report of a card that does not read
};

// The watched run alone: the checker holding what it found, or the status
// of a fault of the program itself (its report in `err`).
struct CheckedDeck {
  int fault = 0;
  std::unique_ptr<DeckChecker> checker;
  std::string err;  // the run's report of a card that does not read, or of a fault
};

CheckedDeck checked_deck(const std::string& cards, const std::string& deck_name);

CheckResult check_deck_text(const std::string& cards, const std::string& deck_name);

}  // namespace df
