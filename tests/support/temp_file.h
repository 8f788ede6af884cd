// A temporary file with chosen bytes, removed when the test ends.
#pragma once

#include <fcntl.h>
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

// The whole of a file.
inline std::string read_all(const std::string& path) {
  std::string s;
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return s;
  char buf[65536];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return s;
}

}  // namespace df::test
