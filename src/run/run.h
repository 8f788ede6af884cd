// One run of the program: every table that lives for the whole run, zeroed
// when the run begins.  Routines take the run by reference; a test builds a
// fresh one.
#pragma once

#include <cstdint>

#include "arith/array.h"
#include "recio/item.h"
#include "arith/real.h"
#include "run/results.h"
#include "units/units.h"

namespace df {

// Job data of the driver: NYEAR for the whole run, the rest per job.
struct Job {
  std::int32_t NJOB = 0;
  std::int32_t NYEAR = 0;
  Array<std::int32_t, 12> IYEAR;  // return periods in years
  Array<real, 12> RAIN;           // design daily rainfall, mm
  std::int32_t NBASIN = 0;
  std::int32_t METHOD = 0;
  Array<Word, 20> TITLE;  // 80 characters of the current basin's title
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

using Years = Array<std::int32_t, 12>;
using Rains = Array<real, 12>;

struct Run {
  explicit Run(Host host = {}) : units(std::move(host)) {}

  static constexpr int IN = 1;
  static constexpr int IOUT = 2;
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

  Units units;
  Job job;

  // The design storm (owned by DESIGN_STORM, read by the flood hydrograph).
  Storm STORM;
  StormCard S1;
  Table<real, 50, 12> REFF;  // effective rainfall, mm per step, by return period

  // The unit-hydrograph block (written by the unit-hydrograph routines).
  Array<real, 100> UH;   // m3/s per mm, ordinate I at time I x DT
  Array<real, 100> TUH;  // hours

  // The flood hydrograph (owned by FLOOD_HYDROGRAPH).
  Table<real, 50, 50> QBLK;   // response at time K x DT to rainfall step J
  Array<real, 50> QSUM;       // sum over the rainfall steps
  Array<real, 50> QFL;        // C x QSUM
  Table<real, 100, 12> QHYD;  // flood discharge by return period

  // The drawing surface of the rainfall charts and the hydrograph plot.
  Table<char, 200, 360> PLOTGRID;

 private:
  CardSource* in_ = nullptr;
  Unit* out_ = nullptr;
  Unit* screen_ = nullptr;
  ResultSink no_results_;
  ResultSink* results_ = &no_results_;
};

}  // namespace df
