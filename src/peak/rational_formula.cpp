/*
 * Turns reach lengths and falls into travel times, then into peak flows. travel_times sends each
 * reach through travel_time and sums what comes back; its TC is the divisor rational_peaks
 * expects, and its SUML is what basin_length converts. Nothing is kept between calls, so DELT, RI
 * and QR belong to the caller.
 */
#include "peak/rational_formula.h"

#include "arith/stored_power.h"

namespace df {
namespace {

real slope(real DELL, real DELH) {
  const real SLOPE(DELH / DELL);
  return SLOPE;
}

}  // namespace

real kirpich_time(real DELL, real DELH) {
  const real SLOPE = slope(DELL, DELH);
  const real DELT(0.06626f * pow(0.001f * DELL, 0.77f) / pow(SLOPE, 0.385f));
  return DELT;
}

real slope_power_time(real DELL, real DELH) {
  const real SLOPE = slope(DELL, DELH);
  // A fall of 10 m over 1000 m gives P = 0.01^0.515 = 0.0933, so DELT = 0.444 / (60 x 0.0933) =
  // 0.079 h.
  const real DELT(stored_from_power(
      SLOPE, 0.515f, [&](X P) { return 0.444f * (0.001f * DELL) / (60.0f * P); }));
  return DELT;
}

// The velocity W is in km/h.
real rziha_time(real DELL, real DELH) {
  const real SLOPE = slope(DELL, DELH);
  const real W(stored_from_power(SLOPE, 0.6f, [](X P) { return 72.0f * P; }));
  const real DELT(0.001f * DELL / W);
  return DELT;
}

real travel_time(std::int32_t KF, real DELL, real DELH) {
  switch (selected_formula(KF)) {
    case KF_KIRPICH: return kirpich_time(DELL, DELH);
    case KF_SLOPE_POWER: return slope_power_time(DELL, DELH);
    default: return rziha_time(DELL, DELH);
  }
}

ChannelSums travel_times(std::int32_t NR, std::int32_t KF, const Reaches& DELL,
                         const Reaches& DELH, Reaches& DELT) {
  ChannelSums s{0.0f, 0.0f, 0.0f};
  for (std::int32_t I = 1; I <= NR; ++I) {
    DELT(I) = travel_time(KF, DELL(I), DELH(I));
    s.TC = s.TC + DELT(I);
    s.SUMH = s.SUMH + DELH(I);
    s.SUML = s.SUML + DELL(I);
  }
  return s;
}

// 0.2778 = 1/3.6 turns mm/h on km2 into m3/s.
void rational_peaks(std::int32_t NYEAR, const Rains& RAIN, real TC, real C,
                    real AREA, Rains& RI, Rains& QR) {
  for (std::int32_t J = 1; J <= NYEAR; ++J) {
    // RAIN 120 mm over TC 2 h gives RI 60 mm/h; C 0.5 and AREA 10 km2 then give QR 83.34 m3/s.
    RI(J) = RAIN(J) / TC;
    QR(J) = RI(J) * C * AREA * 0.2778f;
  }
}

real basin_length(real SUML) {
  const real BL(SUML / 1000.0f);
  return BL;
}

}  // namespace df
