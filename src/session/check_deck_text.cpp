/*
 * Runs a deck held in memory under a DeckChecker, then turns what the checker recorded into
 * diagnostics, printed lines and an explanation. The watched run comes first, and its fault status
 * decides whether the rest is filled in.
 */
#include "session/check_deck_text.h"

#include "check/explain.h"
#include "session/memory_stream.h"
#include "session/run_deck.h"

namespace df {

CheckedDeck checked_deck(const std::string& cards, const std::string& deck_name) {
  CheckedDeck checked;
  MemoryStream err;
  DeckFile deck = memory_deck(cards, deck_name);
  checked.checker = std::make_unique<DeckChecker>(deck_name);
  {
    // The run lives only in this block, so it is gone before the bytes of err are read.
    Host host;
    host.in = nullptr;  // never read: the deck is in memory
    // Screen output and error reports share one stream, so err keeps both.
    host.out = err.stream();
    host.err = err.stream();
    auto run = std::make_unique<Run>(std::move(host));
    // The deck is in memory: its explanation shows the lines never read.
    checked.fault = check_cards(*run, deck, *checked.checker, err.stream(), CheckMode::Explain);
  }
  checked.err = err.bytes();
  return checked;
}

CheckResult check_deck_text(const std::string& cards, const std::string& deck_name) {
  CheckResult result;
  CheckedDeck checked = checked_deck(cards, deck_name);
  result.status = checked.fault;
  result.checker = std::move(checked.checker);
  result.err = std::move(checked.err);
  // After a fault the diagnostics, lines and explanation stay empty; the caller gets the status,
  // the checker and err.
  if (result.status != 0) return result;
  const DeckChecker& checker = *result.checker;
  result.status = checker.status();
  result.diagnostics = checker.diagnostics();
  for (const Diagnostic& d : result.diagnostics) {
    std::string line = diagnostic_line(checker.deck_name(), d);
    line.pop_back();  // its LF
    result.lines.push_back(std::move(line));
  }
  MemoryStream explanation;
  write_explanation(explanation.stream(), checker);
  result.explanation = explanation.bytes();
  return result;
}

}  // namespace df
