#include "flood/plot_scale.h"

namespace df {

real peak_discharge(const Run& run, const std::int32_t& IYR) {
  real QMAX = run.QHYD(1, IYR);
  for (std::int32_t K = 2; K <= 100; ++K)
    if (run.QHYD(K, IYR) >= QMAX) QMAX = run.QHYD(K, IYR);
  return QMAX;
}

real full_scale(const real& QMAX) {
  real TOP = 200.0f;
  for (std::int32_t K = 1; K < 250; ++K) {
    if (TOP >= QMAX) break;
    TOP = TOP + 200.0f;
  }
  return TOP;
}

std::int32_t point_height(const real& Q, const real& DQ) {
  return to_int(Q / DQ + 0.5f);
}

}  // namespace df
