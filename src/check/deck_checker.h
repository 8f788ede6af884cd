// The check of a deck is the run, watched: the job loop and the routines run
// as they always do, with the report and the screen going nowhere.  The
// reader tells the checker of every card and field (CardWatch), the routines
// hand it what they compute on the way (RunTrace) and the results (ResultSink),
// and the checker turns them into diagnostics at the deck's lines and
// columns.  It computes nothing of its own: the run stops where it stops, and
// the checker says why, at the card whose values stopped it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/deck_record.h"
#include "check/report_overflows.h"
#include "errors/error.h"
#include "recio/deck_card.h"
#include "recio/overflow_watch.h"
#include "run/results.h"
#include "run/run.h"
#include "run/trace.h"

namespace df {

class DeckChecker : public CardWatch, public RunTrace, public ResultSink {
 public:
  explicit DeckChecker(std::string deck_name) : deck_name_(std::move(deck_name)) {}

  // The reader's watch.
  void card(const DeckCard& card, std::int32_t ordinal) override;
  void field(const FieldSeen& seen) override;
  // A line taken by the reader.
  void line(long number, std::string_view text);

  // What the routines hand out on the way.
  void job_begins(std::int32_t job) override;
  void storm(const Run& run, std::int32_t NRATIO, const Array<real, kMaxRatios>& RATIO,
             bool charts, const Array<real, kMaxRainSteps>& PCUM,
             const Array<real, kMaxRainSteps>& PSTEP) override;
  void rainfall_chart(std::int32_t J) override { chart_ = J; }
  void handed_on(const Ordinates& UH, const real& VOL) override;
  void flood_steps(const Run& run, const real& C, const real& DT, std::int32_t NS,
                   bool full_report) override;

  // The results.
  void basin(std::int32_t job, std::int32_t basin, std::int32_t method,
             const Title& title) override;

  // A number of report line `line` written as asterisks, while the run
  // computes `computing` from the card `from` (see check_cards).
  void overflowed(const FieldOverflow& field, long line, std::string_view computing,
                  const CardPlace& from) {
    overflows_.add(field, line, computing, from);
  }

  // The run has read the last card the deck needs; `rest` are the lines
  // after it, which the run never reads.
  void deck_read(const std::vector<std::string>& rest);
  // The run stopped with `error`: an error at the card whose values stopped
  // it, whether it stopped reading the card or computing with its values.
  // `run` holds what the run had computed when it stopped.
  void stopped(const RunError& error, const Run& run);
  // The lines after the one where the run stops, never read by it.
  void unread(const std::vector<std::string>& rest);
  // The deck's name as the run's reports give it, once it is connected.
  void name_deck(std::string name) { deck_name_ = std::move(name); }

  bool stopped() const { return stopped_; }
  const std::string& deck_name() const { return deck_name_; }
  const std::vector<LineRecord>& lines() const { return lines_; }
  const std::vector<CardRecord>& cards() const { return cards_; }
  int jobs() const { return job_; }
  int basins() const { return basins_; }
  // The diagnostics in deck order.
  std::vector<Diagnostic> diagnostics() const;
  // 0 nothing to say (notes at most), 3 warnings, 1 the run stops.
  int status() const;

 private:
  void finish_card();
  void name_place(Diagnostic& d) const;
  // The last card of that name read so far; null when there is none.
  const CardRecord* last_card(std::string_view id) const;
  int last_card_index(std::string_view id) const;
  // The card the run stopped at: the one its report names, or the last one.
  int stop_card(const RunError& error) const;

  void check_storm_rows(const Run& run, std::int32_t NRATIO);
  void check_kept_values(const Run& run);
  void check_ratios(const Run& run, std::int32_t NRATIO, const Array<real, kMaxRatios>& RATIO,
                    const Array<real, kMaxRainSteps>& PCUM,
                    const Array<real, kMaxRainSteps>& PSTEP);
  void check_effective_rainfall(const Run& run, std::int32_t NRATIO,
                                const Array<real, kMaxRainSteps>& PSTEP);
  void check_time_step(const Run& run, real DT, std::int32_t NS);
  void check_volume(real DT, real VOL);
  void stopped_reading(const RunError& error, const Run& run);
  bool holds_more(const CardRecord& card, const FieldRecord& f) const;
  std::string tallest_step(const Run& run) const;
  void stopped_computing(const RunError& error, const Run& run);

  std::string deck_name_;
  std::vector<LineRecord> lines_;
  std::vector<CardRecord> cards_;
  Findings findings_;
  ReportOverflows overflows_;
  int current_ = -1;  // the card being read
  int checked_ = -1;  // the last card whose own checks have run
  int job_ = 0;
  int basin_ = 0;     // within the job
  int basins_ = 0;    // of the deck
  int title_card_ = -1;  // the J5 card of the basin
  std::int32_t method_ = 0;
  std::int32_t chart_ = 0;  // the return period of the rainfall chart being planned
  bool full_report_ = false;
  bool stopped_ = false;
  // Which job last wrote each row of the rainfall table (0: none yet).
  std::int32_t row_job_[kMaxRatios + 1] = {};
};

}  // namespace df
