/*
 * Turns each basin that has floods into one JSON object, appended to the text that take() closes.
 */
#include "session/chart_frames.h"

#include <cstdio>

#include "arith/kept_flags.h"
#include "export/chart_scales.h"
#include "recio/shortest_text.h"

namespace df {
namespace {

std::string ticks_of(const Scale& scale) {
  std::string out = "[";
  for (const double t : scale.ticks()) {
    char text[32];
    // Until the first tick is in, out holds just the bracket, so its length decides the comma:
    // ticks 0 and 5 give [0,5].
    std::snprintf(text, sizeof text, "%s%g", out.size() > 1 ? "," : "", t);
    out += text;
  }
  return out + "]";
}

}  // namespace

void ChartFrames::basin_end() {
  const BasinResults& b = current();
  // A basin without floods adds nothing, not even a comma.
  if (b.floods.empty()) return;
  const HydrographFrame f = hydrograph_frame(b);
  const KeptFlags kept;
  if (out_.size() > 1) out_ += ',';
  out_ += "{\"job\":" + std::to_string(b.job) + ",\"basin\":" + std::to_string(b.basin) +
          ",\"end_h\":" + shortest_text(static_cast<float>(f.time.top)) +
          ",\"time_ticks\":" + ticks_of(f.time) + ",\"flood_ticks\":" + ticks_of(f.flood) +
          ",\"rain_ticks\":" + ticks_of(f.rain) + ",\"colours\":{";
  // k picks both the return period and its colour, so the order of the floods decides the colours.
  for (std::size_t k = 0; k < b.floods.size(); ++k)
    out_ += (k ? ",\"" : "\"") + std::to_string(b.floods[k].years) + "\":\"" +
            colour_hex(series_colour(k)) + "\"";
  out_ += "}}";
}

}  // namespace df
