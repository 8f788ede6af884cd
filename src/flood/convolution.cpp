#include "flood/convolution.h"

namespace df {
namespace {

constexpr std::int32_t kRows = kUnitOrdinates;  // ordinates of every flood hydrograph

// Within the tables (the storm's steps, the return period and the step
// count known to keep every cell inside) the cells are indexed plainly, and
// the stores are products and sums of finite stored values after a checked
// store, so their flags are read once after the loop (real::store_unchecked):
// a flag read waits for the arithmetic before it, and one read a cell made
// each product and each sum cost its whole latency.  Outside them every
// index and every store is checked, so that an overflow before a cell
// outside a table is reported first, as the formulas' order has it.
struct CheckedCells {
  Run& run;
  real& QBLK(std::int64_t K, std::int32_t J) const { return run.QBLK(K, J); }
  static void put(real& cell, X x) { cell = x; }
  static void after_the_stores() {}
};

struct PlainCells {
  real* blocks;
  const real* rains;
  const real* ordinates;
  static constexpr std::ptrdiff_t kBlockColumns = decltype(Run::QBLK)::columns();
  static constexpr std::ptrdiff_t kRainColumns = decltype(Run::REFF)::columns();
  real& QBLK(std::int64_t K, std::int32_t J) const { return blocks[(K - 1) * kBlockColumns + J - 1]; }
  real REFF(std::int32_t J) const { return rains[(J - 1) * kRainColumns]; }
  real UH(std::int64_t I) const { return ordinates[I - 1]; }
  static void put(real& cell, X x) { cell.store_unchecked(x); }
  static void after_the_stores() { check_fp_after_stores(); }
};

// Cell by cell, in the order of the formulas: all the cells cleared, then
// each step's response from its start row down.
void convolve_checked(Run& run, std::int32_t IYR, std::int32_t NRAIN, std::int32_t NS) {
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

// Within the tables every cell of a column is written once, the rows above
// the step's start cleared and the rest its response: the same table as
// clearing all the cells first, without a clearing pass over every row.
void convolve_inside(const PlainCells& t, std::int32_t NRAIN, std::int32_t NS) {
  if (NRAIN < 1) return;
  // The first product is stored checked: it takes up any flag raised before
  // the convolution, as the first store of the cell-by-cell loop would.  The
  // loop forms it again, to the same value.
  t.QBLK(1, 1) = t.REFF(1) * t.UH(1);
  for (std::int32_t J = 1; J <= NRAIN; ++J) {
    // Wide, as in the cell-by-cell loop; rows from KS on hold the response.
    const std::int64_t KS = std::int64_t{J - 1} * NS + 1;
    const std::int64_t cleared = KS > kRows ? kRows : KS - 1;
    for (std::int64_t K = 1; K <= cleared; ++K) t.QBLK(K, J) = 0.0f;
    if (KS > kRows) continue;
    const real R = t.REFF(J);
    for (std::int64_t I = 1; I <= kRows + 1 - KS; ++I) t.put(t.QBLK(KS + I - 1, J), R * t.UH(I));
  }
  t.after_the_stores();
}

// Every cell reached lies inside the tables when the storm's steps are
// within the columns of QBLK and the rows of REFF, the return period within
// the columns of REFF, and each step starts no earlier than the one before;
// the rows then run from 1 to 50 and the ordinates from 1 to 50.
bool inside_the_tables(std::int32_t NRAIN, std::int32_t IYR, std::int32_t NS) {
  return NRAIN <= static_cast<std::int32_t>(decltype(Run::QBLK)::columns()) &&
         NRAIN <= static_cast<std::int32_t>(decltype(Run::REFF)::rows()) && IYR >= 1 &&
         IYR <= static_cast<std::int32_t>(decltype(Run::REFF)::columns()) && NS >= 0 &&
         kRows <= static_cast<std::int32_t>(decltype(Run::UH)::size());
}

// The time of row K is stored checked before the row's sum, so the sum
// begins with no failure pending.  K is exact in single precision and DT x K
// exact in extended precision, so the time stored from K held as a real is
// the same single value, formed and checked in the SSE unit rather than
// through the x87 status word, which waits for the whole x87 pipeline.
template <class Cells>
void sum_rows(Run& run, const Cells& t, std::int32_t NRAIN, const real& C, const real& DT) {
  for (std::int32_t K = 1; K <= kRows; ++K) {
    const real STEPS{X(K)};
    run.TUH(K) = DT * STEPS;
    // The total is kept in a register between the additions: QSUM(K) ends
    // with the same sum, added in rainfall-step order.
    real total = 0.0f;
    for (std::int32_t J = 1; J <= NRAIN; ++J) t.put(total, total + t.QBLK(K, J));
    run.QSUM(K) = total;
    t.after_the_stores();
    run.QFL(K) = C * run.QSUM(K);
  }
}

}  // namespace

std::int32_t steps_per_rain_step(const real& DT, const real& TSTEP) {
  return to_int(X(1.0f) / DT * TSTEP);
}

void convolve_rain_steps(Run& run, const std::int32_t& IYR, const std::int32_t& NS) {
  const std::int32_t NRAIN = run.STORM.NRAIN;
  if (!inside_the_tables(NRAIN, IYR, NS)) {
    convolve_checked(run, IYR, NRAIN, NS);
    return;
  }
  convolve_inside(PlainCells{run.QBLK.data(), run.REFF.data() + (IYR - 1), run.UH.data()}, NRAIN, NS);
}

void sum_responses(Run& run, const real& C, const real& DT) {
  const std::int32_t NRAIN = run.STORM.NRAIN;
  if (NRAIN > static_cast<std::int32_t>(decltype(Run::QBLK)::columns())) {
    sum_rows(run, CheckedCells{run}, NRAIN, C, DT);
    return;
  }
  sum_rows(run, PlainCells{run.QBLK.data(), nullptr, nullptr}, NRAIN, C, DT);
}

void keep_hydrograph(Run& run, const std::int32_t& IYR) {
  for (std::int32_t K = 1; K <= kRows; ++K) run.QHYD(K, IYR) = run.QFL(K);
}

}  // namespace df
