// The report on a disk file, formatted and written behind the run.
//
// The run only copies each LAYOUT_WRITE into a batch; a full batch goes
// round a ring of batches, where formatter threads turn batches into the
// report's bytes, each formatter its share of the ring in turn, and one writer
// thread writes them to the file in the order of the calls.  The file gets
// the bytes that the run would have written itself, in the same order, and
// is cut off at its first record as the plain disk unit cuts it.
//
// What moves is when a failure is seen: a write that fails (or a fault in a
// layout, found by a formatter) ends the run when the run next hands over a
// batch, or at its end.  Records handed over before the failure are in the
// file as far as the failing write let them go.
//
// A short report is not worth the threads: the first `plain_bytes` of the
// report are formatted and written on the run's thread, through the plain
// disk unit, and the threads start only after them.
//
// A stop signal interrupts the run's thread (the other threads never take
// it); its handler hands over the batch being filled, up to its last
// complete call, and waits until the writer has written everything.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "recio/disk_unit.h"
#include "recio/output_unit.h"
#include "recio/posix_file.h"
#include "recio/signals.h"
#include "recio/wait_word.h"
#include "recio/write_batch.h"
#include "recio/writer.h"

namespace df {

class PipelinedDiskUnit final : public OutputUnit, private PendingRecords {
 public:
  // The bytes of calls that a batch holds before it is handed over.
  static constexpr std::size_t kBatchBytes = 64 * 1024;
  // The report that the run formats itself before the threads start: a
  // few basins' worth.
  static constexpr std::size_t kPlainBytes = 1024 * 1024;

  // `formatters` threads (at least 1) format the batches.  With no plain
  // part the threads start now, and the result is null when they cannot be
  // started (`fd` is then left to the caller); threads that cannot be
  // started later leave the report plain.
  static std::unique_ptr<PipelinedDiskUnit> start(Fd& fd, std::string name, int formatters,
                                                  std::size_t batch_bytes = kBatchBytes,
                                                  std::size_t plain_bytes = 0);
  // The number of formatters for this machine: none when it has one
  // processor (the plain disk unit is the better choice there).
  static int formatters_for_this_host();

  ~PipelinedDiskUnit() override;
  PipelinedDiskUnit(const PipelinedDiskUnit&) = delete;
  PipelinedDiskUnit& operator=(const PipelinedDiskUnit&) = delete;

  void put_record(std::string_view record) override;
  PipelinedDiskUnit* pipelined() override { return this; }
  // One LAYOUT_WRITE, kept for the formatters.  Most calls fit the batch
  // being filled, and take nothing else.
  void take(const Layout& layout, Items items, std::span<const int> group_counts) {
    if (calls_ == nullptr || !calls_->add(layout, items, group_counts))
      take_at_batch_end(layout, items, group_counts);
  }
  // The rows of a table of reals, each kept as one call.
  void take_rows(const Layout& layout, std::span<const RealColumn> columns, std::size_t rows,
                 std::span<const int> group_counts);
  void write_out() override;
  void close() override;
  std::optional<RunError> settle() noexcept override;

 private:
  struct Batch;

  PipelinedDiskUnit(std::string name, int formatters, std::size_t batch_bytes,
                    std::size_t plain_bytes);
  bool start_threads() noexcept;
  void stop_threads() noexcept;
  void leave_plain_part();

  // The run's side.
  Batch& filling() { return *ring_[filling_.load(std::memory_order_relaxed)]; }
  void take_at_batch_end(const Layout& layout, Items items, std::span<const int> group_counts);
  void hand_over();
  void take_next_batch();
  void wait_until_written() const noexcept;
  [[noreturn]] void raise_failure() const;
  void write_out_on_signal() noexcept override;

  // The threads.
  void format_share(std::size_t first);
  void write_in_order();
  void write_batch(Batch& batch);
  void fail(RunError error);

  std::unique_ptr<DiskUnit> plain_;  // while the run formats the report itself
  std::size_t plain_bytes_;
  Fd fd_;
  std::string name_;
  std::size_t formatters_;
  std::size_t batch_bytes_;
  std::vector<std::unique_ptr<Batch>> ring_;
  std::vector<std::thread> threads_;
  std::atomic<std::size_t> filling_{0};  // the ring index of the batch the run fills
  WriteBatch* calls_ = nullptr;           // its calls, once the threads run
  std::atomic<bool> stopping_{false};
  bool closed_ = false;
  bool started_ = false;  // by the writer: the file was cut off
  std::optional<RunError> failure_;  // by the writer, before failed_
  std::atomic<bool> failed_{false};
};

}  // namespace df
