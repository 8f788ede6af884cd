// The published envelopes of observed extremes that a basin's results are
// held against: sanity bounds, never design values.  Pure arithmetic on
// stored values (no card, no record), evaluated in extended precision and
// rounded once to single precision; the floating-point flags are put aside
// while they are worked, so that a bound asked beside the run never ends it.
//
//   Francou-Rodier:  Q = 1e6 x (AREA / 1e8)^(1 - K/10)   Q m3/s, AREA km2;
//                    K = 6 envelopes the world's maximum observed floods
//                    (Rodier and Roche, World Catalogue of Maximum Observed
//                    Floods, 1984)
//   Jennings:        P = 422 x D^0.475                   P mm, D hours;
//                    the world's greatest point rainfalls (Jennings, 1950)
//   Hack:            L = 1.27 x AREA^0.6                 L km, AREA km2;
//                    main channel length (Hack, 1957: 1.4 A^0.6 in miles)
#pragma once

#include <optional>

namespace df {

// The envelope of the world's maximum observed floods.
inline constexpr float kFrancouRodierEnvelopeK = 6.0f;

// Jennings' and Hack's coefficients (the check's messages quote them).
inline constexpr float kJenningsDepth = 422.0f;  // mm in the first hour
inline constexpr float kJenningsExponent = 0.475f;
inline constexpr float kHackLength = 1.27f;      // km for 1 km2
inline constexpr float kHackExponent = 0.6f;

// K of a peak Q (m3/s) from a basin of AREA km2:
// K = 10 x (1 - log(Q / 1e6) / log(AREA / 1e8)).  None where the form is
// undefined: a peak or an area of zero or less, an area of exactly 1e8 km2
// (where every curve meets), a value that is not finite.
std::optional<float> francou_rodier_k(float AREA, float Q);

// The peak (m3/s) of the curve K for a basin of AREA km2; 0 for an area of
// zero or less.
float francou_rodier_peak(float AREA, float K);

// The world-record point rainfall depth (mm) in D hours; 0 for D of zero
// or less.
float jennings_depth(float D);

// The main channel length (km) that a basin of AREA km2 usually has; 0 for
// an area of zero or less.
float hack_length(float AREA);

}  // namespace df
