/*
 * Stands in for the run's report from begin() on, and makes the exports when the first record or
 * request for room comes.
 */
#include "export/report_exports.h"

#include "run/run.h"

namespace df {

void ReportExports::begin(Run& run) {
  run_ = &run;
  prepare(run);
  report_ = &run.out();
  run.divert_report(*this);
}

void ReportExports::open_at_first_record() {
  opened_ = true;
  drawing_ = open(*run_, results_);
  run_->report_results_to(results_);
}

void ReportExports::put_record(std::string_view record) {
  if (!opened_) open_at_first_record();
  if (drawing_) drawing_->put_record(record);
  else report_->put_record(record);
}

char* ReportExports::lend_room(std::size_t most) {
  if (!opened_) open_at_first_record();
  return drawing_ ? nullptr : report_->lend_room(most);
}

// Room is lent here only while there is no drawing, so a lent record goes to the report alone.
void ReportExports::put_lent_record(std::size_t length) { report_->put_lent_record(length); }

}  // namespace df
