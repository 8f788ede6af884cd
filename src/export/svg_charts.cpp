#include "export/svg_charts.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "export/csv_results.h"
#include "export/ascii_text.h"
#include "export/quiet_fp.h"

namespace df {
namespace {

constexpr double kWidth = 960.0;
constexpr double kHeight = 600.0;
constexpr double kLeft = 90.0;
constexpr double kRight = kWidth - 190.0;
constexpr double kTop = 60.0;
constexpr double kBottom = kHeight - 70.0;

// The hydrograph peaks fill the lower part of the chart, the hyetograph hangs
// in the upper part, so that the two seldom cross.
constexpr double kFloodShare = 0.6;
constexpr double kRainShare = 0.35;

struct Colour {
  double r, g, b;
};
const Colour kPalette[] = {
    {0.12, 0.47, 0.71}, {1.00, 0.50, 0.05}, {0.17, 0.63, 0.17}, {0.84, 0.15, 0.16},
    {0.58, 0.40, 0.74}, {0.55, 0.34, 0.29}, {0.89, 0.47, 0.76}, {0.50, 0.50, 0.50},
    {0.74, 0.74, 0.13}, {0.09, 0.75, 0.81}, {0.00, 0.00, 0.55}, {0.40, 0.00, 0.20},
};
const Colour& colour(std::size_t k) { return kPalette[k % std::size(kPalette)]; }

// A straight map from data to drawing: px = origin + scale x value.
struct Axis {
  double origin;
  double scale;
  double at(double v) const { return origin + scale * v; }
};

// A round step of about a fifth of the range: 1, 2 or 5 times a power of ten.
double round_step(double range) {
  if (!(range > 0.0)) return 1.0;
  const double rough = range / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  return 10.0 * power;
}

// The smallest multiple of the round step that holds `value`.
double round_top(double value) {
  const double step = round_step(value);
  return std::max(step, std::ceil(value / step) * step);
}

std::string number_label(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

class Canvas {
 public:
  Canvas() {
    surface_ = cairo_svg_surface_create_for_stream(&Canvas::append, &svg_, kWidth, kHeight);
    cairo_svg_surface_set_document_unit(surface_, CAIRO_SVG_UNIT_PX);
    cr_ = cairo_create(surface_);
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr_, 1.0, 1.0, 1.0);
    cairo_paint(cr_);
  }
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() { return cr_; }

  // The finished SVG with the chart's metadata before its closing tag.
  std::string finish(const std::string& metadata) {
    cairo_surface_finish(surface_);
    std::string svg = svg_;
    const auto end = svg.rfind("</svg>");
    if (end != std::string::npos)
      svg.insert(end, "<metadata id=\"designflood-chart\">" + metadata + "</metadata>\n");
    return svg;
  }

  void text(double x, double y, const std::string& s, double size, double align = 0.0) {
    const std::string t = printable_ascii(s);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, t.c_str(), &e);
    cairo_move_to(cr_, x - align * e.x_advance, y);
    cairo_set_source_rgb(cr_, 0.1, 0.1, 0.1);
    cairo_show_text(cr_, t.c_str());
  }

  void vertical_text(double x, double y, const std::string& s, double size) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, -M_PI / 2.0);
    text(0.0, 0.0, s, size, 0.5);
    cairo_restore(cr_);
  }

  void line(double x0, double y0, double x1, double y1, double width = 1.0) {
    cairo_set_source_rgb(cr_, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
  }

  void set(const Colour& c, double alpha = 1.0) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

 private:
  static cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  }

  std::string svg_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

std::string heading(const BasinResults& b, const char* what) {
  return "Job " + std::to_string(b.job) + ", basin " + std::to_string(b.basin) + ": " + b.title +
         " - " + what;
}

void frame(Canvas& c) {
  c.line(kLeft, kBottom, kRight, kBottom);
  c.line(kLeft, kTop, kRight, kTop);
  c.line(kLeft, kTop, kLeft, kBottom);
  c.line(kRight, kTop, kRight, kBottom);
}

// Ticks and labels along the time axis (bottom) and a value axis.
void time_ticks(Canvas& c, const Axis& x, double top) {
  const double step = round_step(top);
  for (double t = 0.0; t <= top + step * 1e-6; t += step) {
    c.line(x.at(t), kBottom, x.at(t), kBottom + 5.0);
    c.text(x.at(t), kBottom + 18.0, number_label(t), 11.0, 0.5);
  }
  c.text((kLeft + kRight) / 2.0, kBottom + 44.0, "time (h)", 13.0, 0.5);
}

void value_ticks(Canvas& c, const Axis& y, double lo, double hi, double edge, double side,
                 const std::string& label) {
  const double step = round_step(hi - lo);
  for (double v = lo; v <= hi + step * 1e-6; v += step) {
    c.line(edge, y.at(v), edge + 5.0 * side, y.at(v));
    c.text(edge + 8.0 * side, y.at(v) + 4.0, number_label(v), 11.0, side < 0 ? 1.0 : 0.0);
  }
  c.vertical_text(edge + (side < 0 ? -62.0 : 62.0), (kTop + kBottom) / 2.0, label, 13.0);
}

void legend(Canvas& c, std::size_t k, const std::string& label, bool bar) {
  const double y = kTop + 12.0 + 20.0 * static_cast<double>(k);
  c.set(colour(k));
  if (bar) {
    cairo_rectangle(c.cr(), kRight + 70.0, y - 9.0, 20.0, 10.0);
    cairo_fill(c.cr());
  } else {
    // A little wider than the hydrograph lines themselves, which a reader of
    // the SVG tells apart by their width.
    cairo_set_line_width(c.cr(), 3.0);
    cairo_move_to(c.cr(), kRight + 70.0, y - 4.0);
    cairo_line_to(c.cr(), kRight + 90.0, y - 4.0);
    cairo_stroke(c.cr());
  }
  c.text(kRight + 96.0, y, label, 11.0);
}

std::string axis_json(const char* name, const Axis& a) {
  return std::string("\"") + name + "\":{\"origin_px\":" + number_label(a.origin) +
         ",\"px_per_unit\":" + shortest_text(static_cast<float>(a.scale)) + "}";
}

std::string basin_json(const BasinResults& b, const char* kind) {
  return "\"job\":" + std::to_string(b.job) + ",\"basin\":" + std::to_string(b.basin) +
         ",\"method\":" + std::to_string(b.method) + ",\"kind\":\"" + kind + "\"";
}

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

// Bars of effective rainfall hanging from the top axis, one outline per
// return period in the colour of its hydrograph.
void hyetograph(Canvas& c, const BasinResults& b, const Axis& x, const Axis& rain) {
  for (std::size_t k = b.rain.size(); k-- > 0;) {
    const Series& s = b.rain[k];
    for (std::size_t j = 0; j < s.value.size(); ++j) {
      if (!(s.value[j] > 0.0f)) continue;
      const double x0 = x.at(s.time[j] - b.rain_step);
      cairo_rectangle(c.cr(), x0, kTop, x.at(s.time[j]) - x0, rain.at(s.value[j]) - kTop);
    }
    c.set(colour(k), 0.18);
    cairo_fill_preserve(c.cr());
    c.set(colour(k), 0.8);
    cairo_set_line_width(c.cr(), 0.8);
    cairo_stroke(c.cr());
  }
}

std::string hydrograph_chart(const BasinResults& b) {
  Canvas c;
  const double t_top = round_top(std::max(latest(b.floods), 1e-3f));
  const double q_top = round_top(std::max(highest(b.floods) / kFloodShare, 1e-3));
  const double r_top = round_top(std::max(highest(b.rain) / kRainShare, 1e-3));
  const Axis x{kLeft, (kRight - kLeft) / t_top};
  const Axis q{kBottom, -(kBottom - kTop) / q_top};
  const Axis rain{kTop, (kBottom - kTop) / r_top};

  c.text(kLeft, 30.0, heading(b, "flood hydrographs"), 15.0);
  hyetograph(c, b, x, rain);
  frame(c);
  time_ticks(c, x, t_top);
  value_ticks(c, q, 0.0, q_top, kLeft, -1.0, "discharge (m3/s)");
  value_ticks(c, Axis{kTop, rain.scale}, 0.0, r_top, kRight, 1.0, "effective rainfall (mm)");

  std::string series;
  for (std::size_t k = 0; k < b.floods.size(); ++k) {
    const Series& s = b.floods[k];
    c.set(colour(k));
    cairo_set_line_width(c.cr(), 2.0);
    cairo_new_path(c.cr());  // text leaves a current point behind
    for (std::size_t j = 0; j < s.value.size(); ++j)
      cairo_line_to(c.cr(), x.at(s.time[j]), q.at(s.value[j]));
    cairo_stroke(c.cr());
    legend(c, k, std::to_string(s.years) + "-yr flood", false);
    series.append(k ? "," : "").append("{\"years\":").append(std::to_string(s.years)).append("}");
  }
  return c.finish(std::string("{") + basin_json(b, "hydrograph") + "," + axis_json("x", x) + "," +
                  axis_json("y", q) + ",\"series\":[" + series + "]}");
}

std::string peak_chart(const BasinResults& b) {
  Canvas c;
  std::vector<std::int32_t> years;
  std::vector<float> coefficients;
  for (const PeakValue& p : b.peaks) {
    if (std::find(years.begin(), years.end(), p.years) == years.end()) years.push_back(p.years);
    if (std::find(coefficients.begin(), coefficients.end(), p.coefficient) == coefficients.end())
      coefficients.push_back(p.coefficient);
  }
  float top = 0.0f;
  for (const PeakValue& p : b.peaks) top = std::max(top, p.value);
  const double q_top = round_top(std::max(top * 1.1, 1e-3));
  const Axis q{kBottom, -(kBottom - kTop) / q_top};
  const double group = (kRight - kLeft) / static_cast<double>(std::max<std::size_t>(years.size(), 1));
  const double bar = group * 0.8 / static_cast<double>(std::max<std::size_t>(coefficients.size(), 1));

  c.text(kLeft, 30.0,
         heading(b, selected_method(b.method) == 3 ? "peak discharges by the Kajiyama formula"
                                                   : "peak discharges by the Rational formula"),
         15.0);
  for (const PeakValue& p : b.peaks) {
    const auto g = std::find(years.begin(), years.end(), p.years) - years.begin();
    const auto k = std::find(coefficients.begin(), coefficients.end(), p.coefficient) -
                   coefficients.begin();
    const double x0 = kLeft + group * (static_cast<double>(g) + 0.1) + bar * static_cast<double>(k);
    c.set(colour(static_cast<std::size_t>(k)));
    cairo_rectangle(c.cr(), x0, q.at(p.value), bar * 0.9, kBottom - q.at(p.value));
    cairo_fill(c.cr());
  }
  frame(c);
  for (std::size_t g = 0; g < years.size(); ++g)
    c.text(kLeft + group * (static_cast<double>(g) + 0.5), kBottom + 18.0,
           std::to_string(years[g]), 11.0, 0.5);
  c.text((kLeft + kRight) / 2.0, kBottom + 44.0, "return period (years)", 13.0, 0.5);
  value_ticks(c, q, 0.0, q_top, kLeft, -1.0, "peak discharge (m3/s)");
  for (std::size_t k = 0; k < coefficients.size(); ++k)
    legend(c, k, "C = " + shortest_text(coefficients[k]), true);
  return c.finish(std::string("{") + basin_json(b, "peaks") + "," + axis_json("y", q) + "}");
}

}  // namespace

std::string chart_svg(const BasinResults& b) {
  QuietFp quiet;
  const std::int32_t method = selected_method(b.method);
  return method == 3 || method == 4 ? peak_chart(b) : hydrograph_chart(b);
}

void SvgCharts::basin_end() {
  const BasinResults& b = gathered_.current();
  const std::string svg = chart_svg(b);
  const std::string path = dir_ + "/" + chart_name(b.job, b.basin);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    ok_ = false;
    return;
  }
  if (std::fwrite(svg.data(), 1, svg.size(), f) != svg.size()) ok_ = false;
  if (std::fclose(f) != 0) ok_ = false;
}

}  // namespace df
