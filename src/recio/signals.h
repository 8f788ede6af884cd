// A run stopped from outside (Ctrl-C, a kill) still leaves a report that
// ends at a record boundary: every record completed so far is in the file,
// and no half record follows it.
//
// The report's unit registers what the handler must do: write, with
// async-signal-safe calls only, every complete record that the file does not
// hold yet.  The handler then ends the process with 128 plus the signal's
// number.  This registration is the one piece of global mutable state of the
// program: a signal handler has no other way to reach the report.
#pragma once

#include <atomic>
#include <csignal>
#include <cstddef>

namespace df {

class PendingRecords {
 public:
  // Runs in the handler, on the thread that the signal interrupted.
  virtual void write_out_on_signal() noexcept = 0;

 protected:
  ~PendingRecords() = default;
};

// The records of a buffer: `bytes[0, complete)`, on descriptor `fd`.
struct BufferedRecords final : PendingRecords {
  int fd = -1;
  const char* bytes = nullptr;
  std::atomic<std::size_t> complete{0};
  void write_out_on_signal() noexcept override;
};

// Makes `pending` the report the handler writes out (the last one registered
// wins); unregister_report forgets it again, if it is still the one.
void register_report(PendingRecords* pending) noexcept;
void unregister_report(PendingRecords* pending) noexcept;

// The stop signals, for the threads that must never take them.
sigset_t stop_signals();

// Blocks SIGINT and SIGTERM while the buffer itself is being written, so
// that the handler never writes bytes a second time.
class SignalsHeld {
 public:
  SignalsHeld() noexcept;
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  bool held_ = false;
  sigset_t saved_;  // the mask before
};

// For the program's main routine: SIGINT and SIGTERM write out the complete
// records and end the run; SIGPIPE and SIGXFSZ are ignored, so that a report
// on a pipe that closed or beyond the file-size limit fails its write and
// ends with the WRITE report instead of killing the program silently.
void install_signal_handlers();

}  // namespace df
