#include "flood/hydrograph_plot.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "flood/plot_scale.h"
#include "recio/writer.h"

namespace df {

const Layout kFloodPlotTitle(
    "'1',/,/,40X,'F L O O D   H Y D R O G R A P H ( C =',F4.2,' )',/,/,/");

namespace {

const Layout kPlainLine("17X,106A1");
const Layout kFloodCaptionLine("7X,'FLOOD',5X,106A1");
const Layout kDischargeCaptionLine("7X,'DISCHARGE ',106A1");
const Layout kCmsCaptionLine("7X,'(CMS)',5X,106A1");
const Layout kLabelledLine("9X,F7.1,'-',106A1");
const Layout kTimeAxis("/,17X,10(F5.1,5X)");
const Layout kPeakLine(
    "/,100X,'TIME IN HOURS',/,/,/,/,41X,I5,'-YR',1X,'PEAK FLOOD DISCHARGE',/,/,"
    "53X,'Q=',F9.2,'(CMS)'");

// Line 126 is discharge 0 and line 26 the full scale; line 1 is the top
// frame.  Column 3 + L is the time L x DT.
constexpr std::int32_t kLines = 126;
constexpr std::int32_t kColumns = 106;
constexpr std::int32_t kZeroLine = 126;
constexpr std::int32_t kFullScaleLine = 26;
constexpr std::int32_t kPoints = 100;

// The points by chart line: the first point on each line, and after each
// point the next on the same line.  A line is drawn with its own points
// just before it is written, into one line's cells: nothing of the chart
// is kept but the line at hand, which stays in the cache with the record.
class PointLines {
 public:
  void add(std::int32_t line, std::int32_t L) {
    next_[L] = first_[line];
    first_[line] = L;
  }
  std::int32_t first(std::int32_t line) const { return first_[line]; }
  std::int32_t next(std::int32_t L) const { return next_[L]; }

 private:
  std::array<std::int32_t, kLines + 1> first_{};  // 0: no point on the line
  std::array<std::int32_t, kPoints + 1> next_{};
};

// A negative discharge would lie below the bottom line, off the chart: it
// is left out rather than drawn outside the grid.  Every height is worked
// out before the plot's first record, so that a height that fails ends the
// run before any of it is written.
PointLines place_points(const Run& run, const std::int32_t& IYR, const real& DQ) {
  PointLines points;
  for (std::int32_t L = 1; L <= kPoints; ++L) {
    const std::int32_t NPOS = point_height(run.QHYD(L, IYR), DQ);
    if (NPOS < 0) continue;
    const std::int32_t line = kZeroLine - NPOS;
    if (line < 1) raise_index(static_cast<std::size_t>(line), kLines);
    points.add(line, L);
  }
  return points;
}

// Line I of the chart: the side frames, blanks between them or, on the top
// and bottom lines, dashes; then a star at column 3 + L for each point L on
// the line.
class ChartLine {
 public:
  CharRun draw(std::int32_t I, const PointLines& points) {
    const char inside = (I == 1 || I == kLines) ? '-' : ' ';
    cells_[0] = 'I';
    std::memset(cells_ + 1, inside, kColumns - 2);
    cells_[kColumns - 1] = 'I';
    for (std::int32_t L = points.first(I); L != 0; L = points.next(L)) cells_[L + 2] = '*';
    return {cells_, kColumns};
  }

 private:
  char cells_[kColumns];
};

const Layout& caption_layout(std::int32_t I) {
  switch (I) {
    case 2: return kFloodCaptionLine;
    case 3: return kDischargeCaptionLine;
    case 4: return kCmsCaptionLine;
    default: return kPlainLine;
  }
}

void write_line(Run& run, const Layout& layout, const real* label, CharRun cells) {
  ItemList<2> items;
  if (label) items.push(*label);
  items.push(cells);
  LAYOUT_WRITE(run.out(), layout, items);
}

// Labels every ten lines from the full scale down to zero, counted down by
// DQ one line at a time.
void write_grid(Run& run, const real& TOP, const real& DQ, const PointLines& points) {
  ChartLine line;
  std::int32_t N10 = 0;
  real YLAB = TOP;
  for (std::int32_t I = 1; I <= kLines; ++I) {
    const CharRun cells = line.draw(I, points);
    if (I == kFullScaleLine) {
      write_line(run, kLabelledLine, &TOP, cells);
      continue;
    }
    if (I > kFullScaleLine) {
      N10 = N10 + 1;
      // TOP - n x DQ is a whole number below 50000: exact, nothing to raise.
      YLAB.store_unchecked(YLAB - DQ);
      if (N10 == 10) {
        N10 = 0;
        write_line(run, kLabelledLine, &YLAB, cells);
        continue;
      }
    }
    write_line(run, caption_layout(I), nullptr, cells);
  }
}

// TAX(K) = (K - 1) x DT for the 100 points, of which every tenth is printed.
// Each is a product of finite values, so only an overflow can arise, and the
// largest in size, TAX(100), overflows when any does: the printed ones and
// that one are formed, and one read of the flags before the axis is written
// ends the run as a store-by-store check of all 100 would.
void write_time_axis(Run& run, const real& DT) {
  ItemList<10> labels;
  labels.push(real(X(0) * DT));  // checked, as the first store of such a loop is
  for (std::int32_t K = 11; K <= kPoints; K += 10) {
    real TAX;
    TAX.store_unchecked(X(K - 1) * DT);
    labels.push(TAX);
  }
  real LAST;
  LAST.store_unchecked(X(kPoints - 1) * DT);
  check_fp(LAST.v);
  LAYOUT_WRITE(run.out(), kTimeAxis, labels);
}

}  // namespace

void HYDROGRAPH_PLOT(Run& run, const std::int32_t& IYR, const real& DT, const real& C,
                     const Years& IYEAR) {
  const real QMAX = peak_discharge(run, IYR);
  if (stored_above(QMAX, real(kLargestPlottedPeak))) return;
  const real TOP = full_scale(QMAX);
  const real DQ(TOP / 100.0f);
  const PointLines points = place_points(run, IYR, DQ);
  LAYOUT_WRITE(run.out(), kFloodPlotTitle, {C});
  write_grid(run, TOP, DQ, points);
  write_time_axis(run, DT);
  LAYOUT_WRITE(run.out(), kPeakLine, {IYEAR(IYR), QMAX});
}

}  // namespace df
