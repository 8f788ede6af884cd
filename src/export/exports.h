// The exports of a run (the CSV, the PDF and the charts), from their claims
// before the first card to the last byte and the line that reports a
// failure.  They sit between the writer and the report: claimed and
// compared with the deck, the report and each other before anything is
// read, made only with the report's first record, and finished after the
// run, whose status they turn to 2 when one of them could not be written
// whole.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "export/drawing_api.h"
#include "export/report_exports.h"

namespace df {

// What the command line asks for; an empty name asks for nothing.
struct ExportRequest {
  std::string csv;
  std::string pdf;
  std::string paper;  // the PDF's paper, fanfold when empty
  std::string charts;
};

class Exports final : public ReportExports {
 public:
  // `drawing` is null when neither a PDF nor charts are asked for; failures
  // are reported on `err`.
  Exports(ExportRequest request, const df_drawing_api* drawing, std::FILE* err);
  ~Exports() override;
  Exports(const Exports&) = delete;
  Exports& operator=(const Exports&) = delete;

  int end(int status) override;

 private:
  void prepare(Run& run) override;
  Unit* open(Run& run, ResultTee& results) override;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace df
