#include "flood/plot_scale.h"

namespace df {

namespace {

using Hydrographs = decltype(RunTables::QHYD);
constexpr std::int32_t kHydrographRows = 100;
static_assert(kHydrographRows <= static_cast<std::int32_t>(Hydrographs::rows()));

// Row K of a column of QHYD, once row 1 of that column has been read checked.
const real& row_of(const real* column, std::int32_t K) {
  return column[static_cast<std::ptrdiff_t>(K - 1) * Hydrographs::columns()];
}

}  // namespace

// The discharges were checked when they were stored: their comparisons read
// no flags.
real peak_discharge(const Run& run, const std::int32_t& IYR) {
  const real* column = &run.QHYD(1, IYR);
  real QMAX = column[0];
  for (std::int32_t K = 2; K <= kHydrographRows; ++K)
    if (stored_at_least(row_of(column, K), QMAX)) QMAX = row_of(column, K);
  return QMAX;
}

// 200 x K is exact in single precision for every K here, so neither the
// additions nor the comparisons can raise anything, and no flag is read.
real full_scale(const real& QMAX) {
  real TOP = 200.0f;
  for (std::int32_t K = 1; K < 250; ++K) {
    if (stored_at_least(TOP, QMAX)) break;
    TOP.store_unchecked(TOP + 200.0f);
  }
  return TOP;
}

}  // namespace df
