#include "export/exports.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "errors/escaped.h"
#include "export/basin_results.h"
#include "export/chart_files.h"
#include "export/csv_results.h"
#include "export/whole_file.h"
#include "run/run.h"
#include "units/output_files.h"
#include "units/posix_file.h"

namespace df {
namespace {

// An export that could not be written: the status of a refused output.
constexpr int kExportFailure = kRefusedStatus;

[[noreturn]] void refuse(const std::string& what, const std::string& name, int err) {
  raise_refusal("designflood: " + what + " " + escaped(name) + ": " + std::string(reason(err)) +
                "\n");
}

bool is_folder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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

}  // namespace

struct Exports::Impl {
  Impl(ExportRequest r, const df_drawing_api* drawing, std::FILE* err)
      : caches(drawing), err(err), request(std::move(r)) {}

  void claim(OutputFiles& files) const;
  void refuse_what_cannot_be_made() const;
  Unit* open(Units& units, ResultTee& results, Unit& report);
  void claim_the_csv_made(OutputFiles& files) const;
  void open_csv(OutputFiles& files, ResultTee& results);
  void open_pdf(Unit& report);
  void open_charts(const OutputFiles& files, ResultTee& results);
  bool finish_pdf(Units& units);
  bool fail(const std::string& line) const {
    std::fputs(line.c_str(), err);
    return false;
  }

  DrawingCaches caches;  // first, so that it goes last
  std::FILE* err;
  ExportRequest request;
  std::unique_ptr<CsvResults> csv;
  WholeFile pdf_file;
  std::unique_ptr<DrawnReport> pdf;
  std::unique_ptr<ChartFiles> chart_files;
  std::unique_ptr<DrawnCharts> charts;
};

// Every name is claimed before anything is checked, so that a refusal names
// the pair it is about whatever the order of the options.
void Exports::Impl::claim(OutputFiles& files) const {
  if (!request.csv.empty()) files.claim(Role::Csv, request.csv, true);
  if (!request.pdf.empty()) files.claim(Role::Pdf, request.pdf, true);
  if (!request.charts.empty()) files.claim_folder(Role::Chart, request.charts, is_chart_name);
}

void Exports::Impl::refuse_what_cannot_be_made() const {
  if (!request.csv.empty())
    if (const int e = creatable(request.csv)) refuse("cannot create the CSV file", request.csv, e);
  if (!request.pdf.empty())
    if (const int e = creatable(request.pdf)) refuse("cannot create the PDF file", request.pdf, e);
  if (!request.charts.empty())
    if (const int e = folder_usable(request.charts))
      refuse(is_folder(request.charts) ? "cannot write in the chart folder"
                                       : "cannot make the chart folder",
             request.charts, e);
}

// The report's first record: the report is connected (its name compared
// with the claims, and cut only by this record), every export is compared
// once more and then made.
Unit* Exports::Impl::open(Units& units, ResultTee& results, Unit& report) {
  units.connect_report();
  OutputFiles& files = units.outputs();
  if (!request.csv.empty()) files.check(Role::Csv);
  if (!request.pdf.empty()) files.check(Role::Pdf);
  if (!request.charts.empty()) files.check(Role::Chart);
  try {
    if (!request.csv.empty()) open_csv(files, results);
    if (!request.pdf.empty()) open_pdf(report);
    if (!request.charts.empty()) open_charts(files, results);
  } catch (const RunError&) {
    // A refused run names no PDF: it is not finished but given up.
    pdf.reset();
    pdf_file.give_up();
    throw;
  }
  return pdf.get();
}

// The CSV's file is made (not cut) first and compared by the file it is
// with every other output: a spelling that reached one of them in a way its
// name did not show (a folder that folds case, found out only now that the
// report is in it) is refused before anything is cut.
void Exports::Impl::claim_the_csv_made(OutputFiles& files) const {
  bool made = true;
  int fd = ::open(request.csv.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    made = false;
    fd = ::open(request.csv.c_str(), O_WRONLY | O_CLOEXEC);
  }
  if (fd < 0) refuse("cannot create the CSV file", request.csv, errno);
  const FileIdentity id = identify_open(fd);
  ::close(fd);
  try {
    files.claim(Role::Csv, request.csv, true, {id});
  } catch (const RunError&) {
    if (made) ::unlink(request.csv.c_str());
    throw;
  }
}

void Exports::Impl::open_csv(OutputFiles& files, ResultTee& results) {
  claim_the_csv_made(files);
  csv = std::make_unique<CsvResults>(request.csv);
  if (!csv->ok())
    raise_refusal("designflood: cannot create the CSV file " + escaped(request.csv) + ": " +
                  csv->failure() + "\n");
  results.add(*csv);
}

void Exports::Impl::open_pdf(Unit& report) {
  if (const int e = pdf_file.open(request.pdf)) refuse("cannot create the PDF file", request.pdf, e);
  pdf.reset(caches.api->pdf_report(&pdf_file, request.paper.c_str()));
  if (!pdf->ok())
    raise_refusal("designflood: cannot create the PDF file " + escaped(request.pdf) +
                  ": the drawing could not begin\n");
  pdf->pass_to(report);
}

void Exports::Impl::open_charts(const OutputFiles& files, ResultTee& results) {
  std::error_code ec;
  std::filesystem::create_directories(request.charts, ec);
  if (!is_folder(request.charts))
    refuse("cannot make the chart folder", request.charts, ec ? ec.value() : ENOTDIR);
  chart_files = std::make_unique<ChartFiles>(files, request.charts);
  charts.reset(caches.api->svg_charts(chart_files.get()));
  results.add(*charts);
}

// A PDF is whole only once its last sheet and its index are written.
bool Exports::Impl::finish_pdf(Units& units) {
  const bool drawn = pdf->finish();
  // Compared once more just before it is named: a name that has come to
  // reach another output during the run (a link made meanwhile) is not
  // renamed over it.
  const std::string refused = units.outputs().refusal(Role::Pdf, request.pdf);
  if (!refused.empty()) {
    pdf_file.give_up();
    return fail(refused);
  }
  const int e = pdf_file.finish();
  if (drawn && e == 0) return true;
  const std::string why = e != 0 ? std::string(reason(e)) : "the drawing failed";
  return fail("designflood: cannot write the PDF file " + escaped(request.pdf) + ": " + why + "; " +
              pdf_file.left_behind() + "\n");
}

Exports::Exports(ExportRequest request, const df_drawing_api* drawing, std::FILE* err)
    : impl_(std::make_unique<Impl>(std::move(request), drawing, err)) {}

Exports::~Exports() = default;

void Exports::prepare(Run& run) {
  impl_->claim(run.units.outputs());
  impl_->refuse_what_cannot_be_made();
}

Unit* Exports::open(Run& run, ResultTee& results) { return impl_->open(run.units, results, report()); }

int Exports::end(int status) {
  Impl& x = *impl_;
  bool written = true;
  if (x.csv && !x.csv->close())
    written = x.fail("designflood: cannot write the CSV file " + escaped(x.request.csv) + ": " +
                     x.csv->failure() + "\n");
  if (x.pdf && !x.finish_pdf(run().units)) written = false;
  if (x.chart_files && !x.chart_files->failure().empty())
    written = x.fail(x.chart_files->failure());
  return written || status != 0 ? status : kExportFailure;
}

}  // namespace df
