#include "flood/convolution.h"

namespace df {
namespace {

constexpr std::int32_t kRows = kUnitOrdinates;  // ordinates of every flood hydrograph

// Row K: its time TUH(K) = DT x K, its total QSUM(K), the row of QBLK
// added in rainfall-step order and rounded after each addition, and
// QFL(K) = C x QSUM(K).  Every value is a sum or a product of finite stored
// values, so only an overflow can arise in the row (the invalid that 0 x an
// infinite total or an infinite difference would raise after it is
// outranked by it), and its flags are left to the one read after the last
// row.  A row's cells lie side by side: its last cell is reached checked,
// and the others lie before it.
void sum_row(Run& run, std::int32_t K, std::int32_t NRAIN, const real& C, const real& DT) {
  run.TUH(K).store_unchecked(DT * X(K));
  real total = 0.0f;
  if (NRAIN >= 1) {
    const real* row = &run.QBLK(K, NRAIN) - (NRAIN - 1);
    for (std::int32_t J = 0; J < NRAIN; ++J) total.store_unchecked(total + row[J]);
  }
  run.QSUM(K) = total;
  run.QFL(K).store_unchecked(C * total);
}

}  // namespace

std::int64_t start_row(std::int32_t J, std::int32_t NS) {
  // Wide, so that a very small DT (a huge NS) cannot wrap the start row
  // back into the table: such a step simply starts after row 50.
  return std::int64_t{J - 1} * NS + 1;
}

bool reaches_hydrograph(std::int32_t J, std::int32_t NS) { return start_row(J, NS) <= kRows; }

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
  // The first product is stored checked: it takes up any flag raised before
  // the convolution, as the first store of a cell-by-cell loop would.  The
  // loop forms it again, to the same value.
  run.QBLK(1, 1) = run.REFF(1, IYR) * run.UH(1);
  for (std::int32_t J = 1; J <= NRAIN; ++J) {
    const std::int64_t KS = start_row(J, NS);
    const std::int64_t cleared = KS > kRows ? kRows : KS - 1;
    for (std::int64_t K = 1; K <= cleared; ++K) run.QBLK(K, J) = 0.0f;
    if (KS > kRows) continue;
    const real R = run.REFF(J, IYR);
    for (std::int64_t I = 1; I <= kRows + 1 - KS; ++I)
      run.QBLK(KS + I - 1, J).store_unchecked(R * run.UH(I));
  }
  check_fp_after_stores();
}

// Nothing is written or compared between the rows, so one read of the
// flags covers all fifty, before the tables can show any of them.  The
// time of row 1 is stored checked first: it takes up a flag raised before
// the sums, as the first store of a row-by-row check would (the loop forms
// it again, to the same value).
void sum_responses(Run& run, const real& C, const real& DT) {
  run.TUH(1) = DT * X(1);
  for (std::int32_t K = 1; K <= kRows; ++K) sum_row(run, K, run.STORM.NRAIN, C, DT);
  check_fp_after_stores();
}

void keep_hydrograph(Run& run, const std::int32_t& IYR) {
  for (std::int32_t K = 1; K <= kRows; ++K) run.QHYD(K, IYR) = run.QFL(K);
}

}  // namespace df
