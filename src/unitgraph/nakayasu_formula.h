// The Nakayasu synthetic unit hydrograph: a rising limb that is a power of
// time up to the peak, then three falling limbs decaying in powers of 0.3 on
// the time scale T03 (peak to 30 % of the peak).
#pragma once

#include <cstdint>

#include "arith/array.h"
#include "arith/real.h"
#include "unitgraph/unit_ordinates.h"

namespace df {

using OrdinateRatios = Array<real, kUnitOrdinates>;  // UR: ordinate as a fraction of the peak

// TG, hours: the lag changes form at a basin length of 15 km.
real lag_time(real XL);

// T03, hours.
real recession_time(real AREA, real XL);

// TP, hours: TG plus 0.8 DT, put on the half-hour grid when DT is at most
// half an hour so that short steps see a peak time the storm grid can hold.
real time_to_peak(real TG, real DT);

// UR at time t: the rising limb up to TP, then the three falling limbs.
real ordinate_ratio(real t, real TP, real T03);

// UR(1..50) at the times I x DT.
void ordinate_ratios(OrdinateRatios& UR, real DT, real TP, real T03);

// QP, m3/s per mm: 1 mm over AREA km2 (0.2778 = 1/3.6 turns mm km2 per hour
// into m3/s) spread over the Nakayasu time base 0.3 TP + T03.
real peak_discharge(real AREA, real TP, real T03);

// Steps shorter than half an hour hand on S-curve differences.
inline constexpr float kSCurveBelowDT = 0.5f;  // h
bool takes_s_curve(real DT);

// UH(I) becomes the sum of the four most recent ordinates (the S-curve lagged
// four steps): the response to the unit rainfall spread over four short steps.
void convert_by_s_curve(Ordinates& UH);

// VOL, mm: the runoff depth that UH(1..50) represents over the basin.
real runoff_depth(const Ordinates& UH, real DT, real AREA);

// The unit hydrograph of a basin card, in the order the routine works.
struct NakayasuShape {
  real TG, T03, TP, QP;
  OrdinateRatios UR;
};

// TUH(1..50) = I x DT, then TG, T03, TP, UR and QP of the card's XL, AREA
// and DT.
void nakayasu_shape(real XL, real AREA, real DT, Ordinates& TUH, NakayasuShape& shape);

// UH(I) = UR(I) x QP, I = 1..50: the ordinates as the report prints them.
void scale_to_peak(Ordinates& UH, const OrdinateRatios& UR, real QP);

// The ordinates handed on to the flood hydrograph (the S-curve conversion
// when DT is below half an hour), and their volume check VOL.
real hand_on(Ordinates& UH, real DT, real AREA);

}  // namespace df
