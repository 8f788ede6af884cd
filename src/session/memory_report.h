// The report of a run kept in memory, in the bytes a report file gets: every
// record its characters and CR LF, the carriage-control character staying in
// column 1.
#pragma once

#include <string>
#include <string_view>

#include "recio/unit.h"

namespace df {

class MemoryReport : public Unit {
 public:
  void put_record(std::string_view record) override {
    bytes_.append(record);
    bytes_.append("\r\n");
  }
  const std::string& bytes() const { return bytes_; }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace df
