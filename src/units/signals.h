// A run stopped from outside (Ctrl-C, a kill) still leaves a report that
// ends at a record boundary: every record completed so far is in the file,
// and no half record follows it.
//
// The report's unit registers its buffer: the handler writes, with write(2)
// alone, the complete records that the file does not hold yet, and ends the
// process with 128 plus the signal's number.  It runs on the run's one
// thread and waits for nothing.  This registration is the one piece of
// global mutable state of the program: a signal handler has no other way to
// reach the report.
#pragma once

#include <atomic>
#include <csignal>
#include <cstddef>

namespace df {

// The records of a buffer: `bytes[0, complete)`, on descriptor `fd`.
struct BufferedRecords {
  int fd = -1;
  const char* bytes = nullptr;
  std::atomic<std::size_t> complete{0};
};

// Makes `pending` the report the handler writes out (the last one registered
// wins); unregister_report forgets it again, if it is still the one.
void register_report(BufferedRecords* pending) noexcept;
void unregister_report(BufferedRecords* pending) noexcept;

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
