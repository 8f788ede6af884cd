#include "check/deck_check.h"

#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "check/deck_checker.h"
#include "check/explain.h"
#include "errors/escaped.h"
#include "jobs/job_loop.h"

namespace df {
namespace {

// The deck as the reader sees it, every line it takes told to the checker,
// and the checker as its watch.
class WatchedDeck : public CardSource {
 public:
  WatchedDeck(CardSource& deck, DeckChecker& checker) : deck_(deck), checker_(checker) {}
  std::optional<std::string_view> next_line() override {
    const std::optional<std::string_view> text = deck_.next_line();
    if (text) checker_.line(deck_.line_number(), *text);
    return text;
  }
  RunError end_of_deck() const override { return deck_.end_of_deck(); }
  long pass_blank_lines() override {
    const long first = deck_.line_number() + 1;
    const long passed = deck_.pass_blank_lines();
    checker_.blank_lines(first, passed);
    return passed;
  }
  long line_number() const override { return deck_.line_number(); }
  const std::string& name() const override { return deck_.name(); }
  CardWatch* watch() const override { return &checker_; }

  // The lines after the last card the deck needs, told to the checker
  // until the deck ends or the checker has kept as many as it shows;
  // stretches of blank lines are passed over at once.
  void tell_rest() {
    try {
      while (!checker_.unread_full()) {
        checker_.unread_blank_lines(deck_.pass_blank_lines());
        const std::optional<std::string_view> line = deck_.next_line();
        if (!line) return;  // the end of the deck
        checker_.unread_line(*line);
      }
    } catch (const RunError&) {
      // a line no deck holds: the check shows no more
    }
  }

 private:
  CardSource& deck_;
  DeckChecker& checker_;
};

// The report of a checked run: it keeps no record, it counts them, and it
// hears from the writer of every number written as asterisks, which it
// hands to the checker with the report line, what the run computes and the
// card whose values it computes with (the card being read, while the run
// only reads and echoes).
class CheckedReport : public Unit, public OverflowWatch {
 public:
  CheckedReport(Run& run, DeckChecker& checker) : run_(run), checker_(checker) {
    watch_overflows(this);
  }
  void put_record(std::string_view) override { ++records_; }
  void overflowed(const FieldOverflow& field) override {
    const std::string_view computing = run_.computing_now();
    checker_.overflowed(field, records_ + 1, computing,
                        computing.empty() ? run_.in().last_card() : run_.computed_from());
  }

 private:
  Run& run_;
  DeckChecker& checker_;
  long records_ = 0;  // sent so far: the record being written is the next
};

// A check whose own output could not be written whole, as a refused output.
constexpr int kWriteFailedStatus = kRefusedStatus;

// The diagnostics again at their places in the document the cards were
// made from, after the explanation of the cards.
int write_placed(std::FILE* out, const DeckChecker& checker, const DiagnosticPlace& place) {
  if (!place || checker.diagnostics().empty()) return 0;
  const std::string heading = "\nThe diagnostics at their places in " + escaped(checker.deck_name()) + ":\n";
  std::fwrite(heading.data(), 1, heading.size(), out);
  return write_diagnostics(out, checker, place);
}

}  // namespace

int check_deck(Host host, CheckMode mode, const DiagnosticPlace& place) {
  std::FILE* out = host.out;
  std::FILE* err = host.err;
  const std::string name = host.args.empty() ? std::string() : host.args.front();
  // The run's tables are large; they live on the heap, zeroed.
  auto run = std::make_unique<Run>(std::move(host));
  DeckChecker checker(name);
  if (const int fault = check_cards(*run, run->units.deck(), checker, err, mode)) return fault;
  const bool explain = mode == CheckMode::Explain;
  int e = explain ? write_explanation(out, checker) : write_diagnostics(out, checker, place);
  if (!e && explain) e = write_placed(out, checker, place);
  if (e) {
    std::fprintf(err, "designflood: cannot write the %s to standard output: %s\n",
                 explain ? "explanation" : "diagnostics", std::strerror(e));
    return kWriteFailedStatus;
  }
  const int status = checker.status();
  if (!explain && status == 0) {
    const std::string line = all_clear_line(checker);
    std::fwrite(line.data(), 1, line.size(), err);
    std::fflush(err);
  }
  return status;
}

std::string all_clear_line(const DeckChecker& checker) {
  const auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return escaped(checker.deck_name()) + ": " + count(checker.jobs(), "job", "jobs") + ", " +
         count(checker.basins(), "basin", "basins") + "; no problems found\n";
}

int check_cards(Run& run, CardSource& cards, DeckChecker& checker, std::FILE* err,
                CheckMode mode) {
  WatchedDeck deck(cards, checker);
  CheckedReport report(run, checker);
  NoUnit screen;
  run.attach(deck, report, screen);
  run.trace_to(checker);
  run.report_results_to(checker);
  clear_fp();
  try {
    run_jobs(run);
    deck.tell_rest();
    checker.deck_read();
  } catch (const RunError& error) {
    clear_fp();
    checker.stopped(error, run);
    // The run's own numbered report, as it would end on standard error.
    std::fwrite(error.text.data(), 1, error.text.size(), err);
    std::fflush(err);
    // The check reads no further than the run: the rest of a deck that
    // stopped may never end (a device, a binary file read as a deck).  A
    // deck that never connected has no lines to show.
    if (mode == CheckMode::Explain && !checker.lines().empty()) deck.tell_rest();
  } catch (const std::exception& fault) {
    const RunError error = internal_error(fault.what());
    std::fwrite(error.text.data(), 1, error.text.size(), err);
    clear_fp();
    return error.status;
  }
  clear_fp();
  if (!deck.name().empty()) checker.name_deck(deck.name());
  return 0;
}

}  // namespace df
