// File descriptors of the host, owned one by one, with reads and writes that
// survive interruption by a signal.
#pragma once

#include <cstddef>
#include <string_view>
#include <sys/types.h>
#include <utility>

#include "errors/error.h"

namespace df {

// Owns one open descriptor and closes it when dropped.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset();
  // Closes the descriptor now; 0, or the errno of the close (a file on a
  // disk that filled may fail only here).
  int close();

 private:
  int fd_ = -1;
};

// Writes all the bytes; returns 0, or the errno of the write that failed
// (and in `done`, when given, the bytes written before it).
int write_all(int fd, const char* bytes, std::size_t size, std::size_t* done = nullptr);

// Cuts a regular file off to nothing; a device reached by a path (/dev/full,
// a terminal) is left as it is.  Returns 0, or the errno of the failure.
int cut_off_regular_file(int fd);

// Cuts a regular file back to its first `size` bytes (after a write that
// failed partway); anything else is left as it is.  Returns 0, or the errno
// of the failure.
int cut_back_regular_file(int fd, std::size_t size);

// The first `count` bytes of `bytes` up to and including the last line
// feed among them: what a write that stopped after `count` bytes leaves of
// whole records (a record holds no line feed).  0 when there is none.
std::size_t whole_lines(const char* bytes, std::size_t count);

// Reads up to `size` bytes; 0 at the end of the file, -1 with errno set.
ssize_t read_some(int fd, char* bytes, std::size_t size);

// The report of a write that failed, with the system's reason:
//   run-time error F6420: WRITE(report.txt)
//   - the report could not be written: No space left on device
// `cut_err`, when not 0, is why the file could not be cut back to its last
// complete record; the description then says so.
[[noreturn]] void raise_write_failed(std::string_view name, int err, int cut_err = 0);
RunError write_failed(std::string_view name, int err, int cut_err = 0);

// The system's wording for an errno value.
std::string_view reason(int err);

}  // namespace df
