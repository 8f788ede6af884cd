// The PDF report and the charts of a build made without cairo (compiled only
// then, in place of pdf_report.cpp and svg_charts.cpp).  run_command refuses
// --pdf and --charts before either is made; should one be made all the same,
// it draws nothing and reports its export as failed rather than as written.
#include "export/pdf_report.h"
#include "export/svg_charts.h"

namespace df {

PdfReport::PdfReport(const std::string&) {}

PdfReport::~PdfReport() = default;

bool PdfReport::ok() const { return false; }

// The report itself must not lose a record for want of a drawing.
void PdfReport::put_record(std::string_view record) {
  if (report_) report_->put_record(record);
}

bool PdfReport::finish() { return false; }

void SvgCharts::basin_end() { ok_ = false; }

}  // namespace df
