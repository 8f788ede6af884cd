// The report on a disk file: every record is its characters followed by
// CR LF, the carriage-control character staying in column 1.  Bytes go
// through a buffer that is written out a block at a time and at the end of
// the run.  A write that fails partway (a full disk, the file-size limit)
// leaves the file cut back to its last complete record before the WRITE
// report.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "units/output_unit.h"
#include "units/posix_file.h"
#include "units/signals.h"

namespace df {

class DiskUnit : public OutputUnit {
 public:
  // The block size changes nothing in the file, only how often it is written.
  static constexpr std::size_t kBufferSize = 64 * 1024;
  // Past its first MiB a report is written in blocks four times as large:
  // the system takes writes of 256 KiB for a fifth less than of 64 KiB,
  // while the buffer's pages that a smaller report never reaches are never
  // touched (a report of 400 KB would fault in 48 more pages than it
  // saves writing).
  static constexpr std::size_t kWidenAfter = 1024 * 1024;
  static constexpr std::size_t kWidening = 4;

  // `fd` is open for writing; a regular file is cut off at the first record,
  // so an older, longer report leaves nothing behind.  The file is written
  // `block` bytes at a time (the last write of the run excepted), then
  // kWidening times as many once kWidenAfter bytes are written.
  DiskUnit(Fd fd, std::string name, std::size_t block = kBufferSize);
  ~DiskUnit() override;
  DiskUnit(const DiskUnit&) = delete;
  DiskUnit& operator=(const DiskUnit&) = delete;

  void put_record(std::string_view record) override;
  // The room after the buffer's last record; none when a record of `most`
  // characters could not fit even an empty buffer.
  char* lend_room(std::size_t most) override {
    if (started_ && used_ + most + 2 <= capacity_) return buffer_.get() + used_;
    return lend_room_at_buffer_end(most);
  }
  void put_lent_record(std::size_t length) override {
    char* const end = buffer_.get() + used_ + length;
    end[0] = '\r';
    end[1] = '\n';
    record_stored(length + 2);
  }
  void write_out() override;
  void close() override;

 private:
  // A record of the report is never longer than this; the buffer has room
  // for one after a whole block.
  static constexpr std::size_t kLongestRecord = 2048;

  void record_stored(std::size_t size) {
    used_ += size;
    // Release: the bytes are in the buffer before the signal handler can
    // see them counted (the handler runs on this thread, so no fence is
    // needed).
    pending_.complete.store(used_, std::memory_order_release);
    if (used_ >= write_at_) write_due();
  }
  void put_record_at_buffer_end(std::string_view record);
  char* lend_room_at_buffer_end(std::size_t most);
  void append(std::string_view bytes);
  void cut_off_old_contents();
  // The block the report is now written in.
  std::size_t block() const { return written_ >= kWidenAfter ? block_ * kWidening : block_; }
  void write_due();
  void write_blocks();
  void write_front(std::size_t size);
  std::size_t next_write_at() const;
  std::size_t records_end(std::size_t start, std::size_t count) const;

  Fd fd_;
  std::string name_;
  std::size_t block_;  // the first MiB's
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::size_t written_ = 0;
  std::size_t records_end_ = 0;  // the end of the last complete record in the file
  std::size_t size_limit_;        // the bytes the process may write to the file
  std::size_t write_at_;          // the buffer's bytes at which it is written
  bool started_ = false;
  bool closed_ = false;
  // The records in the buffer that complete the file's, for a run stopped
  // by a signal: the first may be the rest of a record the file has begun.
  BufferedRecords pending_;
};

}  // namespace df
