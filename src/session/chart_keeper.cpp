/*
 * The drawing module hands the chart's bytes to a callback, which copies them into a local string
 * then moved into the list.
 */
#include "session/chart_keeper.h"

namespace df {
namespace {

void keep(void* to, const char* bytes, std::size_t size) {
  static_cast<std::string*>(to)->assign(bytes, size);
}

}  // namespace

void ChartKeeper::basin_end() {
  const BasinResults& b = current();
  std::string svg;
  drawing_.chart_svg(&b, &svg, keep);
  charts_.emplace_back(chart_name(b.job, b.basin), std::move(svg));
}

}  // namespace df
