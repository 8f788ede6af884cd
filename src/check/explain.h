// The two outputs of a check: the diagnostics alone, one a line in the form
// that editors and CI tools read, or the whole deck explained line by line.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "check/deck_checker.h"

namespace df {

// Where a diagnostic is told: at its line and columns of the deck (none),
// or at the place of a value in the document the cards were made from (a
// JSON deck: its line and columns there, the value's path before the
// message).
using DiagnosticPlace = std::function<Diagnostic(const Diagnostic&)>;

// One diagnostic as --check writes it, its line end included:
// DECK:LINE:COL: error|warning|note: message, COL a column or COL-COL, the
// deck's name and the message escaped so that it stays one line.
std::string diagnostic_line(const std::string& deck, const Diagnostic& d);

// The diagnostics, each as diagnostic_line writes it.  Both return 0, or
// the errno of the first write (or of the final flush)
// that failed.
int write_diagnostics(std::FILE* out, const DeckChecker& checker,
                      const DiagnosticPlace& place = {});

// For every line of the deck: its number, the card it is, its text under a
// column ruler and each field read from it (name, columns, text, value and
// unit), with the diagnostics of that line under it.  Two or more blank
// lines together that a free list passes over, or that the run does not come
// to, are one block.
int write_explanation(std::FILE* out, const DeckChecker& checker);

}  // namespace df
