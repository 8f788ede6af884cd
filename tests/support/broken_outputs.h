// Standard output that cannot take what a child writes, set up in the child
// before it runs: for the tests of the commands that must say so.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace df::test {

// Standard output on the full device.
inline void to_a_full_device() {
  const int fd = ::open("/dev/full", O_WRONLY);
  if (fd < 0 || ::dup2(fd, 1) < 0) _exit(120);
}

// Standard output on a pipe whose reader has gone.
inline void to_a_closed_pipe() {
  int fds[2];
  if (::pipe(fds) != 0 || ::dup2(fds[1], 1) < 0) _exit(120);
  ::close(fds[0]);
}

// Standard output on a file held to 100 bytes (the child's working folder).
inline void to_a_limited_file() {
  const int fd = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const rlimit limit{100, 100};
  if (fd < 0 || ::dup2(fd, 1) < 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(120);
}

}  // namespace df::test
