// The check of a deck: the job loop walks the deck with these steps in place
// of the run's, and the reader tells them of every card and field.  Each
// step reads its cards through the routines' own card readers and works out
// what the run would compute before its next card only as far as a
// diagnostic needs it, or as far as the run could stop there: the storm and
// its charts, the unit hydrographs, the peaks.  No flood hydrograph is
// computed unless its values come near the single-precision range, where
// only the computation itself can tell whether the run stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/deck_record.h"
#include "errors/error.h"
#include "rain/storm_cards.h"
#include "recio/deck_card.h"
#include "recio/item.h"
#include "recio/layout.h"
#include "jobs/job_steps.h"

namespace df {

class DeckChecker : public JobSteps, public CardWatch {
 public:
  explicit DeckChecker(std::string deck_name) : deck_name_(std::move(deck_name)) {}

  // The steps of the job loop.
  void job_begins(Run& run) override;
  void return_period(Run& run, std::int32_t I) override;
  void storm(Run& run) override;
  void basin_begins(Run& run, int job, int basin) override;
  void nakayasu(Run& run) override;
  void area_routing(Run& run) override;
  void kajiyama(Run& run) override;
  void rational(Run& run) override;
  void basin_ends(Run& run) override;

  // The reader's watch.
  void card(const DeckCard& card, std::int32_t ordinal) override;
  void field(const FieldSeen& seen) override;
  // A line taken by the reader.
  void line(long number, std::string_view text);

  // The walk has read the last card the deck needs; `rest` are the lines
  // after it, which the run never reads.
  void deck_read(const std::vector<std::string>& rest);

  // The walk ended with the run's report: a card that does not read (the
  // deck cannot be read: an error) or a computation that fails (the run
  // stops there after reading every card so far: a warning).
  void stopped(const RunError& error);
  // The lines after the one where the run stops, never read by it.
  void unread(const std::vector<std::string>& rest);
  // The deck's name as the run's reports give it, once it is connected.
  void name_deck(std::string name) { deck_name_ = std::move(name); }

  bool read_error() const { return read_error_; }
  const std::string& deck_name() const { return deck_name_; }
  const std::vector<LineRecord>& lines() const { return lines_; }
  const std::vector<CardRecord>& cards() const { return cards_; }
  // The diagnostics in deck order.
  std::vector<Diagnostic> diagnostics() const;
  // 0 nothing to say (notes at most), 3 warnings, 1 an error.
  int status() const;

 private:
  void finish_card();
  // The last card of that name read so far; null when there is none.
  const CardRecord* last_card(std::string_view id) const;
  int last_card_index(std::string_view id) const;

  void check_storm(Run& run, const StormRequest& request, const StormDepths& PCUM,
                   const StormDepths& PSTEP);
  void check_storm_rows(Run& run, const StormRequest& request);
  void check_kept_values(Run& run);
  void flood(Run& run, real C, real DT, int basin_card);
  void check_time_step(Run& run, real DT, std::int32_t NS, int basin_card);
  // A value that the report prints as asterisks: item k of `items` in
  // `layout`, placed at field `field` of card `card`; `subject` names it
  // when it is not the field's own value.
  void check_printed(const Layout& layout, std::vector<Item> items, std::size_t k, int card,
                     const char* field, std::string_view subject, std::string_view where);

  std::string deck_name_;
  std::vector<LineRecord> lines_;
  std::vector<CardRecord> cards_;
  Findings findings_;
  int current_ = -1;  // the card being read
  int checked_ = -1;  // the last card whose own checks have run
  int job_ = 0;
  int basin_ = 0;
  std::string phase_;  // what the run computes at this point, for a stop
  bool read_error_ = false;
  // Which job last wrote each row of the rainfall table (0: none yet).
  std::int32_t row_job_[kMaxRatios + 1] = {};
};

}  // namespace df
