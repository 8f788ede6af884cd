// A run stopped from outside (Ctrl-C, a kill, a hang-up, an alarm) still
// leaves a report that ends at a record boundary: every record completed so
// far is in the file, and no half record follows it; and it leaves no
// export cut short: the temporary files that a PDF or a chart is written
// into before it is named are removed.
//
// The handlers are the command-line program's: its main routine installs
// them.  A run called as a library (several at once, on threads of a host
// that has handlers of its own) installs nothing, and then the registrations
// below do nothing either, so that runs never meet in the one global view
// that a handler has.  With the handlers installed, the report's unit
// registers its buffer: the handler writes, with write(2) alone, the
// complete records that the file does not hold yet, removes the registered
// temporary files with unlink(2), and ends the process with 128 plus the
// signal's number.  It runs on the run's one thread and waits for nothing.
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

// A temporary file the handler removes, registered for as long as it lives.
// The path is copied into a slot of the signal module when it is made, so
// that the handler has only to unlink what is there.  `registered()` is
// false when the handlers are not installed, or every slot is taken (the
// file is then removed by the run alone, at its end).
class RemovedOnStop {
 public:
  explicit RemovedOnStop(const char* path) noexcept;
  ~RemovedOnStop();
  RemovedOnStop(const RemovedOnStop&) = delete;
  RemovedOnStop& operator=(const RemovedOnStop&) = delete;
  bool registered() const { return slot_ >= 0; }

 private:
  int slot_ = -1;
};

// Blocks the stop signals while the buffer itself is being written, so that
// the handler never writes bytes a second time.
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

// The signals that stop a run this way: SIGHUP, SIGINT, SIGQUIT, SIGTERM,
// SIGALRM, SIGUSR1 and SIGUSR2.
sigset_t stop_signals() noexcept;

// For the program's main routine: the stop signals write out the complete
// records, remove the temporary files and end the run; SIGPIPE and SIGXFSZ
// are ignored, so that a report on a pipe that closed or beyond the
// file-size limit fails its write and ends with the WRITE report instead of
// killing the program silently.
void install_signal_handlers();

}  // namespace df
