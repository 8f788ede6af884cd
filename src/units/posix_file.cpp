/*
 * Puts the host's descriptor calls behind small functions in which closing, writing and cutting
 * give back an errno value, 0 for success, that write_failed can turn into a RunError. After a
 * partial write, the count from write_all can go through whole_lines to give the length that
 * cut_back_regular_file keeps.
 */
#include "units/posix_file.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "errors/error.h"

namespace df {

Fd& Fd::operator=(Fd&& other) noexcept {
  // Without this test a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    reset();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void Fd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int Fd::close() {
  if (fd_ < 0) return 0;
  // The number is given up before the close, so even after a failure the destructor cannot close
  // it again, when it may already belong to another file.
  const int err = ::close(std::exchange(fd_, -1)) != 0 ? errno : 0;
  return err;
}

int write_all(int fd, const char* bytes, std::size_t size, std::size_t* done) {
  std::size_t written = 0;
  int err = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, bytes + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    // A write may take fewer bytes than asked: 4 of 10 makes the next one start at offset 4 with 6
    // left.
    written += static_cast<std::size_t>(n);
  }
  if (done) *done = written;
  return err;
}

// An empty file is left as it is: on ext4 a cut to nothing marks the file
// as replaced, and its close then starts writing the whole report to the
// disk while the program waits (a tenth of a second for 200 MB).
int cut_off_regular_file(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return 0;
  return ::ftruncate(fd, 0) != 0 ? errno : 0;
}

int cut_back_regular_file(int fd, std::size_t size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  // ftruncate would lengthen a shorter file with zero bytes.
  if (static_cast<std::size_t>(st.st_size) <= size) return 0;
  return ::ftruncate(fd, static_cast<off_t>(size)) != 0 ? errno : 0;
}

std::size_t whole_lines(const char* bytes, std::size_t count) {
  // For "ab\ncd" and a count of 5 the line feed is at offset 2, so 3 bytes are kept.
  const void* lf = count > 0 ? ::memrchr(bytes, '\n', count) : nullptr;
  return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes) + 1 : 0;
}

ssize_t read_some(int fd, char* bytes, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, bytes, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

std::string_view reason(int err) { return std::strerror(err); }

RunError write_failed(std::string_view name, int err, int cut_err) {
  std::string d = "the report could not be written: ";
  d += reason(err);
  if (cut_err != 0) {
    d += "; its last record, written in part, could not be cut off: ";
    d += reason(cut_err);
  }
  return io_error(fnum::kWriteFailed, Statement::Write, name, d);
}

void raise_write_failed(std::string_view name, int err, int cut_err) {
  throw write_failed(name, err, cut_err);
}

}  // namespace df
