/*
 * Turns the command line into a run: a wrong command line, help and version are answered here, and
 * the remaining file names go to run_program. When a CSV, a PDF or charts are asked for, an
 * Exports object goes along as the run's companion. It opens its outputs in its constructor, hooks
 * them into the run in begin() and closes them in end(), where a failed export can still change
 * the exit status.
 */
#include "export/command.h"

#if DF_HAVE_CAIRO
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "driver/options.h"
#include "driver/run.h"
#include "export/csv_results.h"
#include "export/drawing.h"
#include "export/pdf_report.h"
#include "export/result_tee.h"
#include "export/svg_charts.h"

namespace df {
namespace {

// A wrong command line or an export that could not be written.
constexpr int kExportFailure = 2;

// The caches that cairo and fontconfig keep for the whole process, given
// back once every drawing is finished, so that a leak checker sees none.
struct DrawingCaches {
  DrawingCaches() = default;
  DrawingCaches(const DrawingCaches&) = delete;
  DrawingCaches& operator=(const DrawingCaches&) = delete;
  ~DrawingCaches() {
#if DF_HAVE_CAIRO
    cairo_debug_reset_static_data();
    FcFini();
#endif
  }
};

class Exports : public RunCompanion {
 public:
  // Each output is tried even when one before it failed, so that one start reports every output
  // that cannot be opened; ready() then keeps the caller from starting the run.
  Exports(const Options& o, std::FILE* err) : err_(err) {
    if (!o.csv.empty()) open_csv(o.csv);
    if (!o.pdf.empty()) open_pdf(o.pdf);
    if (!o.charts.empty()) open_charts(o.charts);
  }

  bool ready() const { return ready_; }

  void begin(Run& run) override {
    if (pdf_) {
      // run.out() is read before the report is diverted, so the PDF passes its records on to the
      // unit that had them until then.
      pdf_->pass_to(run.out());
      run.divert_report(*pdf_);
    }
    run.report_results_to(results_);
  }

  int end(int status) override {
    bool written = true;
    if (csv_ && !csv_->close()) written = fail("cannot write the CSV file " + csv_path_);
    if (pdf_ && !pdf_->finish()) written = fail("cannot write the PDF file " + pdf_path_);
    if (charts_ && !charts_->ok()) written = fail("cannot write a chart in " + charts_path_);
    // The run's own failure outranks an export's: status 0 with an unwritten CSV becomes 2, while
    // status 1 stays 1.
    return written || status != 0 ? status : kExportFailure;
  }

 private:
  bool fail(const std::string& what) {
    std::fprintf(err_, "designflood: %s\n", what.c_str());
    ready_ = false;
    return false;
  }

  void open_csv(const std::string& path) {
    csv_path_ = path;
    csv_ = std::make_unique<CsvResults>(path);
    if (!csv_->ok()) {
      fail("cannot create the CSV file " + path + ": " + std::strerror(errno));
      return;
    }
    results_.add(*csv_);
  }

  void open_pdf(const std::string& path) {
    pdf_path_ = path;
    pdf_ = std::make_unique<PdfReport>(path);
    if (!pdf_->ok()) fail("cannot create the PDF file " + path);
  }

  void open_charts(const std::string& dir) {
    charts_path_ = dir;
    std::error_code ec;
    // ec is not looked at: what counts is whether a folder stands there afterwards, so an existing
    // one is accepted and a plain file of that name is refused.
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
      fail("cannot make the chart folder " + dir);
      return;
    }
    charts_ = std::make_unique<SvgCharts>(dir);
    results_.add(*charts_);
  }

  DrawingCaches caches_;  // first, so that it goes last
  std::FILE* err_;
  bool ready_ = true;
  ResultTee results_;
  std::string csv_path_, pdf_path_, charts_path_;
  std::unique_ptr<CsvResults> csv_;
  std::unique_ptr<PdfReport> pdf_;
  std::unique_ptr<SvgCharts> charts_;
};

}  // namespace

int run_command(Host host) {
  const Options o = parse_options(host.args);
  if (!o.error.empty()) {
    std::fprintf(host.err, "designflood: %s\nTry 'designflood --help' for more information.\n",
                 o.error.c_str());
    return kExportFailure;
  }
  if (o.help) {
    std::fputs(usage_text(), host.out);
    if (!kDrawingBuilt) std::fputs(kNoDrawingNote, host.out);
    return 0;
  }
  if (o.version) {
    std::fputs(version_text(), host.out);
    return 0;
  }
  host.args = o.files;
  if (!o.exports()) return run_program(std::move(host));
  // Tested before Exports is made, so that a refused PDF or chart request leaves no CSV file
  // created or emptied.
  if (!kDrawingBuilt && (!o.pdf.empty() || !o.charts.empty())) {
    std::fputs(kNoDrawingMessage, host.err);
    return kExportFailure;
  }
  Exports exports(o, host.err);
  if (!exports.ready()) return kExportFailure;
  return run_program(std::move(host), exports);
}

}  // namespace df
