// The capacities of the program, and the shapes of the tables that the
// routines hand each other.  A deck must keep within these counts; a count
// read from a card beyond its capacity is refused with the limit report
// (F6900) where it is read, before any table is touched.
#pragma once

#include <cstdint>
#include <string_view>

#include "arith/array.h"
#include "arith/real.h"
#include "recio/item.h"
#include "recio/unit.h"

namespace df {

inline constexpr std::int32_t kMaxYears = 12;       // return periods of every job (NYEAR)
inline constexpr std::int32_t kMaxRatios = 16;      // intensity ratios of a storm (NRATIO)
inline constexpr std::int32_t kMaxRainSteps = 50;   // rainfall steps of a storm (NRAIN)
inline constexpr std::int32_t kUnitOrdinates = 50;  // ordinates of a unit hydrograph
inline constexpr std::int32_t kMaxZones = 100;      // zones of an area-routing basin (NA)
// The time-area diagram is routed into the unit hydrograph, one ordinate a
// step, so it has as many steps at most (NC).
inline constexpr std::int32_t kMaxDiagramSteps = kUnitOrdinates;
inline constexpr std::int32_t kMaxReaches = 20;     // reaches of a Rational basin (NR)

// A count of the deck and the capacity it keeps within: the one table of
// them, which the card readers, the deck model, the JSON reader and the
// schema read.  A count above `most` is refused with the limit report; one
// below `least` too, where `least` is a limit (INT32_MIN: none, a count
// below 0 reads as no entries).  A list holds max(least, 0) entries at
// least.
struct Capacity {
  std::string_view count;  // the count's name on its card (NRATIO)
  std::int32_t least;
  std::int32_t most;
  std::string_view what;   // what it counts, for the limit report
};

inline constexpr std::int32_t kNoLeast = INT32_MIN;
inline constexpr Capacity kYearsCapacity{"NYEAR", kNoLeast, kMaxYears, "return periods"};
inline constexpr Capacity kRatiosCapacity{"NRATIO", kNoLeast, kMaxRatios, "intensity ratios"};
inline constexpr Capacity kRainStepsCapacity{"NRAIN", kNoLeast, kMaxRainSteps,
                                             "rainfall steps, IDUR / TSTEP"};
inline constexpr Capacity kZonesCapacity{"NA", 1, kMaxZones, "zones"};
inline constexpr Capacity kReachesCapacity{"NR", kNoLeast, kMaxReaches, "reaches"};
// The lines the free list S1 takes (blank lines passed over, values carried
// on): a run passes over any number, a deck made from data (JSON) as many
// as a JSON deck may hold bytes, so that its cards are no larger than it.
inline constexpr Capacity kFreeListLinesCapacity{"S1_LINES", 1, 64 << 20,
                                                 "lines of the free list S1"};

// Where a count is read: one beyond its capacity, or below its least,
// ends the run with the limit report (F6900) before any table is touched.
inline void keep_within(const CardSource& deck, const Capacity& c, std::int32_t value) {
  if (value > c.most) raise_limit(deck, c.count, value, c.most, c.what);
  if (c.least != kNoLeast && value < c.least) raise_below_limit(deck, c.count, value, c.least, c.what);
}

// The drawing surface of the rainfall charts and the hydrograph plot.
inline constexpr std::int32_t kGridRows = 200;
inline constexpr std::int32_t kGridColumns = 360;
// The rainfall chart: time labels under its bars.
inline constexpr std::int32_t kMaxTimeLabels = 80;
// The hydrograph plot: a larger peak is not plotted (its scale ends there).
inline constexpr float kLargestPlottedPeak = 50000.0f;

// The job data, one entry a return period.
using Years = Array<std::int32_t, kMaxYears>;  // IYEAR: return periods, years
using Rains = Array<real, kMaxYears>;          // RAIN: design daily rainfall, mm
// The basin's title: 80 characters, four a word.
using Title = Array<Word, 20>;
// REFF: effective rainfall, mm per step, by step and return period.
using RainfallTable = Table<real, kMaxRainSteps, kMaxYears>;
// The unit-hydrograph block UH/TUH: 100 cells, ordinates 1 to 50 used.
using Ordinates = Array<real, 2 * kUnitOrdinates>;
// One flood hydrograph: a value per ordinate.
using Hydrograph = Array<real, kUnitOrdinates>;

}  // namespace df
