// The exports of a run wherever they are made (files for the command line,
// memory for the run as a call), standing between the writer and the
// report.  They are made with the report's first record, so that a run that
// ends before it (a deck whose first cards do not read) has made none; every
// record then goes to the PDF's drawing, which passes it on to the report,
// or straight to the report, and the run's results go to the exports that
// gather them (the CSV, the charts).  What each export is made into, and
// how it is finished, is the kind's own.
#pragma once

#include <cstddef>
#include <string_view>

#include "export/result_tee.h"
#include "recio/unit.h"
#include "run/run_companion.h"

namespace df {

class ReportExports : public RunCompanion, public Unit {
 public:
  void begin(Run& run) final;
  void put_record(std::string_view record) final;
  // Without a PDF to draw the record on, the report lends its own room.
  char* lend_room(std::size_t most) final;
  void put_lent_record(std::size_t length) final;

 protected:
  // Before the run's first card: what must be settled before anything is
  // read (the command line's claims of its output files).
  virtual void prepare(Run& run) { static_cast<void>(run); }
  // With the report's first record: the exports made, each that gathers
  // results added to `results`.  Returns the PDF's drawing, which passes
  // the records on to report(), or null.
  virtual Unit* open(Run& run, ResultTee& results) = 0;
  Run& run() const { return *run_; }
  Unit& report() const { return *report_; }

 private:
  void open_at_first_record();

  Run* run_ = nullptr;
  Unit* report_ = nullptr;
  Unit* drawing_ = nullptr;
  bool opened_ = false;
  ResultTee results_;
};

}  // namespace df
