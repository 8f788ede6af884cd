#include "export/svg_charts.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "recio/shortest_text.h"
#include "export/chart_scales.h"
#include "arith/kept_flags.h"
#include "export/utf8_text.h"
#include "recio/number_format.h"

namespace df {
namespace {

constexpr double kWidth = kChartWidth;
constexpr double kHeight = kChartHeight;
constexpr double kLeft = kPlotLeft;
constexpr double kRight = kPlotRight;
constexpr double kTop = kPlotTop;
constexpr double kBottom = kPlotBottom;
// Nothing is drawn nearer than this to the right-hand edge.
constexpr double kEdge = 16.0;
// The legend, right of the scale of the right-hand axis.
constexpr double kLegend = kRight + 78.0;

const Colour& colour(std::size_t k) { return series_colour(k); }

// A colour halfway to white: the fill of a rainfall bar, outlined in the
// colour itself.
Colour tint(const Colour& c) { return {(c.r + 1.0) / 2.0, (c.g + 1.0) / 2.0, (c.b + 1.0) / 2.0}; }

std::string number_label(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The drawing library numbers its surfaces across the whole process, and
// writes the number into the SVG (id="surface21"): a chart drawn after other
// charts in one process would not be the bytes of the same chart drawn in a
// fresh one.  Each chart's surfaces are numbered from 1 in the order they
// first appear, references (#surfaceN) with them.
std::string surfaces_numbered_from_one(const std::string& svg) {
  constexpr std::string_view kName = "surface";
  std::vector<std::string> seen;
  std::string out;
  out.reserve(svg.size());
  std::size_t at = 0;
  for (std::size_t hit = svg.find(kName); hit != std::string::npos;
       hit = svg.find(kName, at)) {
    std::size_t end = hit + kName.size();
    while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') ++end;
    const bool named = end > hit + kName.size() && hit > 0 &&
                       (svg[hit - 1] == '"' || svg[hit - 1] == '#');
    out.append(svg, at, end - at);
    if (named) {
      const std::string number = svg.substr(hit + kName.size(), end - hit - kName.size());
      auto found = std::find(seen.begin(), seen.end(), number);
      if (found == seen.end()) found = seen.insert(seen.end(), number);
      out.resize(out.size() - number.size());
      out += std::to_string(found - seen.begin() + 1);
    }
    at = end;
  }
  out.append(svg, at, std::string::npos);
  return out;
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
    std::string svg = surfaces_numbered_from_one(svg_);
    const auto end = svg.rfind("</svg>");
    if (end != std::string::npos)
      svg.insert(end, "<metadata id=\"designflood-chart\">" + metadata + "</metadata>\n");
    return svg;
  }

  // How far the text reaches along its baseline at that size.
  double width(const std::string& s, double size) {
    const std::string t = drawable_text(s);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, t.c_str(), &e);
    return e.x_advance;
  }

  void text(double x, double y, const std::string& s, double size, double align = 0.0,
            const Colour& ink = {0.1, 0.1, 0.1}) {
    const std::string t = drawable_text(s);
    const double w = width(s, size);
    cairo_move_to(cr_, x - align * w, y);
    set(ink);
    cairo_show_text(cr_, t.c_str());
    cairo_new_path(cr_);  // text leaves a current point behind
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

  // What follows is drawn only inside the frame of the plot, until
  // unclip().
  // Lines along the bottom and the left of the frame are drawn whole; what
  // lies right of the frame is cut off there.
  void clip_to_plot() {
    cairo_save(cr_);
    cairo_rectangle(cr_, kLeft - 2.0, kTop - 2.0, kRight - kLeft + 2.0, kBottom - kTop + 4.0);
    cairo_clip(cr_);
  }
  void unclip() { cairo_restore(cr_); }

 private:
  static cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  }

  std::string svg_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

std::string basin_heading(const BasinResults& b) {
  return "Job " + std::to_string(b.job) + ", basin " + std::to_string(b.basin) + ": " + b.title;
}

// The heading above the plot, whole: on one line at 15 px when it fits;
// otherwise on two, the basin above what the chart shows; when the title
// alone is too long for a line, broken at the blank that leaves the first
// line longest; and set smaller when no break gives two lines that fit (a
// title of 80 wide letters, or one without a blank).
void title(Canvas& c, const std::string& basin, const std::string& what) {
  constexpr double kSize = 15.0;
  const double room = kWidth - kEdge - kLeft;
  const std::string text = basin + " - " + what;
  const double whole = c.width(text, kSize);
  if (whole <= room) {
    c.text(kLeft, 30.0, text, kSize);
    return;
  }
  // The blanks that a line may end at: not the one after a lone dash.
  std::vector<std::size_t> breaks;
  for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1))
    if (at < 2 || text.compare(at - 2, 2, " -") != 0) breaks.push_back(at);
  const auto wider = [&](const std::string& a, const std::string& b) {
    return std::max(c.width(a, kSize), c.width(b, kSize));
  };
  std::string first = basin, second = what;
  double narrowest = wider(basin, what);
  bool fits = narrowest <= room;
  for (auto at = breaks.rbegin(); !fits && at != breaks.rend(); ++at) {
    first = text.substr(0, *at);
    second = text.substr(*at + 1);
    narrowest = wider(first, second);
    fits = narrowest <= room;
  }
  if (!fits) {
    first = basin;
    second = what;
    narrowest = wider(basin, what);
    for (const std::size_t at : breaks) {
      const double w = wider(text.substr(0, at), text.substr(at + 1));
      if (w < narrowest) {
        first = text.substr(0, at);
        second = text.substr(at + 1);
        narrowest = w;
      }
    }
  }
  const double size = fits ? kSize : kSize * room / narrowest;
  c.text(kLeft, 24.0, first, size);
  c.text(kLeft, 24.0 + 1.2 * size, second, size);
}

void frame(Canvas& c) {
  c.line(kLeft, kBottom, kRight, kBottom);
  c.line(kLeft, kTop, kRight, kTop);
  c.line(kLeft, kTop, kLeft, kBottom);
  c.line(kRight, kTop, kRight, kBottom);
}

// Ticks and labels along the time axis (bottom) and a value axis.
void time_ticks(Canvas& c, const Axis& x, const Scale& range) {
  for (const double t : range.ticks()) {
    c.line(x.at(t), kBottom, x.at(t), kBottom + 5.0);
    c.text(x.at(t), kBottom + 18.0, number_label(t), 11.0, 0.5);
  }
  c.text((kLeft + kRight) / 2.0, kBottom + 44.0, "time (h)", 13.0, 0.5);
}

void value_ticks(Canvas& c, const Axis& y, const Scale& scale, double edge, double side,
                 const std::string& label) {
  for (const double v : scale.ticks()) {
    c.line(edge, y.at(v), edge + 5.0 * side, y.at(v));
    c.text(edge + 8.0 * side, y.at(v) + 4.0, number_label(v), 11.0, side < 0 ? 1.0 : 0.0);
  }
  c.vertical_text(edge + (side < 0 ? -62.0 : 62.0), (kTop + kBottom) / 2.0, label, 13.0);
}

// The legend's entries, one a row, from the top of the plot down: a line
// (a hydrograph), an outlined bar (its rainfall), a bar (a peak discharge)
// or a gap.
struct LegendEntry {
  enum Kind { kLine, kOutlined, kBar, kGap } kind;
  std::size_t colour;
  std::string label;
};

void legend(Canvas& c, const std::vector<LegendEntry>& entries) {
  // Rows closer together for many return periods, labels set smaller when
  // the widest would reach the edge.
  const double rows = static_cast<double>(std::max<std::size_t>(entries.size(), 1));
  const double row = std::min(20.0, (kBottom - kTop - 12.0) / rows);
  const double room = kWidth - kEdge - kLegend - 26.0;
  double size = 11.0;
  for (const LegendEntry& e : entries)
    size = std::min(size, 11.0 * room / std::max(1.0, c.width(e.label, 11.0)));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const LegendEntry& e = entries[k];
    const double y = kTop + 12.0 + row * static_cast<double>(k);
    if (e.kind == LegendEntry::kGap) continue;
    const Colour& ink = colour(e.colour);
    if (e.kind == LegendEntry::kOutlined) {
      cairo_rectangle(c.cr(), kLegend + 0.5, y - 9.5, 19.0, 10.0);
      c.set(tint(ink));
      cairo_fill_preserve(c.cr());
      c.set(ink);
      cairo_set_line_width(c.cr(), 1.0);
      cairo_stroke(c.cr());
    } else if (e.kind == LegendEntry::kBar) {
      cairo_rectangle(c.cr(), kLegend, y - 9.0, 20.0, 10.0);
      c.set(ink);
      cairo_fill(c.cr());
    } else {
      // A little wider than the hydrograph lines themselves, which a reader of
      // the SVG tells apart by their width.
      c.set(ink);
      cairo_set_line_width(c.cr(), 3.0);
      cairo_move_to(c.cr(), kLegend, y - 4.0);
      cairo_line_to(c.cr(), kLegend + 20.0, y - 4.0);
      cairo_stroke(c.cr());
    }
    c.text(kLegend + 26.0, y, e.label, size);
  }
}

std::string axis_json(const char* name, const Axis& a, const std::string& more = "") {
  return std::string("\"") + name + "\":{\"origin_px\":" + number_label(a.origin) +
         ",\"px_per_unit\":" + shortest_text(static_cast<float>(a.scale)) + more + "}";
}

std::string basin_json(const BasinResults& b, const char* kind) {
  return "\"job\":" + std::to_string(b.job) + ",\"basin\":" + std::to_string(b.basin) +
         ",\"method\":" + std::to_string(b.method) + ",\"kind\":\"" + kind + "\"";
}

// A rectangle of the drawing, x0 <= x1 and y0 <= y1.
struct Box {
  double x0, y0, x1, y1;
  bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct Point {
  double x, y;
};

// Whether the segment from a to b passes through the box (Liang-Barsky).
bool crosses(const Point& a, const Point& b, const Box& box) {
  double lo = 0.0, hi = 1.0;
  const double d[2] = {b.x - a.x, b.y - a.y};
  const double from[2] = {a.x, a.y};
  const double low[2] = {box.x0, box.y0}, high[2] = {box.x1, box.y1};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0.0) {
      if (from[k] < low[k] || from[k] > high[k]) return false;
      continue;
    }
    double t0 = (low[k] - from[k]) / d[k], t1 = (high[k] - from[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  return true;
}

// What a peak label must keep clear of: the hydrograph lines, the rainfall
// bars and the labels already placed.
struct Obstacles {
  std::vector<std::vector<Point>> lines;
  std::vector<Box> boxes;

  bool hit(const Box& b) const {
    for (const Box& o : boxes)
      if (o.meets(b)) return true;
    for (const auto& line : lines)
      for (std::size_t k = 1; k < line.size(); ++k)
        if (crosses(line[k - 1], line[k], b)) return true;
    return false;
  }

  // Whether a line from a to b crosses a hydrograph other than line `own`.
  bool cut(const Point& a, const Point& b, std::size_t own) const {
    for (std::size_t n = 0; n < lines.size(); ++n) {
      if (n == own) continue;
      for (std::size_t k = 1; k < lines[n].size(); ++k) {
        const Point& p = lines[n][k - 1];
        const Point& q = lines[n][k];
        const double side_p = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const double side_q = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        const double side_a = (q.x - p.x) * (a.y - p.y) - (q.y - p.y) * (a.x - p.x);
        const double side_b = (q.x - p.x) * (b.y - p.y) - (q.y - p.y) * (b.x - p.x);
        if (side_p * side_q <= 0.0 && side_a * side_b <= 0.0) return true;
      }
    }
    return false;
  }
};

// The point of the box nearest to p.
Point nearest(const Box& b, const Point& p) {
  return {std::clamp(p.x, b.x0, b.x1), std::clamp(p.y, b.y0, b.y1)};
}

// Bars of effective rainfall hanging from the top axis, the return periods
// side by side within each step, each in the colour of its hydrograph.
void hyetograph(Canvas& c, const BasinResults& b, const Axis& x, const Axis& rain,
                Obstacles& around) {
  const double n = static_cast<double>(std::max<std::size_t>(b.rain.size(), 1));
  for (std::size_t k = 0; k < b.rain.size(); ++k) {
    const Series& s = b.rain[k];
    for (std::size_t j = 0; j < s.value.size(); ++j) {
      if (!(s.value[j] > 0.0f)) continue;
      const double x0 = x.at(s.time[j] - b.rain_step);
      const double bar = 0.84 * (x.at(s.time[j]) - x0) / n;
      const double left = x0 + 0.08 * (x.at(s.time[j]) - x0) + bar * static_cast<double>(k);
      cairo_rectangle(c.cr(), left, kTop, bar, rain.at(s.value[j]) - kTop);
      around.boxes.push_back({left, kTop, left + bar, rain.at(s.value[j])});
    }
    c.set(tint(colour(k)));
    cairo_fill_preserve(c.cr());
    c.set(colour(k));
    cairo_set_line_width(c.cr(), 0.8);
    cairo_stroke(c.cr());
  }
}

// A peak's label: its lines of text and the box they fill.
struct Label {
  std::vector<std::string> lines;
  double w, h;
};

constexpr double kLabelSize = 11.0;
constexpr double kLabelLine = kLabelSize + 2.0;

Label label(Canvas& c, std::vector<std::string> lines) {
  double w = 0.0;
  for (const std::string& l : lines) w = std::max(w, c.width(l, kLabelSize));
  const double h = kLabelLine * static_cast<double>(lines.size()) + 2.0;
  return {std::move(lines), w + 6.0, h};
}

// The box of the label set off from the dot by r px in the direction a.
Box label_box(const Point& dot, double r, double a, const Label& l) {
  const double ax = dot.x + r * std::cos(a), ay = dot.y - r * std::sin(a);
  const double x0 = std::cos(a) > 0.3 ? ax : std::cos(a) < -0.3 ? ax - l.w : ax - l.w / 2.0;
  const double y0 = std::sin(a) > 0.3 ? ay - l.h : std::sin(a) < -0.3 ? ay : ay - l.h / 2.0;
  return {x0, y0, x0 + l.w, y0 + l.h};
}

// The nearest place around the dot of line `own`, outwards ring by ring,
// where one of the label's shapes lies inside the plot, clear of everything
// drawn, and is reached from the dot without crossing another hydrograph;
// failing that, the nearest place clear of everything; failing that, right of
// the dot.  Gives the shape's index and its box.
std::pair<std::size_t, Box> label_place(const Point& dot, std::size_t own,
                                        const std::vector<Label>& shapes,
                                        const Obstacles& around) {
  constexpr double kRings[] = {6, 14, 26, 42, 62, 88, 120, 160, 210, 270, 340};
  constexpr double kAngles[] = {0, 25, -25, 50, -50, 75, -75, 90, -90, 180, 155, -155, 130, -130};
  const Box plot{kLeft + 2.0, kTop + 2.0, kRight - 2.0, kBottom - 2.0};
  for (const bool uncut : {true, false}) {
    for (std::size_t shape = 0; shape < shapes.size(); ++shape) {
      for (const double r : kRings) {
        for (const double degrees : kAngles) {
          const Box b = label_box(dot, r, degrees * M_PI / 180.0, shapes[shape]);
          if (b.x0 >= plot.x0 && b.x1 <= plot.x1 && b.y0 >= plot.y0 && b.y1 <= plot.y1 &&
              !around.hit(b) && !(uncut && around.cut(dot, nearest(b, dot), own)))
            return {shape, b};
        }
      }
    }
  }
  const Label& l = shapes.front();
  const double x0 = std::min(dot.x + 6.0, kRight - 2.0 - l.w);
  return {0, {x0, dot.y - l.h / 2.0, x0 + l.w, dot.y + l.h / 2.0}};
}

// Each flood's peak marked with a dot and labelled with its discharge and
// time as the report writes them, the highest first, each label (on one line, or
// on two where one would not find room) where it covers no line, no bar and
// no other label; a label set off from its dot is tied to it by a thin line.
void peak_labels(Canvas& c, const std::vector<Series>& floods, Obstacles around, const Axis& x,
                 const Axis& q) {
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < floods.size(); ++k)
    if (peak_row(floods[k]) > 0) order.push_back(k);
  const auto peak = [&](std::size_t k) { return floods[k].value[peak_row(floods[k]) - 1]; };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return peak(a) > peak(b); });
  for (const std::size_t k : order) {
    const Series& s = floods[k];
    const std::size_t row = peak_row(s);
    const Point dot{x.at(s.time[row - 1]), q.at(s.value[row - 1])};
    const std::string discharge = peak_discharge_label(s.value[row - 1]);
    const std::string time = peak_time_label(s.time[row - 1]);
    const std::vector<Label> shapes{label(c, {discharge + " " + time}),
                                    label(c, {discharge, time})};
    const auto [shape, b] = label_place(dot, k, shapes, around);
    around.boxes.push_back(b);
    const Colour& ink = colour(k);
    const Point near = nearest(b, dot);
    if (std::hypot(near.x - dot.x, near.y - dot.y) > 8.0) {
      c.set(ink);
      cairo_set_line_width(c.cr(), 0.8);
      cairo_move_to(c.cr(), dot.x, dot.y);
      cairo_line_to(c.cr(), near.x, near.y);
      cairo_stroke(c.cr());
    }
    cairo_arc(c.cr(), dot.x, dot.y, 3.5, 0.0, 2.0 * M_PI);
    cairo_close_path(c.cr());
    c.set(ink);
    cairo_fill_preserve(c.cr());
    cairo_set_source_rgb(c.cr(), 1.0, 1.0, 1.0);
    cairo_set_line_width(c.cr(), 1.0);
    cairo_stroke(c.cr());
    const std::vector<std::string>& lines = shapes[shape].lines;
    for (std::size_t n = 0; n < lines.size(); ++n)
      c.text(b.x0 + 3.0, b.y0 + kLabelLine * static_cast<double>(n + 1) - 2.0, lines[n],
             kLabelSize, 0.0, {ink.r * 0.7, ink.g * 0.7, ink.b * 0.7});
  }
}

std::string ticks_json(const Scale& scale) {
  std::string t = "[";
  for (const double v : scale.ticks()) t.append(t.size() > 1 ? "," : "").append(number_label(v));
  return t + "]";
}

// The basin's area in the corner under the legend, as its card gives it.
void area_note(Canvas& c, const BasinResults& b) {
  const std::optional<float> area = basin_area(b);
  if (!area) return;
  const bool kajiyama = selected_method(b.method) == 3;  // F9.3 in its report, F8.2 elsewhere
  const std::string text =
      "area " + report_number(*area, kajiyama ? 9 : 8, kajiyama ? 3 : 2) + " km\u00b2";
  c.text(kLegend, kBottom + 44.0, text, 11.0);
}

std::string hydrograph_chart(const BasinResults& b) {
  Canvas c;
  const HydrographFrame f = hydrograph_frame(b);
  const Axis& x = f.x;
  const Axis& q = f.q;

  title(c, basin_heading(b), "flood hydrographs");
  Obstacles around;
  c.clip_to_plot();
  hyetograph(c, b, x, f.r, around);
  c.unclip();
  frame(c);
  time_ticks(c, x, f.time);
  value_ticks(c, q, f.flood, kLeft, -1.0, "discharge (m\u00b3/s)");
  value_ticks(c, Axis{kTop, f.r.scale}, f.rain, kRight, 1.0, "effective rainfall (mm)");

  // Every line from the start of the storm, when nothing flows yet, through
  // all its ordinates; what lies past the end of the time axis is cut off by
  // the frame.
  std::string series;
  std::vector<LegendEntry> entries;
  c.clip_to_plot();
  for (std::size_t k = 0; k < b.floods.size(); ++k) {
    const Series& s = b.floods[k];
    c.set(colour(k));
    cairo_set_line_width(c.cr(), 2.0);
    std::vector<Point> line{{x.at(0.0), q.at(0.0)}};
    for (std::size_t j = 0; j < s.value.size(); ++j)
      line.push_back({x.at(s.time[j]), q.at(s.value[j])});
    for (const Point& p : line) cairo_line_to(c.cr(), p.x, p.y);
    cairo_stroke(c.cr());
    around.lines.push_back(std::move(line));
    entries.push_back({LegendEntry::kLine, k, std::to_string(s.years) + "-yr flood"});
    const std::size_t peak = peak_row(s);
    series.append(k ? "," : "").append("{\"years\":").append(std::to_string(s.years));
    series.append(",\"colour\":\"").append(colour_hex(colour(k))).append("\"");
    if (peak > 0)
      series.append(",\"peak_h\":")
          .append(shortest_text(s.time[peak - 1]))
          .append(",\"peak_m3s\":")
          .append(shortest_text(s.value[peak - 1]))
          .append(",\"label\":\"")
          .append(peak_discharge_label(s.value[peak - 1]) + " " + peak_time_label(s.time[peak - 1]))
          .append("\"");
    series.append("}");
  }
  c.unclip();
  peak_labels(c, b.floods, std::move(around), x, q);
  if (!b.rain.empty()) entries.push_back({LegendEntry::kGap, 0, ""});
  for (std::size_t k = 0; k < b.rain.size(); ++k)
    entries.push_back(
        {LegendEntry::kOutlined, k, std::to_string(b.rain[k].years) + "-yr rainfall"});
  legend(c, entries);
  area_note(c, b);
  return c.finish(std::string("{") + basin_json(b, "hydrograph") + "," +
                  axis_json("x", x, ",\"end\":" + shortest_text(static_cast<float>(f.time.top)) +
                                        ",\"tick\":" + number_label(f.time.step) +
                                        ",\"ticks\":" + ticks_json(f.time)) +
                  "," + axis_json("y", q, ",\"ticks\":" + ticks_json(f.flood)) + "," +
                  axis_json("rain", f.r, ",\"ticks\":" + ticks_json(f.rain)) +
                  ",\"flood_top_px\":" + number_label(f.flood_top_px) +
                  ",\"rain_bottom_px\":" + number_label(f.rain_bottom_px) +
                  ",\"headroom_px\":" + number_label(f.headroom()) + ",\"series\":[" + series +
                  "]}");
}

// A coefficient in the legend as the report writes it: Kajiyama's CK as its
// column headings spell it, C(0.0072), and the Rational formula's C in the
// F4.2 field of its heading, (C= .70).
std::string coefficient_label(std::int32_t method, float coefficient) {
  char text[32];
  if (method == kKajiyama) {
    std::snprintf(text, sizeof text, "CK = %.4f", static_cast<double>(coefficient));
    return text;
  }
  char field[4];
  put_real(field, coefficient, 4, 2);
  const std::string_view value(field, sizeof field);
  return "C = " + std::string(value.substr(std::min(value.find_first_not_of(' '), value.size())));
}

constexpr double kBarLabelSize = 10.0;

// Each bar's value above it: across the bars when every value fits across
// its bar, otherwise all upwards from their tops, so that they read alike.
struct BarLabel {
  std::string text;
  bool upright;
  double reach;  // how far it stands above the bar, px
};

std::vector<BarLabel> bar_labels(Canvas& c, const std::vector<PeakValue>& peaks,
                                 double bar_width) {
  std::vector<BarLabel> labels;
  std::vector<double> widths;
  for (const PeakValue& p : peaks) {
    labels.push_back({peak_bar_label(p.value), false, 0.0});
    widths.push_back(c.width(labels.back().text, kBarLabelSize));
  }
  const bool upright =
      std::any_of(widths.begin(), widths.end(), [&](double w) { return w > bar_width + 4.0; });
  for (std::size_t k = 0; k < labels.size(); ++k) {
    labels[k].upright = upright;
    labels[k].reach = 3.0 + (upright ? widths[k] : kBarLabelSize);
  }
  return labels;
}

void draw_bar_label(Canvas& c, const BarLabel& l, double centre, double top) {
  if (!l.upright) {
    c.text(centre, top - 3.0, l.text, kBarLabelSize, 0.5);
    return;
  }
  cairo_save(c.cr());
  cairo_translate(c.cr(), centre + kBarLabelSize * 0.35, top - 3.0);
  cairo_rotate(c.cr(), -M_PI / 2.0);
  c.text(0.0, 0.0, l.text, kBarLabelSize);
  cairo_restore(c.cr());
}

// The discharge scale leaves a tenth above the tallest bar, and room above
// every bar for its label.
Scale peak_scale(const std::vector<PeakValue>& peaks, const std::vector<BarLabel>& labels) {
  double top = 1e-3;
  const double height = kBottom - kTop;
  for (std::size_t k = 0; k < peaks.size(); ++k) {
    const double room = std::max(1.0, height - labels[k].reach - 4.0);
    top = std::max({top, 1.1 * peaks[k].value, peaks[k].value * height / room});
  }
  return round_scale(top);
}

std::string peak_chart(const BasinResults& b) {
  Canvas c;
  const std::int32_t method = selected_method(b.method);
  std::vector<std::int32_t> years;
  std::vector<float> coefficients;
  for (const PeakValue& p : b.peaks) {
    if (std::find(years.begin(), years.end(), p.years) == years.end()) years.push_back(p.years);
    if (std::find(coefficients.begin(), coefficients.end(), p.coefficient) == coefficients.end())
      coefficients.push_back(p.coefficient);
  }
  const double group = (kRight - kLeft) / static_cast<double>(std::max<std::size_t>(years.size(), 1));
  const double bar = group * 0.8 / static_cast<double>(std::max<std::size_t>(coefficients.size(), 1));
  const std::vector<BarLabel> labels = bar_labels(c, b.peaks, bar * 0.9);
  const Scale scale = peak_scale(b.peaks, labels);
  const Axis q{kBottom, -(kBottom - kTop) / scale.top};

  title(c, basin_heading(b),
        method == kKajiyama ? "peak discharges by the Kajiyama formula"
                    : "peak discharges by the Rational formula");
  std::string values;
  for (std::size_t n = 0; n < b.peaks.size(); ++n) {
    const PeakValue& p = b.peaks[n];
    const auto g = std::find(years.begin(), years.end(), p.years) - years.begin();
    const auto k = std::find(coefficients.begin(), coefficients.end(), p.coefficient) -
                   coefficients.begin();
    const double x0 = kLeft + group * (static_cast<double>(g) + 0.1) + bar * static_cast<double>(k);
    c.set(colour(static_cast<std::size_t>(k)));
    cairo_rectangle(c.cr(), x0, q.at(p.value), bar * 0.9, kBottom - q.at(p.value));
    cairo_fill(c.cr());
    draw_bar_label(c, labels[n], x0 + bar * 0.45, q.at(p.value));
    values.append(n ? ",\"" : "\"").append(labels[n].text).append("\"");
  }
  frame(c);
  for (std::size_t g = 0; g < years.size(); ++g)
    c.text(kLeft + group * (static_cast<double>(g) + 0.5), kBottom + 18.0,
           std::to_string(years[g]), 11.0, 0.5);
  c.text((kLeft + kRight) / 2.0, kBottom + 44.0, "return period (years)", 13.0, 0.5);
  value_ticks(c, q, scale, kLeft, -1.0, "peak discharge (m\u00b3/s)");
  std::vector<LegendEntry> entries;
  std::string legend_labels;
  for (std::size_t k = 0; k < coefficients.size(); ++k) {
    entries.push_back({LegendEntry::kBar, k, coefficient_label(method, coefficients[k])});
    legend_labels.append(k ? ",\"" : "\"").append(entries.back().label).append("\"");
  }
  legend(c, entries);
  area_note(c, b);
  return c.finish(std::string("{") + basin_json(b, "peaks") + "," +
                  axis_json("y", q, ",\"ticks\":" + ticks_json(scale)) + ",\"legend\":[" +
                  legend_labels + "],\"values\":[" + values + "]}");
}

}  // namespace

std::string chart_svg(const BasinResults& b) {
  KeptFlags kept;
  const std::int32_t method = selected_method(b.method);
  return takes_storm(method) ? hydrograph_chart(b) : peak_chart(b);
}

void SvgCharts::basin_end() {
  const BasinResults& b = gathered_.current();
  out_.chart(b.job, b.basin, chart_svg(b));
}

}  // namespace df
