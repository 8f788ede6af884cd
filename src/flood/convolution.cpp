#include "flood/convolution.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace df {
namespace {

constexpr std::int32_t kRows = kUnitOrdinates;  // ordinates of every flood hydrograph
constexpr std::int32_t kSteps = static_cast<std::int32_t>(decltype(RunTables::QBLK)::columns());
static_assert(kRows % 2 == 0, "the rows are summed in pairs");

// Rows K and K + 1: their times TUH = DT x K, their totals QSUM, each row
// of QBLK added in rainfall-step order and rounded after each addition,
// and QFL = C x QSUM.  The two rows are added side by side, so that each
// addition waits only for the one before it in its own row.  Every value
// is a sum or a product of finite stored values, so only an overflow can
// arise in the rows (the invalid that 0 x an infinite total or an infinite
// difference would raise after it is outranked by it), and their flags are
// left to the one read after the last row.  A row's cells lie side by
// side: its last cell is reached checked, and the others lie before it.
void sum_row_pair(Run& run, std::int32_t K, std::int32_t NRAIN, const real& C, const real& DT) {
  real first = 0.0f;
  real second = 0.0f;
  run.TUH(K).store_unchecked(DT * X(K));
  if (NRAIN >= 1) {
    const real* a = &run.QBLK(K, NRAIN) - (NRAIN - 1);
    run.TUH(K + 1).store_unchecked(DT * X(K + 1));
    const real* b = &run.QBLK(K + 1, NRAIN) - (NRAIN - 1);
    for (std::int32_t J = 0; J < NRAIN; ++J) {
      first.store_unchecked(first + a[J]);
      second.store_unchecked(second + b[J]);
    }
  } else {
    run.TUH(K + 1).store_unchecked(DT * X(K + 1));
  }
  run.QSUM(K) = first;
  run.QFL(K).store_unchecked(C * first);
  run.QSUM(K + 1) = second;
  run.QFL(K + 1).store_unchecked(C * second);
}

// How many of the first S steps have started by row K: step J starts at
// row (J - 1) x NS + 1, every step at row 1 when NS is 0.
std::int32_t steps_started(std::int32_t K, std::int32_t S, std::int32_t NS) {
  if (NS <= 0) return S;
  return std::min(S, (K - 1) / NS + 1);
}

// Row K of QBLK for steps 1 to S: the response to a step that has started,
// its rainfall R times the ordinate (K - start + 1) below its start, and
// the cells of the steps still to start cleared.  A row's cells lie side by
// side, so the row is written along its cells.
void fill_row(Run& run, std::int32_t K, std::int32_t S, std::int32_t NS, const real* R) {
  real* row = &run.QBLK(K, 1);
  const real* ordinate = run.UH.data() + (K - 1);  // UH(K); UH(K - n) lies n before it
  const std::int32_t started = steps_started(K, S, NS);
  for (std::int32_t J = 0; J < started; ++J)
    row[J].store_unchecked(R[J] * ordinate[-static_cast<std::ptrdiff_t>(J) * NS]);
  for (std::int32_t J = started; J < S; ++J) row[J] = 0.0f;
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
// cells first.  It is written row by row, each row along its cells.  The
// products are of finite stored values after a checked store, so their
// flags are read once after the table (real::store_unchecked): one read a
// cell would make each product wait for the whole latency of the one
// before.
void convolve_rain_steps(Run& run, const std::int32_t& IYR, const std::int32_t& NS) {
  const std::int32_t NRAIN = run.STORM.NRAIN;
  if (NRAIN < 1) return;
  // The first product is stored checked: it takes up any flag raised before
  // the convolution, as the first store of a cell-by-cell loop would.  The
  // rows form it again, to the same value.
  run.QBLK(1, 1) = run.REFF(1, IYR) * run.UH(1);
  // The steps the table holds: with NS below zero step 2 would start above
  // row 1, and the table has kSteps columns.  Step by step, the steps before
  // the first that does not fit are complete when it ends the run at its
  // first cell outside the table.
  const std::int32_t held = NS < 0 ? 1 : std::min(NRAIN, kSteps);
  std::array<real, kSteps> R;
  for (std::int32_t J = 1; J <= held; ++J) R[static_cast<std::size_t>(J - 1)] = run.REFF(J, IYR);
  for (std::int32_t K = 1; K <= kRows; ++K) fill_row(run, K, held, NS, R.data());
  if (held < NRAIN) {
    const std::int32_t J = held + 1;
    const std::int64_t KS = start_row(J, NS);
    static_cast<void>(run.QBLK(KS < 1 ? KS : 1, J));  // outside the table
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
  for (std::int32_t K = 1; K <= kRows; K += 2) sum_row_pair(run, K, run.STORM.NRAIN, C, DT);
  check_fp_after_stores();
}

void keep_hydrograph(Run& run, const std::int32_t& IYR) {
  for (std::int32_t K = 1; K <= kRows; ++K) run.QHYD(K, IYR) = run.QFL(K);
}

}  // namespace df
