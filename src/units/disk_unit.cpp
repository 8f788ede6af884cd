#include "units/disk_unit.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/resource.h>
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

DiskUnit::DiskUnit(Fd fd, std::string name, std::size_t block)
    : fd_(std::move(fd)),
      name_(std::move(name)),
      block_(std::max<std::size_t>(block, 1)),
      capacity_(block_ * kWidening + kLongestRecord),
      buffer_(new char[capacity_]),
      size_limit_(SIZE_MAX),
      write_at_(block_) {
  pending_.fd = fd_.get();
  pending_.bytes = buffer_.get();
  register_report(&pending_);
}

DiskUnit::~DiskUnit() { unregister_report(&pending_); }

void DiskUnit::put_record(std::string_view record) {
  // The common case: the file was cut off already and the record fits the
  // room after the buffer's records.  Only the copy is a call, which keeps
  // the path short.
  if (started_ && used_ + record.size() + 2 <= capacity_) {
    store_record(buffer_.get() + used_, record);
    record_stored(record.size() + 2);
    return;
  }
  put_record_at_buffer_end(record);
}

// The first record (which cuts off an older file first) and one longer
// than the buffer's room, which goes in pieces.
void DiskUnit::put_record_at_buffer_end(std::string_view record) {
  if (!started_) cut_off_old_contents();
  if (used_ + record.size() + 2 <= capacity_) {
    store_record(buffer_.get() + used_, record);
    record_stored(record.size() + 2);
    return;
  }
  append(record);
  append("\r\n");
  pending_.complete.store(used_, std::memory_order_release);  // as in record_stored
}

// The first record's room (which cuts off an older file first), and a room
// wider than the buffer's, which there is not.
char* DiskUnit::lend_room_at_buffer_end(std::size_t most) {
  if (!started_) cut_off_old_contents();
  return used_ + most + 2 <= capacity_ ? buffer_.get() + used_ : nullptr;
}

void DiskUnit::cut_off_old_contents() {
  started_ = true;
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    size_limit_ = static_cast<std::size_t>(limit.rlim_cur);
    write_at_ = next_write_at();
  }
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
    if (used_ >= write_at_) write_due();
  }
}

// The file is written in whole blocks, each beginning where the last ended,
// so that every write fills whole pages of the file: a write that ends
// inside a page makes the next begin inside it, and costs the system a good
// third more.  The bytes after the last whole block stay in the buffer; a
// record may so be split between the file and the buffer, which the next
// write completes.
void DiskUnit::write_blocks() { write_front(used_ - used_ % block()); }

// A report about to pass the process's file-size limit is written at once,
// to the end of the record that passes it: its WRITE report then comes
// where that record was written, as it would from a file written record by
// record, and not a block later, after the run might have failed on
// something else.  Written after all (a device has no such limit), the
// report goes on in blocks.
void DiskUnit::write_due() {
  if (written_ + used_ > size_limit_) {
    write_out();
    size_limit_ = SIZE_MAX;
    write_at_ = next_write_at();
    return;
  }
  write_blocks();
}

// A block, or the bytes that pass the file-size limit if fewer.
std::size_t DiskUnit::next_write_at() const {
  const std::size_t room = size_limit_ > written_ ? size_limit_ - written_ : 0;
  const std::size_t block_now = block();
  return room < block_now ? room + 1 : block_now;
}

// Everything, at the end of the run or when asked.
void DiskUnit::write_out() { write_front(used_); }

void DiskUnit::write_front(std::size_t size) {
  if (closed_ || size == 0) return;
  const SignalsHeld held;
  const std::size_t start = std::exchange(written_, written_ + size);
  pending_.complete.store(0);
  std::size_t done = 0;
  if (const int err = write_all(fd_.get(), buffer_.get(), size, &done)) {
    // The unit is finished: the close that follows the report must not try
    // the same write again.  What reached the file is cut back to its last
    // complete record, so that the report still ends on a record boundary.
    closed_ = true;
    used_ = 0;
    unregister_report(&pending_);
    const int cut_err = cut_back_regular_file(fd_.get(), records_end(start, done));
    fd_.reset();
    raise_write_failed(name_, err, cut_err);
  }
  records_end_ = records_end(start, size);
  write_at_ = next_write_at();
  used_ -= size;
  std::memmove(buffer_.get(), buffer_.get() + size, used_);
  // What is left ends on a record, unless a record longer than the buffer
  // is still going in.
  pending_.complete.store(whole_lines(buffer_.get(), used_), std::memory_order_release);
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
