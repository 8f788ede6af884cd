#include "export/csv_results.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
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
    "job,basin,title,method,quantity,name,unit,return_period_years,step,time_h,coefficient,value,"
    "francou_rodier_k";

namespace {

// Looked for character by character: find_first_of would search the four
// characters once for every character of the text.
bool needs_quotes(std::string_view text) {
  for (const char c : text)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

void append_csv_field(std::string& out, std::string_view text) {
  if (!needs_quotes(text)) {
    out.append(text);
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

template <class T>
void append_number(std::string& out, T value) {
  char text[32];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Each row is appended where it goes, its numbers made in place: a row is
// a dozen fields, and the results of a basin a thousand rows.
void append_csv_line(std::string& out, const ResultRow& row) {
  KeptFlags kept;
  append_number(out, row.job);
  out += ',';
  append_number(out, row.basin);
  out += ',';
  append_csv_field(out, row.title);
  out += ',';
  append_number(out, row.method);
  out += ',';
  out.append(row.quantity);
  out += ',';
  append_csv_field(out, row.name);
  out += ',';
  out.append(row.unit);
  out += ',';
  append_number(out, row.return_period_years);
  out += ',';
  append_number(out, row.step);
  out += ',';
  if (row.time_h) append_number(out, *row.time_h);
  out += ',';
  if (row.coefficient) append_number(out, *row.coefficient);
  out += ',';
  append_number(out, row.value);
  out += ',';
  if (row.francou_rodier_k) append_number(out, *row.francou_rodier_k);
}

}  // namespace

std::string csv_text(const ResultTable& table) {
  std::string out;
  out.reserve(64 * (table.size() + 1));
  out += kCsvHeader;
  out += kLineEnd;
  for (std::size_t k = 0; k < table.size(); ++k) {
    append_csv_line(out, table.row(k));
    out += kLineEnd;
  }
  return out;
}

std::string csv_field(std::string_view text) {
  std::string field;
  append_csv_field(field, text);
  return field;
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
  rows().append(line);
  line_ended();
}

void CsvResults::row(const ResultRow& row) {
  append_csv_line(rows(), row);
  line_ended();
}

void CsvResults::line_ended() {
  rows().append(kLineEnd);
  if (pending_.size() >= kWaitingBytes) write_out();
}

// Whole rows only reach the file: a write that fails partway is cut back
// to the last whole row, as the report is.
void CsvResults::write_out() {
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

}  // namespace df
