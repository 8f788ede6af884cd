#include "export/csv_results.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "arith/kept_flags.h"
#include "units/posix_file.h"
#include "units/signals.h"

namespace df {
namespace {

// RFC 4180 ends every record with CR LF.
const char kLineEnd[] = "\r\n";

// Rows waiting beyond this are written out before the basin ends.
constexpr std::size_t kWaitingBytes = 1 << 16;

}  // namespace

const char kCsvHeader[] =
    "job,basin,title,method,quantity,name,unit,return_period_years,step,time_h,coefficient,value";

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return std::string(text);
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
  else write_line(kCsvHeader);
}

CsvResults::CsvResults() : in_memory_(true) { write_line(kCsvHeader); }

CsvResults::~CsvResults() { close(); }

bool CsvResults::close() {
  if (in_memory_) {
    write_out();
    return true;
  }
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
  if (in_memory_) kept_ += pending_;
  if (fd_ >= 0 && !failed_ && !pending_.empty()) {
    // A stop signal waits for the rows to be in the file, as for the report.
    const SignalsHeld held;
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

std::string csv_line(const ResultRow& row) {
  KeptFlags kept;
  std::string line = std::to_string(row.job);
  line.append(",").append(std::to_string(row.basin));
  line.append(",").append(csv_field(row.title));
  line.append(",").append(std::to_string(row.method));
  line.append(",").append(row.quantity);
  line.append(",").append(csv_field(row.name));
  line.append(",").append(row.unit);
  line.append(",").append(std::to_string(row.return_period_years));
  line.append(",").append(std::to_string(row.step));
  line.append(",");
  if (row.time_h) line.append(shortest_text(*row.time_h));
  line.append(",");
  if (row.coefficient) line.append(shortest_text(*row.coefficient));
  line.append(",").append(shortest_text(row.value));
  return line;
}

}  // namespace df
