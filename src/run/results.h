// The computed results of a run, as the routines hand them on beside the
// report: whoever wants them in another form (a table for a spreadsheet, a
// chart) listens here.  Every call is made once the value is final, after the
// records that show it have been written.  The defaults do nothing, so a run
// without listeners is the run it always was.
#pragma once

#include <cstdint>

#include <string_view>

#include "arith/real.h"
#include "recio/deck_card.h"
#include "run/capacities.h"

namespace df {

// A value of the deck that results are computed from, as its card gave it.
struct InputValue {
  std::string_view card;       // the card's name: "N1", "S2", "J3"
  const FieldName* field;      // its name, unit and meaning
  std::int32_t years = 0;      // the return period it belongs to (RAIN of J3); 0 for none
  std::int32_t ordinal = 0;    // the ratio, zone or reach of a repeated card; 0 for none
  float value = 0.0f;
};

class ResultSink {
 public:
  virtual ~ResultSink() = default;

  // A basin begins: its job and its number within the job, counted from 1,
  // the job's METHOD and the basin's title.
  virtual void basin(std::int32_t /*job*/, std::int32_t /*basin*/, std::int32_t /*method*/,
                     const Title& /*title*/) {}
  // A value read from the deck: the job's (its return periods' rainfall and
  // its storm) before its first basin begins, the basin's own after.
  virtual void input(const InputValue& /*value*/) {}
  // The effective rainfall that the basin's flood hydrographs are built from:
  // REFF rows 1..NRAIN of columns 1..NYEAR, each step TSTEP hours long.
  virtual void effective_rainfall(std::int32_t /*NYEAR*/, const Years& /*IYEAR*/,
                                  const RainfallTable& /*REFF*/, std::int32_t /*NRAIN*/,
                                  const real& /*TSTEP*/) {}
  // The 50 unit-hydrograph ordinates UH at the times TUH (hours).
  virtual void unit_hydrograph(const Ordinates& /*UH*/, const Ordinates& /*TUH*/) {}
  // The basin's area (km2) that its peaks come from, before the first of
  // them: N1's AREA, the area-routing zones' total, K1's AREA, R1's AREA.
  virtual void basin_area(const real& /*AREA*/) {}
  // The flood hydrograph of one return period (years): QFL at the times TUH.
  virtual void flood(std::int32_t /*years*/, const Ordinates& /*TUH*/, const Hydrograph& /*QFL*/) {}
  // A peak discharge by the Kajiyama formula with coefficient CK.
  virtual void kajiyama_peak(std::int32_t /*years*/, const real& /*CK*/, const real& /*QPK*/) {}
  // A peak discharge by the Rational formula with runoff coefficient C.
  virtual void rational_peak(std::int32_t /*years*/, const real& /*C*/, const real& /*QR*/) {}
  // The basin is finished.
  virtual void basin_end() {}
};

}  // namespace df
