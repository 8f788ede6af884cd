// A character device (the screen, a printer, the console as the report):
// the first character of a record is not shown but chooses a prefix of
// control characters, and the record goes out without a line end, so that
// the next record's prefix decides how the line ends.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "units/byte_sink.h"
#include "units/output_unit.h"

namespace df {

class DeviceUnit : public OutputUnit {
 public:
  explicit DeviceUnit(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}

  void put_record(std::string_view record) override;
  // CR LF when the last record still waits for its line end.  The line
  // stays pending: the close that follows the stop message still ends it.
  void end_pending_line();
  // A pending line gets its CR LF, then the device is released.
  void close() override;

  bool line_pending() const { return pending_; }

 private:
  std::unique_ptr<ByteSink> sink_;
  bool pending_ = false;
  bool closed_ = false;
  std::string out_;
};

}  // namespace df
