// The entry of designflood-draw.so: the factories of the PDF report and the
// charts.  Only df_drawing_v4 is visible outside the module.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "export/drawing_api.h"
#include "export/pdf_report.h"
#include "export/svg_charts.h"

namespace {

// No paper named (or one that the command line would have refused) is
// fanfold.
df::DrawnReport* make_pdf_report(df::ByteOutput* out, const char* paper) {
  const df::Paper* sheet = df::find_paper(paper ? paper : "");
  return new df::PdfReport(*out, sheet ? *sheet : df::kPapers[0]);
}

df::DrawnCharts* make_svg_charts(df::ChartOutput* out) { return new df::SvgCharts(*out); }

void chart_svg(const df::BasinResults* results, void* to,
               void (*take)(void* to, const char* bytes, std::size_t size)) {
  const std::string svg = df::chart_svg(*results);
  take(to, svg.data(), svg.size());
}

void release_caches() {
  cairo_debug_reset_static_data();
  FcFini();
}

constexpr df_drawing_api kApi{make_pdf_report, make_svg_charts, chart_svg, release_caches};

}  // namespace

extern "C" __attribute__((visibility("default"))) const df_drawing_api* df_drawing_v4() {
  return &kApi;
}
