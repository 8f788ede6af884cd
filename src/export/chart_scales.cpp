/*
 * Turns a basin's results into the numbers a chart is drawn with: axis ranges, pixel maps, colours
 * and label texts. hydrograph_frame first fixes the three scales, then derives the pixel maps from
 * their tops, and last uses those maps to place the highest flood and the longest rainfall bar.
 * The scales rest on round_step, and the time axis also on fallen_time.
 */
#include "export/chart_scales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "arith/kept_flags.h"
#include "recio/number_format.h"

namespace df {
namespace {

// The time axis ends where every flood has fallen below this share of its
// peak.
constexpr double kFallenShare = 0.01;

// A quotient that is a whole number but for the rounding of the division
// (80 mm / 0.35 / 20) counts as that number.
double whole_steps(double value, double step) { return std::ceil(value / step - 1e-9); }

// Starts from zero, so no series, or only negative values, give 0; hydrograph_frame raises that to
// 1e-3 before it divides by a scale's top.
float highest(const std::vector<Series>& all) {
  float top = 0.0f;
  for (const Series& s : all)
    for (const float v : s.value) top = std::max(top, v);
  return top;
}

float latest(const std::vector<Series>& all) {
  float end = 0.0f;
  for (const Series& s : all)
    for (const float t : s.time) end = std::max(end, t);
  return end;
}

// Up to the tick after every flood has fallen, but not past the last step.
Scale time_scale(const std::vector<Series>& floods) {
  const double last = std::max(latest(floods), 1e-3f);
  double fallen = 0.0;
  for (const Series& s : floods) fallen = std::max<double>(fallen, fallen_time(s));
  if (!(fallen > 0.0)) fallen = last;
  const double step = round_step(fallen);
  // With floods fallen at 23 h the step is 5 and the axis would end at 25; a last ordinate at 24 h
  // cuts it to 24, so the top need not be a tick.
  return {std::min(std::max(step, whole_steps(fallen, step) * step), last), step};
}

// The highest flood point that lies on the time axis (the lines run on to
// their 50th ordinate, cut off at the frame).
float highest_shown(const std::vector<Series>& floods, double end) {
  float top = 0.0f;
  for (const Series& s : floods)
    for (std::size_t k = 0; k < s.value.size(); ++k)
      if (s.time[k] <= end) top = std::max(top, s.value[k]);
  return top;
}

const Colour kPalette[] = {
    {0.12, 0.47, 0.71}, {1.00, 0.50, 0.05}, {0.17, 0.63, 0.17}, {0.84, 0.15, 0.16},
    {0.58, 0.40, 0.74}, {0.55, 0.34, 0.29}, {0.89, 0.47, 0.76}, {0.50, 0.50, 0.50},
    {0.74, 0.74, 0.13}, {0.09, 0.75, 0.81}, {0.00, 0.00, 0.55}, {0.40, 0.00, 0.20},
};

}  // namespace

const Colour& series_colour(std::size_t k) { return kPalette[k % std::size(kPalette)]; }

std::string colour_hex(const Colour& c) {
  char text[8];
  const auto part = [](double v) { return static_cast<int>(std::lround(v * 255.0)); };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", part(c.r), part(c.g), part(c.b));
  return text;
}

std::vector<double> Scale::ticks() const {
  std::vector<double> t;
  // Each tick is multiplied out, so rounding does not add up; the small allowance keeps a last
  // tick that lands just above the top.
  for (int k = 0; k * step <= top + step * 1e-6; ++k) t.push_back(k * step);
  return t;
}

double round_step(double range) {
  if (!(range > 0.0)) return 1.0;
  const double rough = range / 5.0;
  // For a range of 23, rough is 4.6 and power 1, so 5 is taken; for 35, rough is 7 and the step
  // becomes 10.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 5.0})
    if (m * power >= rough * (1.0 - 1e-9)) return m * power;
  return 10.0 * power;
}

Scale round_scale(double value) {
  const double step = round_step(value);
  return {std::max(step, whole_steps(value, step) * step), step};
}

float fallen_time(const Series& s) {
  const std::size_t peak = peak_row(s);
  // peak_row counts from 1, with 0 for no peak, hence the index one lower.
  if (peak == 0 || !(s.value[peak - 1] > 0.0f)) return 0.0f;
  const double low = kFallenShare * s.value[peak - 1];
  std::size_t last = peak - 1;
  // Runs to the end instead of stopping at the first low value: for 50, 100, 3, 0.5, 2, 0.4 the
  // limit is 1 and the sixth ordinate's time is returned.
  for (std::size_t k = peak; k < s.value.size(); ++k)
    if (s.value[k] >= low) last = k;
  return s.time[std::min(last + 1, s.value.size() - 1)];
}

HydrographFrame hydrograph_frame(const BasinResults& b) {
  KeptFlags kept;
  HydrographFrame f;
  f.time = time_scale(b.floods);
  f.flood = round_scale(std::max(highest(b.floods) / kFloodShare, 1e-3));
  f.rain = round_scale(std::max(highest(b.rain) / kRainShare, 1e-3));
  f.x = {kPlotLeft, (kPlotRight - kPlotLeft) / f.time.top};
  // Pixels count downwards, so the flood scale is negative.
  f.q = {kPlotBottom, -(kPlotBottom - kPlotTop) / f.flood.top};
  f.r = {kPlotTop, (kPlotBottom - kPlotTop) / f.rain.top};
  f.flood_top_px = f.q.at(highest_shown(b.floods, f.time.top));
  f.rain_bottom_px = f.r.at(highest(b.rain));
  return f;
}

std::string report_number(float value, int width, int digits) {
  char field[32];
  put_real(field, value, width, digits);
  const std::string_view text(field, static_cast<std::size_t>(width));
  // An all-blank field gives npos, which min turns into an empty text.
  return std::string(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

std::string peak_discharge_label(float QMAX) {
  return report_number(QMAX, 9, 2) + " m\u00b3/s";
}

std::string peak_time_label(float hours) { return "at " + report_number(hours, 5, 1) + " h"; }

std::string peak_bar_label(float QPK) { return report_number(QPK, 10, 2); }

}  // namespace df
