// The method of a job, from card J4's METHOD: 1 Nakayasu, 2 area routing,
// 3 Kajiyama, 4 Rational; any other value is the Nakayasu method, as in the
// classic program, whose dispatch fell through to it.
#pragma once

#include <cstdint>

namespace df {

inline constexpr std::int32_t kNakayasu = 1;
inline constexpr std::int32_t kAreaRouting = 2;
inline constexpr std::int32_t kKajiyama = 3;
inline constexpr std::int32_t kRational = 4;

// The method that a METHOD value selects (1 to 4).
constexpr std::int32_t selected_method(std::int32_t METHOD) {
  return METHOD == kAreaRouting || METHOD == kKajiyama || METHOD == kRational ? METHOD
                                                                                : kNakayasu;
}

// The unit-hydrograph methods convolve a design storm: their jobs have the
// storm cards; the peak formulas take the daily rainfall alone.
constexpr bool takes_storm(std::int32_t METHOD) {
  const std::int32_t m = selected_method(METHOD);
  return m == kNakayasu || m == kAreaRouting;
}

}  // namespace df
