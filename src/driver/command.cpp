#include "driver/command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "deck/json_deck_input.h"
#include "driver/check_command.h"
#include "driver/deck_commands.h"
#include "driver/options.h"
#include "driver/program.h"
#include "export/basin_results.h"
#include "export/csv_results.h"
#include "export/drawing.h"
#include "export/drawing_loader.h"
#include "export/result_tee.h"
#include "units/output_files.h"

namespace df {
namespace {

// A wrong command line or an export that could not be written: the status
// of a refused output.
constexpr int kExportFailure = kRefusedStatus;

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

// Each chart is compared with the other outputs just before it is written;
// a chart that would overwrite one of them is not written.
class ChartGuard : public ResultTee {
 public:
  ChartGuard(const OutputFiles& files, std::string dir) : files_(files), dir_(std::move(dir)) {}

  void basin(std::int32_t job, std::int32_t basin, std::int32_t method,
             const Title& title) override {
    path_ = dir_ + "/" + chart_name(job, basin);
    ResultTee::basin(job, basin, method, title);
  }
  void basin_end() override {
    const std::string refused = files_.refusal(Role::Chart, path_);
    if (refused.empty()) ResultTee::basin_end();
    else if (refused_.empty()) refused_ = refused;
  }
  // The first refusal, a line for standard error; empty when none.
  const std::string& refused() const { return refused_; }

 private:
  const OutputFiles& files_;
  std::string dir_;
  std::string path_;
  std::string refused_;
};

[[noreturn]] void refuse(const std::string& what, int err) {
  raise_refusal("designflood: " + what + ": " + std::strerror(err) + "\n");
}

// The exports sit between the writer and the report.  They are claimed
// before the first card is read and made only with the report's first
// record, once the deck and the report are known (from the command line or
// a prompt) and compared with them: a run refused on the way has made none.
class Exports : public RunCompanion, public Unit {
 public:
  // `drawing` is null when neither --pdf nor --charts is given.
  Exports(const Options& o, const df_drawing_api* drawing, std::FILE* err)
      : caches_(drawing),
        err_(err),
        csv_path_(o.csv),
        pdf_path_(o.pdf),
        paper_(o.paper),
        charts_path_(o.charts) {}

  void begin(Run& run) override {
    run_ = &run;
    OutputFiles& files = run.units.outputs();
    if (!csv_path_.empty()) files.claim(Role::Csv, csv_path_, true);
    if (!pdf_path_.empty()) files.claim(Role::Pdf, pdf_path_, true);
    if (!charts_path_.empty()) files.claim_folder(Role::Chart, charts_path_, is_chart_name);
    if (!csv_path_.empty())
      if (const int err = creatable(csv_path_))
        refuse("cannot create the CSV file " + csv_path_, err);
    if (!pdf_path_.empty())
      if (const int err = creatable(pdf_path_))
        refuse("cannot create the PDF file " + pdf_path_, err);
    if (!charts_path_.empty())
      if (const int err = folder_usable(charts_path_))
        refuse(std::string(std::filesystem::is_directory(charts_path_) ? "cannot write in"
                                                                       : "cannot make") +
                   " the chart folder " + charts_path_,
               err);
    report_ = &run.out();
    run.divert_report(*this);
  }

  void put_record(std::string_view record) override {
    if (!opened_) open();
    if (pdf_) pdf_->put_record(record);
    else report_->put_record(record);
  }

  int end(int status) override {
    bool written = true;
    if (csv_ && !csv_->close())
      written = fail("cannot write the CSV file " + csv_path_ + ": " + csv_->failure());
    if (pdf_ && !pdf_->finish())
      written = fail("cannot write the PDF file " + pdf_path_ + ": " + empty_the_pdf());
    if (guard_ && !guard_->refused().empty()) {
      std::fputs(guard_->refused().c_str(), err_);
      written = false;
    }
    if (charts_ && !charts_->ok()) written = fail("cannot write a chart in " + charts_path_);
    return written || status != 0 ? status : kExportFailure;
  }

 private:
  bool fail(const std::string& what) {
    std::fprintf(err_, "designflood: %s\n", what.c_str());
    return false;
  }

  // The report's first record: the report is connected (its name compared
  // with the claims, and cut only by this record), every export is compared
  // once more and then made.
  void open() {
    opened_ = true;
    Units& units = run_->units;
    units.connect_report();
    const OutputFiles& files = units.outputs();
    if (!csv_path_.empty()) files.check(Role::Csv);
    if (!pdf_path_.empty()) files.check(Role::Pdf);
    if (!charts_path_.empty()) files.check(Role::Chart);
    if (!csv_path_.empty()) open_csv();
    if (!pdf_path_.empty()) open_pdf();
    if (!charts_path_.empty()) open_charts(files);
    run_->report_results_to(results_);
  }

  void open_csv() {
    csv_ = std::make_unique<CsvResults>(csv_path_);
    if (!csv_->ok())
      raise_refusal("designflood: cannot create the CSV file " + csv_path_ + ": " +
                    csv_->failure() + "\n");
    results_.add(*csv_);
  }

  void open_pdf() {
    // The drawing gives no reason when it cannot make its file: the file is
    // made here first.
    const int fd = ::open(pdf_path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) refuse("cannot create the PDF file " + pdf_path_, errno);
    pdf_file_ = identify_open(fd);
    ::close(fd);
    pdf_.reset(caches_.api->pdf_report(pdf_path_.c_str(), paper_.c_str()));
    if (!pdf_->ok())
      raise_refusal("designflood: cannot create the PDF file " + pdf_path_ +
                    ": the drawing could not begin\n");
    pdf_->pass_to(*report_);
  }

  void open_charts(const OutputFiles& files) {
    std::error_code ec;
    std::filesystem::create_directories(charts_path_, ec);
    if (!std::filesystem::is_directory(charts_path_))
      refuse("cannot make the chart folder " + charts_path_, ec ? ec.value() : ENOTDIR);
    charts_.reset(caches_.api->svg_charts(charts_path_.c_str()));
    guard_ = std::make_unique<ChartGuard>(files, charts_path_);
    guard_->add(*charts_);
    results_.add(*guard_);
  }

  // A PDF is whole only once its last sheet and its index are written: one
  // that could not be finished is cut to nothing, not left for a reader to
  // take for a shorter report.
  std::string empty_the_pdf() const {
    const int fd = ::open(pdf_path_.c_str(), O_WRONLY | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
      if (identify_open(fd) == pdf_file_ && ::ftruncate(fd, 0) != 0) err = errno;
      ::close(fd);
    }
    if (err != 0) return std::string("it could not be emptied either: ") + std::strerror(err);
    return "it is left empty, as a PDF cut short cannot be read";
  }

  DrawingCaches caches_;  // first, so that it goes last
  std::FILE* err_;
  Run* run_ = nullptr;
  Unit* report_ = nullptr;
  bool opened_ = false;
  ResultTee results_;
  std::string csv_path_, pdf_path_, paper_, charts_path_;
  FileIdentity pdf_file_;
  std::unique_ptr<CsvResults> csv_;
  std::unique_ptr<DrawnReport> pdf_;
  std::unique_ptr<DrawnCharts> charts_;
  std::unique_ptr<ChartGuard> guard_;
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
  for (const std::string& warning : o.warnings)
    std::fprintf(host.err, "designflood: warning: %s\n", warning.c_str());
  host.args = o.files;
  if (o.to_json) return run_to_json(std::move(host));
  if (o.to_cards) return run_to_cards(std::move(host));
  // A deck named *.json is read as its cards, wherever it is read.
  JsonDeckInput json;
  json.attach(host);
  if (o.check || o.explain) return run_check(std::move(host), o.explain);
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
  return run_program(std::move(host), exports);
}

}  // namespace df
