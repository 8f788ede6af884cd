#include "peak/kajiyama_formula.h"

#include "arith/stored_power.h"

namespace df {
namespace {

constexpr float kCK[NCK] = {0.0072f, 0.0080f, 0.0088f, 0.0096f, 0.0104f};

// Basins above this area (km2) take the flatter exponent and the factor.
constexpr float kThresholdArea = 42.9f;

}  // namespace

real CK(std::int32_t J) {
  if (J < 1 || J > NCK) raise_index(static_cast<std::size_t>(J), NCK);
  return kCK[J - 1];
}

// XL must not be zero. A basin of 50 km2 and 10 km gives 50 / 100 + 4 = 4.5.
real kajiyama_shape(real XL, real AREA) {
  const real FK(AREA / (XL * XL) + 4.0f);
  return FK;
}

void kajiyama_base_peaks(std::int32_t NYEAR, const Rains& RAIN, real FK,
                         KajiyamaTable& QK) {
  for (std::int32_t I = 1; I <= NYEAR; ++I)
    for (std::int32_t J = 1; J <= NCK; ++J)
      QK(I, J) = (RAIN(I) + 310.0f) * CK(J) * FK;
}

AreaExponent kajiyama_area_exponent(real AREA) {
  AreaExponent a;
  // A basin of exactly 42.9 km2 takes the lower branch. AREA must be positive for the logarithm;
  // at 100 km2 it is 2, so EK = 0.6784 - 0.0202 = 0.6582.
  if (AREA > kThresholdArea) {
    a.EK = 0.6784f - 0.0101f * log10(AREA);
    a.GK = 1.886f;
    a.factored = true;
  } else {
    a.EK = 1.016f - 0.1135f * log10(AREA);
    a.GK = 1.0f;
    a.factored = false;
  }
  return a;
}

void kajiyama_peaks(std::int32_t NYEAR, const Rains& RAIN, real XL, real AREA,
                    KajiyamaTable& QPK) {
  const real FK = kajiyama_shape(XL, AREA);
  KajiyamaTable QK;
  kajiyama_base_peaks(NYEAR, RAIN, FK, QK);
  const AreaExponent a = kajiyama_area_exponent(AREA);
  if (NYEAR < 1) return;
  // The area's power is the same for every return period: it is raised
  // once, where the first period would raise it.
  const real APOW(stored_power(AREA, a.EK));
  for (std::int32_t I = 1; I <= NYEAR; ++I) {
    for (std::int32_t J = 1; J <= NCK; ++J) {
      if (a.factored)
        QPK(I, J) = APOW * QK(I, J) * a.GK;
      else
        QPK(I, J) = APOW * QK(I, J);
    }
  }
}

}  // namespace df
