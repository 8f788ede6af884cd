#include "session/check_deck_text.h"

#include "check/explain.h"
#include "session/memory_stream.h"
#include "session/run_deck.h"

namespace df {

CheckResult check_deck_text(const std::string& cards, const std::string& deck_name) {
  CheckResult result;
  MemoryStream err;
  DeckFile deck = memory_deck(cards, deck_name);
  result.checker = std::make_unique<DeckChecker>(deck_name);
  {
    Host host;
    host.in = nullptr;  // never read: the deck is in memory
    host.out = err.stream();
    host.err = err.stream();
    auto run = std::make_unique<Run>(std::move(host));
    // The deck is in memory: its explanation shows the lines never read.
    result.status = check_cards(*run, deck, *result.checker, err.stream(), CheckMode::Explain);
  }
  result.err = err.bytes();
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
