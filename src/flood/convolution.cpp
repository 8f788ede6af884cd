#include "flood/convolution.h"

namespace df {
namespace {

constexpr std::int32_t kRows = kUnitOrdinates;  // ordinates of every flood hydrograph

// The time of row K is stored checked before the row's sum, so the sum
// begins with no failure pending.  K is exact in single precision and DT x K
// exact in extended precision, so the time stored from K held as a real is
// the same single value, formed and checked in the SSE unit rather than
// through the x87 status word, which waits for the whole x87 pipeline.
void sum_row(Run& run, std::int32_t K, std::int32_t NRAIN, const real& C, const real& DT) {
  const real STEPS{X(K)};
  run.TUH(K) = DT * STEPS;
  // The total is kept in a register between the additions: QSUM(K) ends
  // with the same sum, added in rainfall-step order.
  // A row's cells lie side by side: its last cell is reached checked, and
  // the others lie before it.
  real total = 0.0f;
  if (NRAIN >= 1) {
    const real* row = &run.QBLK(K, NRAIN) - (NRAIN - 1);
    for (std::int32_t J = 0; J < NRAIN; ++J) total.store_unchecked(total + row[J]);
  }
  run.QSUM(K) = total;
  check_fp_after_stores();
  run.QFL(K) = C * run.QSUM(K);
}

}  // namespace

std::int32_t steps_per_rain_step(const real& DT, const real& TSTEP) {
  return to_int(X(1.0f) / DT * TSTEP);
}

// Every cell of a step's column is written once: the rows above the step's
// start cleared, the rest its response; the same table as clearing all the
// cells first.  The products are of finite stored values after a checked
// store, so their flags are read once after the loop (real::store_unchecked):
// one read a cell would make each product wait for the whole latency of the
// one before.
void convolve_rain_steps(Run& run, const std::int32_t& IYR, const std::int32_t& NS) {
  const std::int32_t NRAIN = run.STORM.NRAIN;
  if (NRAIN < 1) return;
  for (std::int32_t J = 1; J <= NRAIN; ++J) {
    // Wide, so that a very small DT (a huge NS) cannot wrap the start row
    // back into the table: such a step simply starts after row 50.
    const std::int64_t KS = std::int64_t{J - 1} * NS + 1;
    const std::int64_t cleared = KS > kRows ? kRows : KS - 1;
    for (std::int64_t K = 1; K <= cleared; ++K) run.QBLK(K, J) = 0.0f;
    if (KS > kRows) continue;
    const real R = run.REFF(J, IYR);
    for (std::int64_t I = 1; I <= kRows + 1 - KS; ++I)
      run.QBLK(KS + I - 1, J).store_unchecked(R * run.UH(I));
  }
  check_fp_after_stores();
}

// Each row's sum is of finite stored values after the checked store of its
// time, so its flags are read once, after QSUM(K) is stored.
void sum_responses(Run& run, const real& C, const real& DT) {
  for (std::int32_t K = 1; K <= kRows; ++K) sum_row(run, K, run.STORM.NRAIN, C, DT);
}

void keep_hydrograph(Run& run, const std::int32_t& IYR) {
  for (std::int32_t K = 1; K <= kRows; ++K) run.QHYD(K, IYR) = run.QFL(K);
}

}  // namespace df
