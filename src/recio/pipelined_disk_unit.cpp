#include "recio/pipelined_disk_unit.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <exception>
#include <pthread.h>
#include <sched.h>
#include <system_error>

#include "recio/writer.h"

namespace df {
namespace {

// The states of a batch, in the order it passes them.
enum : std::uint32_t { kFree, kFilling, kReady, kFormatted };

// Each formatter has this many batches of the ring in turn, so that the run
// can fill the next batches while the formatters and the writer are busy.
constexpr std::size_t kBatchesPerFormatter = 4;

// A batch's records, each followed by CR LF, as the file gets them.
class RecordBytes final : public Unit {
 public:
  // The store is made for the first record.
  explicit RecordBytes(std::size_t capacity) : first_capacity_(capacity) {}

  void put_record(std::string_view record) override {
    const std::size_t n = record.size() + 2;
    if (size_ + n > capacity_) grow(size_ + n);
    char* at = bytes_.get() + size_;
    std::memcpy(at, record.data(), record.size());
    at[record.size()] = '\r';
    at[record.size() + 1] = '\n';
    size_ += n;
  }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  void grow(std::size_t wanted) {
    const std::size_t capacity = std::max({wanted, 2 * capacity_, first_capacity_});
    std::unique_ptr<char[]> bytes(new char[capacity]);
    if (size_ != 0) std::memcpy(bytes.get(), bytes_.get(), size_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
  }

  std::size_t first_capacity_;
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace

struct PipelinedDiskUnit::Batch {
  explicit Batch(std::size_t bytes) : calls(bytes), records(2 * bytes) {}
  WriteBatch calls;
  RecordBytes records;
  std::optional<RunError> fault;  // a layout that failed: its records stop there
  bool stop = false;              // the last batch of a formatter and of the writer
  WaitWord state{kFree};
};

// The processors this process may run on (a container or taskset may
// allow fewer than the machine has).
static unsigned processors_for_this_process() {
#if defined(__linux__)
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  return std::thread::hardware_concurrency();
}

int PipelinedDiskUnit::formatters_for_this_host() {
  const unsigned processors = processors_for_this_process();
  if (processors < 2) return 0;
  // The run and the writer have a processor each where there are enough.
  return static_cast<int>(std::clamp(processors, 3u, 5u) - 2u);
}

PipelinedDiskUnit::PipelinedDiskUnit(std::string name, int formatters, std::size_t batch_bytes,
                                     std::size_t plain_bytes)
    : plain_bytes_(plain_bytes),
      name_(std::move(name)),
      formatters_(static_cast<std::size_t>(std::max(formatters, 1))),
      batch_bytes_(batch_bytes) {}

std::unique_ptr<PipelinedDiskUnit> PipelinedDiskUnit::start(Fd& fd, std::string name,
                                                            int formatters,
                                                            std::size_t batch_bytes,
                                                            std::size_t plain_bytes) {
  std::unique_ptr<PipelinedDiskUnit> unit(
      new PipelinedDiskUnit(name, formatters, batch_bytes, plain_bytes));
  if (plain_bytes != 0) {
    unit->plain_ = std::make_unique<DiskUnit>(std::move(fd), std::move(name));
    return unit;
  }
  if (!unit->start_threads()) return nullptr;
  unit->fd_ = std::move(fd);
  register_report(unit.get());
  return unit;
}

// The plain part is written out and the file goes over to the threads.  If
// they cannot be started, the report stays plain to its end.
void PipelinedDiskUnit::leave_plain_part() {
  plain_->write_out();
  if (!start_threads()) {
    plain_bytes_ = static_cast<std::size_t>(-1);
    return;
  }
  started_ = plain_->cut_off();
  fd_ = plain_->release_file();
  plain_.reset();
  register_report(this);
}

// The threads never take a stop signal: they start with it blocked.  The
// writer starts last, so that formatters started without it can still be
// ended with their last batches.
bool PipelinedDiskUnit::start_threads() noexcept {
  try {
    const std::size_t batches = formatters_ * kBatchesPerFormatter;
    for (std::size_t k = 0; k < batches; ++k)
      ring_.push_back(std::make_unique<Batch>(batch_bytes_));
  } catch (const std::bad_alloc&) {
    ring_.clear();
    return false;
  }
  ring_[0]->state.set(kFilling);
  const sigset_t stop = stop_signals();
  sigset_t saved;
  ::pthread_sigmask(SIG_BLOCK, &stop, &saved);
  bool started = true;
  try {
    for (std::size_t f = 0; f < formatters_; ++f)
      threads_.emplace_back([this, f] { format_share(f); });
    threads_.emplace_back([this] { write_in_order(); });
  } catch (const std::system_error&) {
    started = false;
  }
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  if (!started) {
    stop_threads();
    ring_.clear();
    return false;
  }
  calls_ = &ring_[0]->calls;
  return true;
}

PipelinedDiskUnit::~PipelinedDiskUnit() {
  unregister_report(this);
  stop_threads();
}

// ---- the run's side ----

void PipelinedDiskUnit::take_at_batch_end(const Layout& layout, Items items,
                                          std::span<const int> group_counts) {
  if (plain_) {
    write_now(*plain_, layout, items, group_counts);
    if (plain_->bytes_put() >= plain_bytes_) leave_plain_part();
    return;
  }
  // Past the plain part the call did not fit the batch being filled.
  hand_over();
  calls_->add(layout, items, group_counts);
}

// In the plain part the rows go one call at a time, like any other write,
// so that the threads may start within a table.
void PipelinedDiskUnit::take_rows(const Layout& layout, std::span<const RealColumn> columns,
                                  std::size_t rows, std::span<const int> group_counts) {
  std::size_t row = 0;
  while (row < rows) {
    if (calls_ == nullptr) {
      ItemList<kMostColumns> items;
      row_items(columns, row, items);
      take(layout, items, group_counts);
      ++row;
      continue;
    }
    const std::size_t taken = calls_->add_rows(layout, columns, row, rows - row, group_counts);
    if (taken == 0) hand_over();
    row += taken;
  }
}

void PipelinedDiskUnit::put_record(std::string_view record) {
  if (plain_) {
    plain_->put_record(record);
    if (plain_->bytes_put() >= plain_bytes_) leave_plain_part();
    return;
  }
  if (!filling().calls.add(record)) {
    hand_over();
    filling().calls.add(record);
  }
}

// The batch goes to its formatter, the run goes on with the next one; a
// failure seen behind the run ends it here.  The formatters look for their
// batches from time to time, so the run need not wake them: a wake is a
// system call, and an interrupt for another processor.
void PipelinedDiskUnit::hand_over() {
  filling().state.set_quietly(kReady);
  take_next_batch();
  if (failed_.load(std::memory_order_acquire)) raise_failure();
}

// The next batch is free once the writer has written what it held.  The run
// names it before it fills it, so that a stop signal in between finds a free
// batch, which it leaves alone.
void PipelinedDiskUnit::take_next_batch() {
  const std::size_t next = (filling_.load(std::memory_order_relaxed) + 1) % ring_.size();
  Batch& batch = *ring_[next];
  batch.state.wait_for(kFree);
  batch.calls.clear();
  batch.stop = false;
  filling_.store(next, std::memory_order_relaxed);
  calls_ = &batch.calls;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  batch.state.set_quietly(kFilling);
}

// Every batch handed over is written once every batch but the one being
// filled is free.
void PipelinedDiskUnit::wait_until_written() const noexcept {
  for (const auto& batch : ring_)
    batch->state.wait_until([](std::uint32_t s) { return s == kFree || s == kFilling; });
}

// A failure stays: every later hand-over, write-out or close reports it
// again (the end of the run reports it once).
void PipelinedDiskUnit::raise_failure() const { throw *failure_; }

void PipelinedDiskUnit::write_out() {
  if (plain_) return plain_->write_out();
  if (closed_) return;
  // At the end of the run the formatter is woken at once.
  if (!filling().calls.empty()) {
    filling().state.set(kReady);
    take_next_batch();
  }
  wait_until_written();
  if (failed_.load(std::memory_order_acquire)) raise_failure();
}

std::optional<RunError> PipelinedDiskUnit::settle() noexcept {
  if (plain_) return std::nullopt;  // its failures ended the run as they came
  try {
    write_out();
  } catch (const RunError& error) {
    return error;
  }
  return std::nullopt;
}

void PipelinedDiskUnit::close() {
  if (plain_) return plain_->close();
  if (closed_) return;
  try {
    write_out();
  } catch (const RunError&) {
    closed_ = true;
    stop_threads();
    throw;
  }
  closed_ = true;
  stop_threads();
}

// Each formatter, and after them the writer, ends at a batch marked as the
// last: one for each formatter, handed over in turn, so that each gets one
// and the writer meets the first.
void PipelinedDiskUnit::stop_threads() noexcept {
  unregister_report(this);
  stopping_.store(true, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (threads_.empty()) {
    fd_.reset();
    return;
  }
  for (std::size_t f = 0; f < formatters_; ++f) {
    if (f != 0) take_next_batch();
    Batch& batch = filling();
    batch.stop = true;
    batch.state.set(kReady);
  }
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
  fd_.reset();
}

// In the handler, on the run's thread, which is frozen: the batch being
// filled goes over as far as its complete calls, and everything handed over
// is written.  A wake that the signal cut short between its store and its
// system call would leave a thread asleep, so every sleeper is woken first.
void PipelinedDiskUnit::write_out_on_signal() noexcept {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (stopping_.load(std::memory_order_relaxed)) return;
  for (const auto& batch : ring_) batch->state.wake_all();
  Batch& batch = filling();
  if (batch.state.load() == kFilling && !batch.calls.empty()) batch.state.set_quietly(kReady);
  wait_until_written();
}

// ---- the threads ----

// The threads are named for top -H and the profilers.
static void name_this_thread(const char* name) {
#if defined(__linux__)
  ::pthread_setname_np(::pthread_self(), name);
#endif
  static_cast<void>(name);
}

void PipelinedDiskUnit::format_share(std::size_t first) {
  name_this_thread("df-format");
  std::vector<Item> items;
  for (std::size_t k = first;; k = (k + formatters_) % ring_.size()) {
    Batch& batch = *ring_[k];
    batch.state.poll_for(kReady);
    if (batch.stop) {
      batch.state.set(kFormatted);
      return;
    }
    batch.records.clear();
    batch.fault.reset();
    try {
      batch.calls.replay(batch.records, items);
    } catch (const RunError& error) {
      batch.fault = error;
    } catch (const std::exception& error) {
      batch.fault = internal_error(error.what());
    }
    batch.state.set(kFormatted);
  }
}

void PipelinedDiskUnit::write_in_order() {
  name_this_thread("df-write");
  for (std::size_t k = 0;; k = (k + 1) % ring_.size()) {
    Batch& batch = *ring_[k];
    batch.state.wait_for(kFormatted);
    if (batch.stop) return;
    if (!failed_.load(std::memory_order_relaxed)) write_batch(batch);
    batch.state.set(kFree);
  }
}

// The first record cuts off an older, longer report.
void PipelinedDiskUnit::write_batch(Batch& batch) {
  if (batch.records.size() != 0) {
    if (!started_) {
      started_ = true;
      if (const int err = cut_off_regular_file(fd_.get())) return fail(write_failed(name_, err));
    }
    if (const int err = write_all(fd_.get(), batch.records.data(), batch.records.size()))
      return fail(write_failed(name_, err));
  }
  if (batch.fault) fail(*batch.fault);
}

void PipelinedDiskUnit::fail(RunError error) {
  failure_ = std::move(error);
  failed_.store(true, std::memory_order_release);
}

}  // namespace df
