// The frame of a basin's chart and its scales, worked out from the results
// alone (no drawing): where the plot stands in the picture, the round ticks
// of its axes and how far the floods stay below the rainfall that hangs
// from the top.  The chart draws with them and writes them into its
// metadata, and the tests read them from there.
#pragma once

#include <string>
#include <vector>

#include "export/basin_results.h"

namespace df {

// The picture, in pixels, and the plot inside it.
inline constexpr double kChartWidth = 960.0;
inline constexpr double kChartHeight = 600.0;
inline constexpr double kPlotLeft = 90.0;
inline constexpr double kPlotRight = kChartWidth - 220.0;
inline constexpr double kPlotTop = 60.0;
inline constexpr double kPlotBottom = kChartHeight - 70.0;

// The hydrograph peaks fill at most this share of the plot's height from
// the bottom and the hyetograph at most that share from the top, so that
// the two never meet: a twentieth of the height stays free between them.
inline constexpr double kFloodShare = 0.6;
inline constexpr double kRainShare = 0.35;

// The colour of the k-th return period's lines and bars (from 0), the
// twelve of a job in turn; a rainfall bar is filled halfway to white.
struct Colour {
  double r, g, b;
};
const Colour& series_colour(std::size_t k);
// "#1f78b5": the colour as a page that draws the chart's data writes it.
std::string colour_hex(const Colour& c);

// A straight map from data to drawing: px = origin + scale x value.
struct Axis {
  double origin;
  double scale;
  double at(double v) const { return origin + scale * v; }
};

// An axis from 0 to `top` in steps of `step`: the values of its ticks.
struct Scale {
  double top = 1.0;
  double step = 1.0;
  std::vector<double> ticks() const;
};

// A round step of about a fifth of the range: 1, 2 or 5 times a power of ten.
double round_step(double range);

// From 0 to the smallest multiple of the round step that holds `value`.
Scale round_scale(double value);

struct HydrographFrame {
  Scale time;   // hours; top is the end of the time axis
  Scale flood;  // m3/s, upwards from the bottom
  Scale rain;   // mm per step, downwards from the top
  Axis x, q, r;
  double flood_top_px = kPlotBottom;  // the highest point of any flood
  double rain_bottom_px = kPlotTop;   // the lowest end of any rainfall bar
  // The free height between the floods and the rainfall, in pixels.
  double headroom() const { return flood_top_px - rain_bottom_px; }
};

HydrographFrame hydrograph_frame(const BasinResults& b);

// The time from which a flood stays below 1 % of its peak: the ordinate
// after the last one that reaches it, or the last ordinate when that one
// does.  Zero for a flood without a positive peak.
float fallen_time(const Series& s);

// A value as the report's Fw.d field writes it, without the blanks before
// it: 80.45 for F9.2, 3.0 or .5 for F5.1 (no digit before the point of a
// value below 1), asterisks when it does not fit.
std::string report_number(float value, int width, int digits);

// A peak's label as the report writes its numbers: the discharge as the
// plot's Q= and the summary table (F9.2) in m³/s, the time as the table's
// TIME column (F5.1): "80.45 m³/s", "at 3.0 h".
std::string peak_discharge_label(float QMAX);
std::string peak_time_label(float hours);

// A peak discharge of the Kajiyama or the Rational table (F10.2).
std::string peak_bar_label(float QPK);

}  // namespace df
