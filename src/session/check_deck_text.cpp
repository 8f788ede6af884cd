#include "session/check_deck_text.h"

#include "check/explain.h"
#include "session/memory_stream.h"
#include "session/run_deck.h"

namespace df {
namespace {

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    lines.push_back(text.substr(at, stop - at));
    at = stop + 1;
  }
  return lines;
}

}  // namespace

CheckedDeck checked_deck(const std::string& cards, const std::string& deck_name) {
  CheckedDeck checked;
  MemoryStream err;
  DeckFile deck = memory_deck(cards, deck_name);
  checked.checker = std::make_unique<DeckChecker>(deck_name);
  {
    Host host;
    host.in = nullptr;  // never read: the deck is in memory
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
  if (result.status != 0) return result;
  const DeckChecker& checker = *result.checker;
  result.status = checker.status();
  result.diagnostics = checker.diagnostics();
  MemoryStream check_text;
  write_diagnostics(check_text.stream(), checker);
  result.lines = split_lines(check_text.bytes());
  MemoryStream explanation;
  write_explanation(explanation.stream(), checker);
  result.explanation = explanation.bytes();
  return result;
}

}  // namespace df
