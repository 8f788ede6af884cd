#include "units/disk_unit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace df {
namespace {

// The record and its line end at `at`; returns the bytes stored.
std::size_t store_record(char* at, std::string_view record) {
  std::memcpy(at, record.data(), record.size());
  at[record.size()] = '\r';
  at[record.size() + 1] = '\n';
  return record.size() + 2;
}

}  // namespace

DiskUnit::DiskUnit(Fd fd, std::string name, std::size_t buffer_size)
    : fd_(std::move(fd)),
      name_(std::move(name)),
      buffer_(new char[std::max<std::size_t>(buffer_size, 1)]),
      capacity_(std::max<std::size_t>(buffer_size, 1)) {
  pending_.fd = fd_.get();
  pending_.bytes = buffer_.get();
  register_report(&pending_);
}

DiskUnit::~DiskUnit() { unregister_report(&pending_); }

void DiskUnit::put_record(std::string_view record) {
  // The common case: the file was cut off already and the record leaves
  // room in the buffer after it, so nothing is written out, here or after.
  // Only the copy is a call, which keeps the path short.
  if (started_ && used_ + record.size() + 2 < capacity_) {
    used_ += store_record(buffer_.get() + used_, record);
    // Release: the bytes are in the buffer before the signal handler can
    // see them counted (the handler runs on this thread, so no fence is
    // needed).
    pending_.complete.store(used_, std::memory_order_release);
    return;
  }
  put_record_at_buffer_end(record);
}

// The first record (which cuts off an older file first) and those that fill
// the buffer or do not fit it.
void DiskUnit::put_record_at_buffer_end(std::string_view record) {
  if (!started_) cut_off_old_contents();
  // A record that does not fit the rest of the buffer starts a new buffer,
  // so that what the file holds always ends at a record boundary (a record
  // longer than the whole buffer is still split).
  const std::size_t size = record.size() + 2;
  if (used_ > 0 && used_ + size > capacity_) write_out();
  if (used_ + size <= capacity_) {
    used_ += store_record(buffer_.get() + used_, record);
    if (used_ == capacity_) write_out();
  } else {
    append(record);
    append("\r\n");
  }
  pending_.complete.store(used_, std::memory_order_release);  // as above
}

// The first record (which cuts off an older file first) and a record that
// might not fit the rest of the buffer.
char* DiskUnit::lend_room_at_buffer_end(std::size_t most) {
  if (!started_) cut_off_old_contents();
  if (most + 2 > capacity_) return nullptr;
  if (used_ + most + 2 > capacity_) write_out();
  return buffer_.get() + used_;
}

void DiskUnit::cut_off_old_contents() {
  started_ = true;
  if (const int err = cut_off_regular_file(fd_.get())) {
    closed_ = true;
    unregister_report(&pending_);
    fd_.reset();
    raise_write_failed(name_, err);
  }
}

void DiskUnit::append(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t n = std::min(bytes.size(), capacity_ - used_);
    std::copy_n(bytes.data(), n, buffer_.get() + used_);
    used_ += n;
    bytes.remove_prefix(n);
    if (used_ == capacity_) write_out();
  }
}

void DiskUnit::write_out() {
  if (closed_ || used_ == 0) return;
  const SignalsHeld held;
  const std::size_t size = std::exchange(used_, 0);
  const std::size_t start = std::exchange(written_, written_ + size);
  pending_.complete.store(0);
  std::size_t done = 0;
  if (const int err = write_all(fd_.get(), buffer_.get(), size, &done)) {
    // The unit is finished: the close that follows the report must not try
    // the same write again.  What reached the file is cut back to its last
    // complete record, so that the report still ends on a record boundary.
    closed_ = true;
    unregister_report(&pending_);
    const int cut_err = cut_back_regular_file(fd_.get(), records_end(start, done));
    fd_.reset();
    raise_write_failed(name_, err, cut_err);
  }
  records_end_ = records_end(start, size);
}

// The end of the last complete record in the file once the first `count`
// bytes of the buffer, written at `start`, have reached it.  A record holds
// no line feed (cards are split at line feeds, layouts hold none), so the
// last line feed ends the last record; without one (a record longer than the
// buffer) the last record ended in an earlier buffer.
std::size_t DiskUnit::records_end(std::size_t start, std::size_t count) const {
  const std::size_t whole = whole_lines(buffer_.get(), count);
  return whole == 0 ? records_end_ : start + whole;
}

void DiskUnit::close() {
  if (closed_) return;
  write_out();
  closed_ = true;
  unregister_report(&pending_);
  fd_.reset();
}

}  // namespace df
