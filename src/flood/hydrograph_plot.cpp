#include "flood/hydrograph_plot.h"

#include <cstddef>
#include <cstdint>

#include "flood/plot_scale.h"
#include "recio/writer.h"

namespace df {

const Layout kFloodPlotTitle(
    "'1',/,/,40X,'F L O O D   H Y D R O G R A P H ( C =',F4.2,' )',/,/,/",
    "the title of the hydrograph plot");

namespace {

const Layout kPlainLine("17X,106A1");
const Layout kFloodCaptionLine("7X,'FLOOD',5X,106A1");
const Layout kDischargeCaptionLine("7X,'DISCHARGE ',106A1");
const Layout kCmsCaptionLine("7X,'(CMS)',5X,106A1");
const Layout kLabelledLine("9X,F7.1,'-',106A1",
    "the discharge scale of the hydrograph plot");
const Layout kTimeAxis("/,17X,10(F5.1,5X)",
    "the time axis of the hydrograph plot");
const Layout kPeakLine(
    "/,100X,'TIME IN HOURS',/,/,/,/,41X,I5,'-YR',1X,'PEAK FLOOD DISCHARGE',/,/,"
    "53X,'Q=',F9.2,'(CMS)'",
    "the peak under the hydrograph plot");

// Line 126 is discharge 0 and line 26 the full scale; line 1 is the top
// frame.  Column 3 + L is the time L x DT.
constexpr std::int32_t kLines = 126;
constexpr std::int32_t kColumns = 106;
constexpr std::int32_t kZeroLine = 126;
constexpr std::int32_t kFullScaleLine = 26;
constexpr std::int32_t kPoints = 100;

// The chart line of each point, 0 for a point left off the chart, padded
// with zeros to a whole number of 16-byte lanes.  A line is drawn with its
// own points just before it is written, into one line's cells, by one
// comparison a point: nothing of the chart is kept but the line at hand,
// which stays in the cache with the record.
class PointLines {
 public:
  static constexpr std::size_t kPadded = 112;
  static_assert(kPadded >= kPoints && kPadded % 16 == 0);

  void place(std::int32_t L, std::int32_t line) {
    line_[static_cast<std::size_t>(L - 1)] = static_cast<std::uint8_t>(line);
  }
  const std::uint8_t* lines() const { return line_; }

 private:
  alignas(16) std::uint8_t line_[kPadded] = {};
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
    points.place(L, line);
  }
  return points;
}

// Line I of the chart: the side frames, blanks between them or, on the top
// and bottom lines, dashes; and a star at column 3 + L for each point L on
// the line.  The points' columns are filled from the points' lines, the
// padding beyond them with the inside, before the right frame is set.
class ChartLine {
 public:
  CharRun draw(std::int32_t I, const PointLines& points) {
    const char inside = (I == 1 || I == kLines) ? '-' : ' ';
    const auto here = static_cast<std::uint8_t>(I);
    const std::uint8_t* line = points.lines();
    char* columns = cells_ + 3;  // point L at column 3 + L
    for (std::size_t k = 0; k < PointLines::kPadded; ++k) columns[k] = line[k] == here ? '*' : inside;
    cells_[0] = 'I';
    cells_[1] = inside;
    cells_[2] = inside;
    cells_[kColumns - 1] = 'I';
    return {cells_, kColumns};
  }

 private:
  static_assert(3 + kPoints + 2 == kColumns - 1, "two blank columns after the last point");
  char cells_[3 + PointLines::kPadded];
};

const Layout& caption_layout(std::int32_t I) {
  switch (I) {
    case 2: return kFloodCaptionLine;
    case 3: return kDischargeCaptionLine;
    case 4: return kCmsCaptionLine;
    default: return kPlainLine;
  }
}

void write_line(Unit& out, const Layout& layout, const real* label, CharRun cells) {
  ItemList<2> items;
  if (label) items.push(*label);
  items.push(cells);
  LAYOUT_WRITE(out, layout, items);
}

// Labels every ten lines from the full scale down to zero, counted down by
// DQ one line at a time.
void write_grid(Run& run, const real& TOP, const real& DQ, const PointLines& points) {
  Unit& out = run.out();  // the report, for all 126 lines
  ChartLine line;
  std::int32_t N10 = 0;
  real YLAB = TOP;
  for (std::int32_t I = 1; I <= kLines; ++I) {
    const CharRun cells = line.draw(I, points);
    if (I == kFullScaleLine) {
      write_line(out, kLabelledLine, &TOP, cells);
      continue;
    }
    if (I > kFullScaleLine) {
      N10 = N10 + 1;
      // TOP - n x DQ is a whole number below 50000: exact, nothing to raise.
      YLAB.store_unchecked(YLAB - DQ);
      if (N10 == 10) {
        N10 = 0;
        write_line(out, kLabelledLine, &YLAB, cells);
        continue;
      }
    }
    write_line(out, caption_layout(I), nullptr, cells);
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
