#include "session/run_deck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "export/csv_results.h"
#include "export/report_exports.h"
#include "session/chart_frames.h"
#include "session/chart_keeper.h"
#include "session/memory_report.h"
#include "session/memory_stream.h"
#include "units/deck_file.h"
#include "units/posix_file.h"

namespace df {
namespace {

// The PDF's bytes as the drawing hands them over.
class MemoryBytes final : public ByteOutput {
 public:
  bool write(const char* bytes, std::size_t size) override {
    bytes_.append(bytes, size);
    return true;
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// The exports of a library run, each into memory.
class MemoryExports final : public ReportExports {
 public:
  MemoryExports(const RunRequest& request, RunResult& result)
      : request_(request), result_(result) {}

  int end(int status) override {
    if (csv_) {
      csv_->close();
      result_.csv = csv_->text();
    }
    if (columns_) result_.results = columns_->take();
    if (pdf_) {
      if (!pdf_->finish()) status = status ? status : kRefusedStatus;
      result_.pdf = pdf_bytes_.take();
    }
    if (charts_) result_.charts = charts_->take();
    if (frames_) result_.chart_frames = frames_->take();
    return status;
  }

 private:
  Unit* open(Run&, ResultTee& results) override {
    if (request_.csv) {
      csv_ = std::make_unique<CsvResults>();
      results.add(*csv_);
    }
    if (request_.results) {
      columns_ = std::make_unique<ResultColumns>();
      results.add(*columns_);
    }
    if (request_.pdf && request_.drawing) {
      pdf_.reset(request_.drawing->pdf_report(&pdf_bytes_, request_.paper.c_str()));
      pdf_->pass_to(report());
    }
    if (request_.chart_frames) {
      frames_ = std::make_unique<ChartFrames>();
      results.add(*frames_);
    }
    if (request_.charts && request_.drawing) {
      charts_ = std::make_unique<ChartKeeper>(*request_.drawing);
      results.add(*charts_);
    }
    return pdf_.get();
  }

  const RunRequest& request_;
  RunResult& result_;
  std::unique_ptr<CsvResults> csv_;
  std::unique_ptr<ResultColumns> columns_;
  MemoryBytes pdf_bytes_;
  std::unique_ptr<DrawnReport> pdf_;
  std::unique_ptr<ChartKeeper> charts_;
  std::unique_ptr<ChartFrames> frames_;
};

// A report asked for on disk gets the bytes the run kept; as on the command
// line, a run that wrote no record makes no file.
void write_report_file(const std::string& path, RunResult& result) {
  if (path.empty() || result.report.empty()) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  int err = fd < 0 ? errno : write_all(fd, result.report.data(), result.report.size());
  if (fd >= 0 && ::close(fd) != 0 && err == 0) err = errno;
  if (err == 0) return;
  result.err += "designflood: cannot write the report file " + path + ": " +
                std::string(reason(err)) + "\n";
  if (result.status == 0) result.status = kRefusedStatus;
}

}  // namespace

DeckFile memory_deck(const std::string& cards, const std::string& name) {
  // The deck is read as the command line reads a deck file, through the same
  // buffer, a chunk at a time, with the same reports at its end.
  return DeckFile([&cards, name] {
    DeckInput input;
    input.name = name;
    input.text = cards;
    input.in_memory = true;
    return input;
  });
}

RunResult run_deck(const RunRequest& request) {
  RunResult result;
  MemoryStream screen;
  MemoryStream err;
  DeckFile deck = memory_deck(request.cards, request.deck_name);
  MemoryReport report(request.stop);
  {
    Host host;
    host.in = nullptr;  // never read: the deck is in memory and no name is asked for
    host.out = screen.stream();
    host.err = err.stream();
    // The run's tables are large; they live on the heap, zeroed.
    auto run = std::make_unique<Run>(std::move(host));
    run->attach(deck, report, run->units.screen());
    MemoryExports exports(request, result);
    RunError failure{"", 0};
    result.status = run_to_end(*run, &exports, &failure);
    if (failure.status != 0) result.error = failure;
  }
  result.report = report.take();
  result.screen = screen.bytes();
  result.err = err.bytes();
  write_report_file(request.report_path, result);
  return result;
}

}  // namespace df
