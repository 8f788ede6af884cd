#include "flood/convolution.h"

namespace df {
namespace {

constexpr std::int32_t kRows = 50;  // ordinates of every flood hydrograph

}  // namespace

std::int32_t steps_per_rain_step(const real& DT, const real& TSTEP) {
  return to_int(X(1.0f) / DT * TSTEP);
}

void convolve_rain_steps(Run& run, const std::int32_t& IYR, const std::int32_t& NS) {
  const std::int32_t NRAIN = run.STORM.NRAIN;
  for (std::int32_t K = 1; K <= kRows; ++K)
    for (std::int32_t J = 1; J <= NRAIN; ++J) run.QBLK(K, J) = 0.0f;
  for (std::int32_t J = 1; J <= NRAIN; ++J) {
    // Wide, so that a very small DT (a huge NS) cannot wrap the start row
    // back into the table: such a step simply starts after row 50.
    const std::int64_t KS = std::int64_t{J - 1} * NS + 1;
    for (std::int64_t I = 1; I <= kRows + 1 - KS; ++I)
      run.QBLK(KS + I - 1, J) = run.REFF(J, IYR) * run.UH(I);
  }
}

void sum_responses(Run& run, const real& C, const real& DT) {
  const std::int32_t NRAIN = run.STORM.NRAIN;
  for (std::int32_t K = 1; K <= kRows; ++K) {
    run.TUH(K) = DT * X(K);
    run.QSUM(K) = 0.0f;
    for (std::int32_t J = 1; J <= NRAIN; ++J) run.QSUM(K) = run.QSUM(K) + run.QBLK(K, J);
    run.QFL(K) = C * run.QSUM(K);
  }
}

void keep_hydrograph(Run& run, const std::int32_t& IYR) {
  for (std::int32_t K = 1; K <= kRows; ++K) run.QHYD(K, IYR) = run.QFL(K);
}

}  // namespace df
