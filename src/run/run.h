// One run of the program: every table that lives for the whole run, zeroed
// when the run begins.  Routines take the run by reference; a test builds a
// fresh one.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "arith/array.h"
#include "arith/real.h"
#include "arith/zeroed.h"
#include "run/capacities.h"
#include "run/results.h"
#include "run/trace.h"
#include "units/units.h"

namespace df {

// Job data of the driver: NYEAR for the whole run, the rest per job.
struct Job {
  std::int32_t NJOB = 0;
  std::int32_t NYEAR = 0;
  Years IYEAR;  // return periods in years
  Rains RAIN;   // design daily rainfall, mm
  std::int32_t NBASIN = 0;
  std::int32_t METHOD = 0;
  Title TITLE;  // the current basin's title
};

// The storm parameters of the current job.
struct Storm {
  std::int32_t IDUR = 0;  // duration of the rainfall period, whole hours
  real TSTEP;             // length of one rainfall step, hours
  std::int32_t NRAIN = 0; // number of rainfall steps
};

// The values of storm card S1, read as a free list: a value the card leaves
// empty (or cuts off with a slash) keeps what the previous job read.
struct StormCard {
  std::int32_t ISCS = 0;  // 0: no SCS excess
  real CN;                // SCS curve number
};

// The large tables of a run, in storage of their own that starts at zero
// and is touched only where a deck reaches (arith/zeroed.h).
struct RunTables {
  RainfallTable REFF;
  Ordinates UH;
  Ordinates TUH;
  Table<real, kUnitOrdinates, kMaxRainSteps> QBLK;
  Hydrograph QSUM;
  Hydrograph QFL;
  Table<real, 2 * kUnitOrdinates, kMaxYears> QHYD;
  Table<char, kGridRows, kGridColumns> PLOTGRID;
};

struct Run {
  explicit Run(Host host = {}) : units(std::move(host)) {}

  CardSource& in() { return in_ ? *in_ : units.deck(); }
  Unit& out() { return out_ ? *out_ : units.report(); }
  Unit& screen() { return screen_ ? *screen_ : units.screen(); }

  // Tests put a deck in memory and record captures in place of the units.
  void attach(CardSource& deck, Unit& report, Unit& screen) {
    in_ = &deck;
    out_ = &report;
    screen_ = &screen;
  }

  // The results beside the report go to `sink`; the report's records go
  // through `report` (which passes them on to the report).
  ResultSink& results() { return *results_; }
  void report_results_to(ResultSink& sink) { results_ = &sink; }
  void divert_report(Unit& report) { out_ = &report; }

  // What the routines compute on the way goes to `trace` (a deck check).
  RunTrace& trace() { return *trace_; }
  void trace_to(RunTrace& trace) { trace_ = &trace; }

  // What the run computes now and the card whose values it computes with,
  // told by the routines for the report of a stop.  It holds until the
  // reader begins another card.
  void computing(std::string_view what, const CardPlace& from) {
    computing_ = what;
    computing_from_ = from;
    computing_mark_ = in().last_card().serial;
  }
  // The same for a result of one return period: "WHAT of the N-year return
  // period".  It is told for every period of every basin, so the text is
  // made in the run's own string, with no string made for the call.
  void computing(std::string_view what, std::int32_t years, const CardPlace& from) {
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, years).ptr;
    computing_.assign(what);
    computing_.append(" of the ").append(digits, static_cast<std::size_t>(end - digits));
    computing_.append("-year return period");
    computing_from_ = from;
    computing_mark_ = in().last_card().serial;
  }
  // What is computed now; empty while a card is read.
  std::string_view computing_now() {
    return computing_mark_ == in().last_card().serial ? std::string_view(computing_)
                                                      : std::string_view();
  }
  // The card of the last computation told, even once another has been read.
  const CardPlace& computed_from() const { return computing_from_; }

  Units units;
  Job job;

 private:
  Zeroed<RunTables> tables_;

 public:
  // The design storm (owned by DESIGN_STORM, read by the flood hydrograph).
  Storm STORM;
  StormCard S1;
  RainfallTable& REFF = tables_->REFF;  // effective rainfall, mm per step, by return period

  // The unit-hydrograph block (written by the unit-hydrograph routines).
  Ordinates& UH = tables_->UH;    // m3/s per mm, ordinate I at time I x DT
  Ordinates& TUH = tables_->TUH;  // hours

  // The flood hydrograph (owned by FLOOD_HYDROGRAPH).
  // QBLK(K, J): the response at time K x DT to rainfall step J.
  Table<real, kUnitOrdinates, kMaxRainSteps>& QBLK = tables_->QBLK;
  Hydrograph& QSUM = tables_->QSUM;  // sum over the rainfall steps
  Hydrograph& QFL = tables_->QFL;    // C x QSUM
  // QHYD(K, J): the flood discharge at time K x DT of return period J.
  Table<real, 2 * kUnitOrdinates, kMaxYears>& QHYD = tables_->QHYD;

  // The drawing surface of the rainfall charts and the hydrograph plot.
  Table<char, kGridRows, kGridColumns>& PLOTGRID = tables_->PLOTGRID;

 private:
  CardSource* in_ = nullptr;
  Unit* out_ = nullptr;
  Unit* screen_ = nullptr;
  ResultSink no_results_;
  ResultSink* results_ = &no_results_;
  RunTrace no_trace_;
  RunTrace* trace_ = &no_trace_;
  std::string computing_;
  CardPlace computing_from_;
  long computing_mark_ = -1;
};

}  // namespace df
