// What the routines compute on the way to the report, handed out where they
// compute it, for a watcher of the run (the deck check): values that the
// report shows only in part or not at all.  Beside ResultSink, which hands
// out the results; the defaults do nothing, so a run without a watcher is
// the run it always was.
#pragma once

#include <cstdint>

#include "arith/real.h"
#include "run/capacities.h"

namespace df {

struct Run;

class RunTrace {
 public:
  virtual ~RunTrace() = default;

  // Job `job` (from 1) begins; its J3 cards follow.
  virtual void job_begins(std::int32_t /*job*/) {}
  // The design storm of the job, built: the NRATIO ratios RATIO, the depths
  // from the start PCUM and of each step PSTEP, and whether the rainfall
  // charts follow.  The steps (run.STORM), the effective rainfall (run.REFF)
  // and the S1 values (run.S1) are in the run.
  virtual void storm(const Run& /*run*/, std::int32_t /*NRATIO*/,
                     const Array<real, kMaxRatios>& /*RATIO*/, bool /*charts*/,
                     const Array<real, kMaxRainSteps>& /*PCUM*/,
                     const Array<real, kMaxRainSteps>& /*PSTEP*/) {}
  // The rainfall chart of return period J is being planned.
  virtual void rainfall_chart(std::int32_t /*J*/) {}
  // The Nakayasu unit hydrograph as its table prints it.
  virtual void printed_ordinates(const Ordinates& /*UH*/) {}
  // The ordinates handed on to the flood hydrograph (after any S-curve
  // conversion) and their volume check VOL, 1 for the unit volume.
  virtual void handed_on(const Ordinates& /*UH*/, const real& /*VOL*/) {}
  // The flood hydrographs of the basin begin, with the runoff coefficient C
  // and the unit-hydrograph step DT: the rainfall steps start NS ordinates
  // apart; full_report: the convolution tables and plots follow.
  virtual void flood_steps(const Run& /*run*/, const real& /*C*/, const real& /*DT*/,
                           std::int32_t /*NS*/, bool /*full_report*/) {}
  // The Rational basin's length BL (km), from its reaches.
  virtual void basin_length(const real& /*BL*/) {}
  // The Rational basin's concentration time TC (h), the sum of its reaches'
  // travel times, over which the formula spreads the daily rainfall.
  virtual void concentration_time(const real& /*TC*/) {}
};

}  // namespace df
