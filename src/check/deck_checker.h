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
#include "check/envelope_checks.h"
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
  // `count` lines of nothing but blanks from line `first` on, passed over
  // by the reader at once.
  void blank_lines(long first, long count);

  // What the routines hand out on the way.
  void job_begins(std::int32_t job) override;
  void storm(const Run& run, std::int32_t NRATIO, const Array<real, kMaxRatios>& RATIO,
             bool charts, const Array<real, kMaxRainSteps>& PCUM,
             const Array<real, kMaxRainSteps>& PSTEP) override;
  void rainfall_chart(std::int32_t J) override { chart_ = J; }
  void handed_on(const Ordinates& UH, const real& VOL) override;
  void flood_steps(const Run& run, const real& C, const real& DT, std::int32_t NS,
                   bool full_report) override;
  void basin_length(const real& BL) override { envelope_.basin_length(BL.v); }
  void concentration_time(const real& TC) override { envelope_.concentration_time(TC.v); }

  // The results.
  void basin(std::int32_t job, std::int32_t basin, std::int32_t method,
             const Title& title) override;
  void basin_end() override;
  // The results held against the envelopes of observed extremes.
  void input(const InputValue& value) override;
  void basin_area(const real& AREA) override { envelope_.area(AREA.v); }
  void flood(std::int32_t years, const Ordinates&, const Hydrograph& QFL) override {
    envelope_.flood_peak(years, QFL);
  }
  void kajiyama_peak(std::int32_t years, const real& CK, const real& QPK) override {
    envelope_.kajiyama_peak(years, CK.v, QPK.v);
  }
  void rational_peak(std::int32_t years, const real& C, const real& QR) override {
    envelope_.rational_peak(years, C.v, QR.v);
  }

  // A number of report line `line` written as asterisks, while the run
  // computes `computing` from the card `from` (see check_cards).
  void overflowed(const FieldOverflow& field, long line, std::string_view computing,
                  const CardPlace& from) {
    overflows_.add(field, line, computing, from);
  }

  // A line after the last card the deck needs, which the run never reads;
  // `blank` lines of nothing but blanks passed over at once.
  void unread_line(std::string_view text);
  void unread_blank_lines(long count);
  // Whether the check has kept as many unread lines as it shows; the rest
  // of the deck is then not read.
  bool unread_full() const { return unread_kept_ >= kMostUnreadShown; }
  // The run has read the last card the deck needs, and the lines after it
  // have been told.
  void deck_read();
  // The run stopped with `error`: an error at the card whose values stopped
  // it, whether it stopped reading the card or computing with its values.
  // `run` holds what the run had computed when it stopped.
  void stopped(const RunError& error, const Run& run);
  // The deck's name as the run's reports give it, once it is connected.
  void name_deck(std::string name) { deck_name_ = std::move(name); }

  bool stopped() const { return stopped_; }
  const std::string& deck_name() const { return deck_name_; }
  // The records of the lines, in deck order; a record may stand for a
  // stretch of blank lines.
  const std::vector<LineRecord>& lines() const { return lines_; }
  // How many lines the deck's records stand for.
  long line_count() const { return lines_.empty() ? 0 : lines_.back().last(); }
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
  // A line, or a stretch of blank lines taken alike, kept.
  void keep_line(long number, std::string_view text, int card, long count);
  // The record of line `number`; null when no record holds it.
  const LineRecord* line_record(long number) const;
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
  EnvelopeChecks envelope_{findings_};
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
  static constexpr long kMostUnreadShown = 10000;
  long first_unread_ = 0;  // the first unread line that is not blank
  long unread_ = 0;        // unread lines that are not blank
  long unread_kept_ = 0;   // records kept of unread lines
  // Which job last wrote each row of the rainfall table (0: none yet).
  std::int32_t row_job_[kMaxRatios + 1] = {};
};

}  // namespace df
