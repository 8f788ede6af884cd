// The report of a run kept in memory, in the bytes a report file gets: every
// record its characters and CR LF, the carriage-control character staying in
// column 1.
//
// It is also where a run's caller stops it: the stop request is read before
// each record, and a stop ends the run there with its own report (F6905), so
// that the report keeps its whole records, as a report on disk does at a
// stop signal.  A run writes records every few microseconds, far within the
// tenth of a second a stop may take.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "recio/unit.h"

namespace df {

class MemoryReport : public Unit {
 public:
  // `stop`, when not null, is the caller's request to stop the run.
  explicit MemoryReport(const std::atomic<bool>* stop = nullptr) : stop_(stop) {}

  void put_record(std::string_view record) override {
    if (stop_ && stop_->load(std::memory_order_relaxed)) throw stopped_error();
    bytes_.append(record);
    bytes_.append("\r\n");
  }
  const std::string& bytes() const { return bytes_; }
  std::string take() { return std::move(bytes_); }

 private:
  const std::atomic<bool>* stop_;
  std::string bytes_;
};

}  // namespace df
