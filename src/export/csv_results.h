// Every computed result of a run in one CSV file (RFC 4180), one value a row,
// so that a spreadsheet or a data-frame library loads it in one step:
//
//   job,basin,title,method,quantity,unit,return_period_years,index,time_h,coefficient,value
//
// quantity is effective_rainfall (mm in the step ending at time_h),
// unit_hydrograph (m3/s per mm, no return period), flood_discharge (m3/s),
// flood_peak (the highest flood discharge of a return period, index and time
// of its row), kajiyama_peak (coefficient CK) or rational_peak (coefficient
// C).  Numbers are the shortest text that reads back as the same
// single-precision value.  Rows are gathered and written with write(2), whole
// rows only, at the end of every basin (and whenever many are waiting): a run
// ending on an error leaves every row made before the error, and even a run
// stopped from outside leaves no half row.  A write that fails partway (a
// full disk, the file-size limit) is cut back to the last whole row.
#pragma once

#include <string>

#include "export/basin_results.h"
#include "recio/shortest_text.h"
#include "run/results.h"

namespace df {

// A field quoted by RFC 4180 when it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text);

class CsvResults : public ResultSink {
 public:
  // Opens (creates or empties) the file; ok() tells whether that worked.
  explicit CsvResults(const std::string& path);
  ~CsvResults() override;
  CsvResults(const CsvResults&) = delete;
  CsvResults& operator=(const CsvResults&) = delete;

  bool ok() const { return fd_ >= 0 && !failed_; }
  // Writes out and closes the file; false when anything could not be written.
  bool close();
  // Why the file could not be made or written ("No space left on device"),
  // and whether its last row, written in part, could not be cut off.
  std::string failure() const;

  void basin(std::int32_t job, std::int32_t basin, std::int32_t method,
             const Title& title) override;
  void effective_rainfall(std::int32_t NYEAR, const Years& IYEAR, const RainfallTable& REFF,
                          std::int32_t NRAIN, const real& TSTEP) override;
  void unit_hydrograph(const Ordinates& UH, const Ordinates& TUH) override;
  void flood(std::int32_t years, const Ordinates& TUH, const Hydrograph& QFL) override;
  void kajiyama_peak(std::int32_t years, const real& CK, const real& QPK) override;
  void rational_peak(std::int32_t years, const real& C, const real& QR) override;
  void basin_end() override;

 private:
  struct Row {
    const char* quantity;
    const char* unit;
    const std::int32_t* years;  // none when null
    std::size_t index;   // 0: none
    const float* time;   // none when null
    const float* coefficient;
    float value;
  };
  void write_row(const Row& row);
  void write_line(const std::string& line);
  void write_out();

  int fd_ = -1;
  std::string pending_;  // whole rows not yet in the file
  std::size_t whole_ = 0;  // the bytes of the whole rows in the file
  bool failed_ = false;
  int error_ = 0;      // the errno of the open or the write that failed
  int cut_error_ = 0;  // the errno of the cut back to the last whole row
  std::string basin_fields_;  // job,basin,title,method of the current basin
};

}  // namespace df
