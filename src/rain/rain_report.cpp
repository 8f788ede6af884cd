#include "rain/rain_report.h"

#include <cstring>

#include "rain/storm_formula.h"
#include "recio/writer.h"

namespace df {
namespace {

const Layout kChartTitle("'1',/,26X,'RAINFALL',/,26X,'HYETOGRAPH',/");
const Layout kChartRainfall("23X,I5,'-YR DAILY RAINFALL =',F7.2,/",
    "the title of the rainfall chart");
const Layout kAxisTitleRainfall("12X,'RAINFALL   ',100A1");
const Layout kAxisTitleIntensity("12X,'INTENSITY  ',100A1");
const Layout kAxisTitleUnit("12X,'(MM/HR)    ',100A1");
const Layout kGridRow("23X,100A1");
const Layout kLevelRow("16X,I4,3X,100A1",
    "the scale of the rainfall chart");
const Layout kTimeLabels("25X,20I4",
    "the time axis of the rainfall chart");
const Layout kTimeCaption("/,26X,'TIME(HRS)'");

// The three words of the axis title stand in front of the first grid rows.
const Layout* const kAxisTitle[] = {&kAxisTitleRainfall, &kAxisTitleIntensity,
                                    &kAxisTitleUnit};

// Four title rows and two frame rows around the NH levels of the bars.
constexpr std::int32_t kRowsBesideLevels = 6;
constexpr std::int32_t kMaxLevels = kGridRows - kRowsBesideLevels;
// The frame and the blank column on either side of the bars.
constexpr std::int32_t kColumnsBesideBars = 4;

// A chart too small for its own frame would put the frame outside the grid:
// refused like a deck beyond a capacity (raise_below_limit).

// One grid row stands for 2 mm; a value is rounded to its level, halves up.
std::int32_t level_of(real value) { return to_int(value / 2.0f + 0.5f); }

// The steps' depths were checked when they were stored: their comparisons
// read no flags.
real largest_step(const RainfallTable& REFF, std::int32_t J, std::int32_t NRAIN) {
  real EMAX = REFF(1, J);
  for (std::int32_t I = 2; I <= NRAIN; ++I)
    if (stored_at_least(REFF(I, J), EMAX)) EMAX = REFF(I, J);
  return EMAX;
}

void size_chart(Run& run, std::int32_t J, Chart& chart) {
  const std::int32_t NRAIN = run.STORM.NRAIN;
  chart.NCOL = NRAIN + kColumnsBesideBars;
  if (chart.NCOL < 1)
    raise_below_limit(run.in(), "NRAIN", NRAIN, 1 - kColumnsBesideBars,
                 "the rainfall chart needs NRAIN + 4 grid columns");
  chart.NH = level_of(largest_step(run.REFF, J, NRAIN));
  if (chart.NH > kMaxLevels)
    raise_limit(run.in(), "NH", chart.NH, kMaxLevels,
                "levels of the rainfall chart, 200 grid rows");
  if (chart.NH < 1 - kRowsBesideLevels)
    raise_below_limit(run.in(), "NH", chart.NH, 1 - kRowsBesideLevels,
                 "the rainfall chart needs NH + 6 grid rows");
  chart.NROW = chart.NH + kRowsBesideLevels;
}

// The frame: blank rows between an I at either end, and the top and bottom
// rows all dashes, corners included.  A row of the grid lies side by side,
// so each row is filled as one stretch once its ends are known to lie in
// the grid; a chart wider than the grid ends the run at the first cell
// beyond it, where a cell-by-cell fill would.
void draw_frame(Run& run, const Chart& chart) {
  auto& grid = run.PLOTGRID;
  const std::int32_t width = static_cast<std::int32_t>(grid.columns());
  if (chart.NCOL > width) static_cast<void>(grid(1, width + 1));
  for (std::int32_t R = 1; R <= chart.NROW; ++R) {
    char* row = &grid(R, 1);
    if (R == 1 || R == chart.NROW) {
      std::memset(row, '-', static_cast<std::size_t>(chart.NCOL));
      continue;
    }
    std::memset(row, ' ', static_cast<std::size_t>(chart.NCOL));
    row[0] = 'I';
    row[chart.NCOL - 1] = 'I';
  }
}

// The height of each bar, in levels.
void size_bars(Run& run, std::int32_t J, Chart& chart) {
  for (std::int32_t K = 1; K <= run.STORM.NRAIN; ++K) chart.heights(K) = level_of(run.REFF(K, J));
}

// Each bar stands on the bottom frame, one column per step, two columns in
// from the side frame.
void draw_bars(Run& run, const Chart& chart) {
  for (std::int32_t K = 1; K <= run.STORM.NRAIN; ++K) {
    const std::int32_t H = chart.heights(K);
    for (std::int32_t R = chart.NROW - H; R <= chart.NROW - 1; ++R)
      run.PLOTGRID(R, K + 2) = '*';
  }
}

// The labels count 4 hours apart when the step is one hour and 2 apart
// otherwise; label k stands under the bar of step 4 x k whatever the step
// (each label is 4 columns wide, a column a bar).
constexpr std::int32_t kBarsPerLabel = 4;

std::int32_t label_spacing(real TSTEP) { return TSTEP == 1.0f ? 4 : 2; }

void label_time_axis(Run& run, Chart& chart) {
  const std::int32_t spacing = label_spacing(run.STORM.TSTEP);
  chart.NLAB = run.STORM.IDUR / spacing;
  if (chart.NLAB > kMaxTimeLabels)
    raise_limit(run.in(), "NLAB", chart.NLAB, kMaxTimeLabels,
                "time-axis labels of the rainfall chart");
  for (std::int32_t k = 1; k <= chart.NLAB; ++k) chart.labels(k) = spacing * k;
}

// Row 6 is the level of the highest bar and always shows its value; below it
// the levels that are multiples of 5 show theirs, down to the bottom frame.
bool shows_level(std::int32_t R, const Chart& chart) {
  return R == 6 || (R > 6 && (chart.NROW - R) % 5 == 0);
}

void write_grid_row(Run& run, std::int32_t R, const Chart& chart) {
  ItemList<2> items;
  const Layout* layout = &kGridRow;
  if (R <= 3) {
    layout = kAxisTitle[R - 1];
  } else if (shows_level(R, chart)) {
    layout = &kLevelRow;
    items.push(2 * (chart.NROW - R));
  }
  items.push(row_cells(run.PLOTGRID, R, chart.NCOL));
  LAYOUT_WRITE(run.out(), *layout, items);
}

void write_chart(Run& run, std::int32_t J, const Rains& RAIN,
                 const Years& IYEAR, const Chart& chart) {
  LAYOUT_WRITE(run.out(), kChartTitle);
  LAYOUT_WRITE(run.out(), kChartRainfall, {IYEAR(J), RAIN(J)});
  for (std::int32_t R = 1; R <= chart.NROW; ++R) write_grid_row(run, R, chart);
  ItemList<kMaxTimeLabels> labels;
  for (std::int32_t k = 1; k <= chart.NLAB; ++k) labels.push(chart.labels(k));
  LAYOUT_WRITE(run.out(), kTimeLabels, labels);
  LAYOUT_WRITE(run.out(), kTimeCaption);
}

}  // namespace

bool labels_name_the_hours(real TSTEP) {
  return X(label_spacing(TSTEP)) == X(kBarsPerLabel) * TSTEP;
}

void plan_chart(Run& run, const std::int32_t& J, Chart& chart) {
  run.trace().rainfall_chart(J);
  run.computing("the rainfall chart", run.job.IYEAR(J), run.computed_from());
  size_chart(run, J, chart);
  size_bars(run, J, chart);
  label_time_axis(run, chart);
}

void RAIN_REPORT(Run& run, const std::int32_t& J, const Rains& RAIN,
                 const Years& IYEAR) {
  Chart chart;
  plan_chart(run, J, chart);
  draw_frame(run, chart);
  draw_bars(run, chart);
  write_chart(run, J, RAIN, IYEAR, chart);
}

}  // namespace df
