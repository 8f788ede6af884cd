/*
 * Solves the Francou-Rodier curve for K or for the peak, and evaluates the rainfall and
 * channel-length power laws. Each function screens its arguments, then holds a KeptFlags object
 * across long double arithmetic that ends in one narrowing to float. They share only constants, so
 * call order is free.
 */
#include "run/envelopes.h"

#include <cmath>

#include "arith/kept_flags.h"

namespace df {
namespace {

// The Francou-Rodier pole: every curve passes through 1e6 m3/s at 1e8 km2.
constexpr float kPoleQ = 1.0e6f;
constexpr float kPoleArea = 1.0e8f;

// A power of a positive value, rounded once.
float stored(long double value) { return static_cast<float>(value); }

}  // namespace

std::optional<float> francou_rodier_k(float AREA, float Q) {
  // The negated comparisons also catch NaN; at the pole area the divisor below would be log10(1) =
  // 0.
  if (!(AREA > 0.0f) || !(Q > 0.0f) || !std::isfinite(AREA) || !std::isfinite(Q) ||
      AREA == kPoleArea)
    return std::nullopt;
  const KeptFlags kept;
  const long double ratio = std::log10(static_cast<long double>(Q) / kPoleQ) /
                            std::log10(static_cast<long double>(AREA) / kPoleArea);
  // AREA = 1e4 and Q = 1e4 give ratio -2 / -4 = 0.5, so K = 5.
  const float K = stored(10.0f * (1.0f - ratio));
  if (!std::isfinite(K)) return std::nullopt;
  return K;
}

float francou_rodier_peak(float AREA, float K) {
  if (!(AREA > 0.0f)) return 0.0f;
  const KeptFlags kept;
  // Inverts francou_rodier_k: AREA = 1e4 with K = 5 gives 1e6 x 0.0001^0.5 = 1e4.
  return stored(kPoleQ * std::pow(static_cast<long double>(AREA) / kPoleArea,
                                  1.0f - static_cast<long double>(K) / 10.0f));
}

float jennings_depth(float D) {
  if (!(D > 0.0f)) return 0.0f;
  const KeptFlags kept;
  return stored(kJenningsDepth *
                std::pow(static_cast<long double>(D), static_cast<long double>(kJenningsExponent)));
}

float hack_length(float AREA) {
  // NaN fails this comparison too and yields 0.
  if (!(AREA > 0.0f)) return 0.0f;
  const KeptFlags kept;
  return stored(kHackLength *
                std::pow(static_cast<long double>(AREA), static_cast<long double>(kHackExponent)));
}

}  // namespace df
