// The Rational formula with a concentration time summed reach by reach:
//
//   TC = sum of DELT(I),  RI = RAIN / TC,  QR = RI x C x AREA x 0.2778
//
// the travel time of each reach coming from one of three formulas.  Reach
// lengths and falls are in m, entering the formulas in km; times are in
// hours.  Pure arithmetic: no card, no record.
#pragma once

#include <cstdint>

#include "run/capacities.h"
#include "arith/array.h"
#include "arith/real.h"

namespace df {

// The reach arrays hold at most this many reaches.
using Reaches = Array<real, kMaxReaches>;

// The travel-time formula chosen on the basin card.
inline constexpr std::int32_t KF_KIRPICH = 2;
inline constexpr std::int32_t KF_SLOPE_POWER = 3;
inline constexpr std::int32_t KF_RZIHA = 1;

// The formula a KF value selects: 2 Kirpich, 3 the slope power, any other
// value Rziha's.
constexpr std::int32_t selected_formula(std::int32_t KF) {
  return KF == KF_KIRPICH || KF == KF_SLOPE_POWER ? KF : KF_RZIHA;
}
// Any other value selects the Rziha velocity form.

// Travel time (h) of one reach of length DELL and fall DELH (m).
real kirpich_time(real DELL, real DELH);
real slope_power_time(real DELL, real DELH);
real rziha_time(real DELL, real DELH);
real travel_time(std::int32_t KF, real DELL, real DELH);

// The travel times of reaches 1..NR and their running sums, in reach order.
struct ChannelSums {
  real SUML;  // m
  real SUMH;  // m
  real TC;    // h, the concentration time
};
ChannelSums travel_times(std::int32_t NR, std::int32_t KF, const Reaches& DELL,
                         const Reaches& DELH, Reaches& DELT);

// RI(J) and QR(J) for the return periods 1..NYEAR.
void rational_peaks(std::int32_t NYEAR, const Rains& RAIN, real TC, real C,
                    real AREA, Rains& RI, Rains& QR);

// BL: the basin length in km from the channel length in m.
real basin_length(real SUML);

}  // namespace df
