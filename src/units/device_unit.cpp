#include "units/device_unit.h"

namespace df {
namespace {

constexpr std::string_view kNewPage = "\r\n\f\b \r";
constexpr std::string_view kLineEnd = "\r\n";

// The line printer's carriage control, as a device receives it.
std::string_view prefix_for(char control, bool pending) {
  switch (control) {
    case '1': return kNewPage;
    case '+': return "\r";
    case '0': return pending ? "\r\n\r\n" : kLineEnd;
    default: return pending ? kLineEnd : "";
  }
}

}  // namespace

void DeviceUnit::put_record(std::string_view record) {
  // An empty record is a line holding one blank: it still ends the last line.
  if (record.empty()) record = " ";
  out_.assign(prefix_for(record[0], pending_));
  out_.append(record.substr(1));
  pending_ = true;
  sink_->send(out_);
}

void DeviceUnit::end_pending_line() {
  if (pending_) sink_->send(kLineEnd);
}

void DeviceUnit::close() {
  if (closed_) return;
  closed_ = true;
  end_pending_line();
  sink_->finish();
}

}  // namespace df
