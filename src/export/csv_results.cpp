#include "export/csv_results.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "export/quiet_fp.h"
#include "units/posix_file.h"

namespace df {
namespace {

const char kHeader[] =
    "job,basin,title,method,quantity,unit,return_period_years,index,time_h,coefficient,value";

// RFC 4180 ends every record with CR LF.
const char kLineEnd[] = "\r\n";

// Rows waiting beyond this are written out before the basin ends.
constexpr std::size_t kWaitingBytes = 1 << 16;

}  // namespace

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

CsvResults::CsvResults(const std::string& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
  if (fd_ < 0) error_ = errno;
  else write_line(kHeader);
}

CsvResults::~CsvResults() { close(); }

bool CsvResults::close() {
  if (fd_ < 0) return false;
  write_out();
  if (::close(fd_) != 0 && !failed_) {
    failed_ = true;
    error_ = errno;
  }
  fd_ = -1;
  return !failed_;
}

std::string CsvResults::failure() const {
  std::string why = std::strerror(error_ != 0 ? error_ : EIO);
  if (cut_error_ != 0) {
    why += "; its last row, written in part, could not be cut off: ";
    why += std::strerror(cut_error_);
  }
  return why;
}

void CsvResults::write_line(const std::string& line) {
  pending_ += line;
  pending_ += kLineEnd;
  if (pending_.size() >= kWaitingBytes) write_out();
}

// Whole rows only reach the file: a write that fails partway is cut back
// to the last whole row, as the report is.
void CsvResults::write_out() {
  if (fd_ >= 0 && !failed_ && !pending_.empty()) {
    std::size_t done = 0;
    if (const int err = write_all(fd_, pending_.data(), pending_.size(), &done)) {
      failed_ = true;
      error_ = err;
      cut_error_ = cut_back_regular_file(fd_, whole_ + whole_lines(pending_.data(), done));
    } else {
      whole_ += pending_.size();
    }
  }
  pending_.clear();
}

void CsvResults::write_row(const Row& row) {
  QuietFp quiet;
  std::string line = basin_fields_;
  line += ',';
  line += row.quantity;
  line += ',';
  line += row.unit;
  line += ',';
  if (row.years) line += std::to_string(*row.years);
  line += ',';
  if (row.index != 0) line += std::to_string(row.index);
  line += ',';
  if (row.time) line += shortest_text(*row.time);
  line += ',';
  if (row.coefficient) line += shortest_text(*row.coefficient);
  line += ',';
  line += shortest_text(row.value);
  write_line(line);
}

void CsvResults::basin(std::int32_t job, std::int32_t basin, std::int32_t method,
                       const Title& title) {
  basin_fields_ = std::to_string(job) + ',' + std::to_string(basin) + ',' +
                  csv_field(title_text(title)) + ',' + std::to_string(method);
}

void CsvResults::effective_rainfall(std::int32_t NYEAR, const Years& IYEAR,
                                    const RainfallTable& REFF, std::int32_t NRAIN,
                                    const real& TSTEP) {
  for (const Series& s : rain_series(NYEAR, IYEAR, REFF, NRAIN, TSTEP.v))
    for (std::size_t k = 0; k < s.value.size(); ++k)
      write_row({"effective_rainfall", "mm", &s.years, k + 1, &s.time[k], nullptr, s.value[k]});
}

void CsvResults::unit_hydrograph(const Ordinates& UH, const Ordinates& TUH) {
  for (int K = 1; K <= 50; ++K)
    write_row({"unit_hydrograph", "m3/s/mm", nullptr, static_cast<std::size_t>(K), &TUH(K).v,
               nullptr, UH(K).v});
}

void CsvResults::flood(std::int32_t years, const Ordinates& TUH, const Hydrograph& QFL) {
  const Series s = flood_series(years, TUH, QFL);
  for (std::size_t k = 0; k < s.value.size(); ++k)
    write_row({"flood_discharge", "m3/s", &years, k + 1, &s.time[k], nullptr, s.value[k]});
  const std::size_t peak = peak_row(s);
  write_row({"flood_peak", "m3/s", &years, peak, &s.time[peak - 1], nullptr, s.value[peak - 1]});
}

void CsvResults::kajiyama_peak(std::int32_t years, const real& CK, const real& QPK) {
  write_row({"kajiyama_peak", "m3/s", &years, 0, nullptr, &CK.v, QPK.v});
}

void CsvResults::rational_peak(std::int32_t years, const real& C, const real& QR) {
  write_row({"rational_peak", "m3/s", &years, 0, nullptr, &C.v, QR.v});
}

void CsvResults::basin_end() { write_out(); }

}  // namespace df
