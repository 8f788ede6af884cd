#include "driver/command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "driver/options.h"
#include "driver/program.h"
#include "export/csv_results.h"
#include "export/drawing.h"
#include "export/drawing_loader.h"
#include "export/result_tee.h"

namespace df {
namespace {

// A wrong command line or an export that could not be written.
constexpr int kExportFailure = 2;

// The caches of the drawing module given back once every drawing is
// finished.
struct DrawingCaches {
  explicit DrawingCaches(const df_drawing_api* api) : api(api) {}
  DrawingCaches(const DrawingCaches&) = delete;
  DrawingCaches& operator=(const DrawingCaches&) = delete;
  ~DrawingCaches() {
    if (api) api->release_caches();
  }
  const df_drawing_api* api;
};

class Exports : public RunCompanion {
 public:
  // `drawing` is null when neither --pdf nor --charts is given.
  Exports(const Options& o, const df_drawing_api* drawing, std::FILE* err)
      : caches_(drawing), err_(err) {
    if (!o.csv.empty()) open_csv(o.csv);
    if (!o.pdf.empty()) open_pdf(o.pdf, o.paper);
    if (!o.charts.empty()) open_charts(o.charts);
  }

  bool ready() const { return ready_; }

  void begin(Run& run) override {
    if (pdf_) {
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

  void open_pdf(const std::string& path, const std::string& paper) {
    pdf_path_ = path;
    pdf_.reset(caches_.api->pdf_report(path.c_str(), paper.c_str()));
    if (!pdf_->ok()) fail("cannot create the PDF file " + path);
  }

  void open_charts(const std::string& dir) {
    charts_path_ = dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
      fail("cannot make the chart folder " + dir);
      return;
    }
    charts_.reset(caches_.api->svg_charts(dir.c_str()));
    results_.add(*charts_);
  }

  DrawingCaches caches_;  // first, so that it goes last
  std::FILE* err_;
  bool ready_ = true;
  ResultTee results_;
  std::string csv_path_, pdf_path_, charts_path_;
  std::unique_ptr<CsvResults> csv_;
  std::unique_ptr<DrawnReport> pdf_;
  std::unique_ptr<DrawnCharts> charts_;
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
  const df_drawing_api* drawing = nullptr;
  if (!o.pdf.empty() || !o.charts.empty()) {
    if (!kDrawingBuilt) {
      std::fputs(kNoDrawingMessage, host.err);
      return kExportFailure;
    }
    std::string why;
    drawing = load_drawing(why);
    if (!drawing) {
      std::fprintf(host.err, "%s (%s)\n", kNoDrawingLead, why.c_str());
      return kExportFailure;
    }
  }
  Exports exports(o, drawing, host.err);
  if (!exports.ready()) return kExportFailure;
  return run_program(std::move(host), exports);
}

}  // namespace df
