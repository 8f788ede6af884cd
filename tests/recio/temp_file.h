// A temporary file with chosen bytes, removed when the test ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace df::test {

struct TempFile {
  explicit TempFile(const std::string& bytes = "") {
    char tmpl[] = "/tmp/dfrecio.XXXXXX";
    const int fd = ::mkstemp(tmpl);
    if (fd < 0) std::abort();
    path = tmpl;
    if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) < 0) std::abort();
    ::close(fd);
  }
  ~TempFile() { ::unlink(path.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  std::string path;
};

}  // namespace df::test
