#include "deck/read_deck.h"

#include <memory>

#include "deck/deck_cards.h"
#include "flood/flood_hydrograph.h"
#include "jobs/job_loop.h"
#include "peak/kajiyama.h"
#include "peak/rational.h"
#include "rain/storm_cards.h"
#include "unitgraph/area_routing.h"
#include "unitgraph/nakayasu.h"

namespace df {
namespace {

// Fills the model: the steps give it its jobs and basins, the watch each
// card's fields.
class DeckReader : public JobSteps, public CardWatch {
 public:
  explicit DeckReader(const CardSource& deck) : deck_(deck) {}

  Deck take() {
    end_card();
    return std::move(deck_model_);
  }

  // --- the steps: the cards of each part, read and nothing else.
  void job_begins(Run&) override { deck_model_.jobs.emplace_back(); }
  void return_period(Run&, std::int32_t) override {}
  void storm(Run& run) override {
    StormRequest request;
    read_storm_cards_only(run, request);
  }
  void basin_begins(Run& run, int, int) override {
    std::string title;
    for (int k = 1; k <= 20; ++k) title.append(run.job.TITLE(k).c, 4);
    title.erase(title.find_last_not_of(' ') + 1);
    basin().fields.set("TITLE", std::move(title));
  }
  void nakayasu(Run& run) override {
    static_cast<void>(read_nakayasu_card(run.in()));
    static_cast<void>(read_option_card(run.in()));
  }
  void area_routing(Run& run) override {
    const StripCard card = read_strip_card(run.in());
    Zones zones;
    zones.NA = card.NA;
    read_zone_cards(run.in(), zones);
    static_cast<void>(read_option_card(run.in()));
  }
  void kajiyama(Run& run) override { static_cast<void>(read_kajiyama_card(run.in())); }
  void rational(Run& run) override {
    RationalBasin b;
    read_rational_basin(run.in(), b);
  }
  void basin_ends(Run&) override {}

  // --- the watch: which record the card's fields go to.
  void card(const DeckCard& card, std::int32_t) override {
    end_card();
    card_ = &card;
    first_line_ = deck_.line_number() + 1;
    ratios_ = nullptr;
    if (&card == &kJ1 || &card == &kJ2) {
      record_ = &deck_model_.fields;
    } else if (&card == &kJ3) {
      record_ = &job().return_periods.emplace_back(RecordKind::ReturnPeriod);
    } else if (&card == &kJ4) {
      record_ = &job().fields;
    } else if (&card == &kScsCard) {
      record_ = &job().storm.emplace().fields;
    } else if (&card == &ratio_card()) {
      record_ = nullptr;
      ratios_ = &job().storm->RATIO;
    } else if (&card == &kJ5) {
      record_ = &job().basins.emplace_back(basin_kind(job().fields.integer("METHOD"))).fields;
    } else if (&card == &kZoneCard) {
      record_ = &basin().zones.emplace_back(RecordKind::Zone);
    } else if (&card == &kReachCard) {
      record_ = &basin().reaches.emplace_back(RecordKind::Reach);
    } else if (&card == &kDurationCard || &card == &kRatioCountCard) {
      record_ = &job().storm->fields;
    } else {
      record_ = &basin().fields;  // N1, A1, K1, R1, P1
    }
  }

  void field(const FieldSeen& seen) override {
    if (seen.status != FieldStatus::Ok || seen.how != FieldSeen::How::Read) return;
    if (ratios_) {
      ratios_->push_back(seen.f);
      return;
    }
    const std::string_view name = card_->field(seen.item).name;
    if (!record_ || name == "-" || seen.kind == Target::Kind::Text) return;
    if (seen.kind == Target::Kind::Int) record_->set(name, seen.i);
    else record_->set(name, seen.f);
  }

 private:
  DeckJob& job() { return deck_model_.jobs.back(); }
  DeckBasin& basin() { return job().basins.back(); }

  // The free list may pass over blank lines and carry on to the next line;
  // the lines it took are kept, so that every later card keeps its line.
  void end_card() {
    if (card_ == &kScsCard) job().storm->S1_LINES = static_cast<std::int32_t>(deck_.line_number() - first_line_ + 1);
    card_ = nullptr;
  }

  const CardSource& deck_;
  Deck deck_model_;
  const DeckCard* card_ = nullptr;
  Record* record_ = nullptr;
  std::vector<float>* ratios_ = nullptr;
  long first_line_ = 0;
};

// The deck as the reader sees it, with the model's reader as its watch.
class WatchedCards : public CardSource {
 public:
  explicit WatchedCards(CardSource& cards) : cards_(cards), reader_(cards) {}
  std::optional<std::string_view> next_line() override { return cards_.next_line(); }
  RunError end_of_deck() const override { return cards_.end_of_deck(); }
  long line_number() const override { return cards_.line_number(); }
  const std::string& name() const override { return cards_.name(); }
  CardWatch* watch() const override { return &reader_; }
  DeckReader& reader() { return reader_; }

 private:
  CardSource& cards_;
  mutable DeckReader reader_;
};

Deck walk(Run& run, CardSource& cards) {
  WatchedCards watched(cards);
  NoUnit report;
  NoUnit screen;
  run.attach(watched, report, screen);
  clear_fp();
  run_jobs(run, watched.reader());
  clear_fp();
  return watched.reader().take();
}

}  // namespace

Deck read_deck(CardSource& cards) {
  // The run's tables are large; they live on the heap, zeroed.
  auto run = std::make_unique<Run>();
  return walk(*run, cards);
}

Deck read_deck(Run& run) { return walk(run, run.units.deck()); }

}  // namespace df
