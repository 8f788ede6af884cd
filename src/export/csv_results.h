// Every computed result of a run in one CSV file (RFC 4180, UTF-8), one
// value a row, so that a spreadsheet or a data-frame library loads it in one
// step; the columns and the rows are described in docs/csv-format.md:
//
//   job,basin,title,method,quantity,name,unit,return_period_years,step,time_h,coefficient,value,
//   francou_rodier_k
//
// Numbers are the shortest text that reads back as the same single-precision
// value; the two integer columns hold 0 where a row has no return period or
// no step, so that they load as integers.  Rows are gathered and written
// with write(2), whole rows only, at the end of every basin (and whenever
// many are waiting): a run ending on an error leaves every row made before
// the error, and even a run stopped from outside leaves no half row.  A
// write that fails partway (a full disk, the file-size limit) is cut back to
// the last whole row.
#pragma once

#include <string>

#include "export/result_rows.h"
#include "export/result_table.h"

namespace df {

// A field quoted by RFC 4180 when it holds a comma, a quote or a line end.
std::string csv_field(std::string_view text);

// The CSV's first line, without its line end.
extern const char kCsvHeader[];

// The whole CSV of a run's rows kept as columns: the bytes the file gets.
std::string csv_text(const ResultTable& table);

class CsvResults : public ResultRows {
 public:
  // Opens (creates or empties) the file; ok() tells whether that worked.
  explicit CsvResults(const std::string& path);
  // The same rows kept in memory (a run in a library call), for text().
  CsvResults();
  ~CsvResults() override;
  CsvResults(const CsvResults&) = delete;
  CsvResults& operator=(const CsvResults&) = delete;

  bool ok() const { return (in_memory_ || fd_ >= 0) && !failed_; }
  // The whole file kept in memory, once closed.
  const std::string& text() const { return kept_; }
  // Writes out and closes the file; false when anything could not be written.
  bool close();
  // Why the file could not be made or written ("No space left on device"),
  // and whether its last row, written in part, could not be cut off.
  std::string failure() const;

 private:
  void row(const ResultRow& row) override;
  void rows_done() override { write_out(); }
  void write_line(const std::string& line);
  void line_ended();
  // Where rows go: kept in memory, or waiting for the file.
  std::string& rows() { return in_memory_ ? kept_ : pending_; }
  void write_out();

  int fd_ = -1;
  bool in_memory_ = false;
  std::string kept_;  // the file, in memory
  std::string pending_;  // whole rows not yet in the file
  std::size_t whole_ = 0;  // the bytes of the whole rows in the file
  bool failed_ = false;
  int error_ = 0;      // the errno of the open or the write that failed
  int cut_error_ = 0;  // the errno of the cut back to the last whole row
};

}  // namespace df
