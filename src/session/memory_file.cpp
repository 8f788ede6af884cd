/*
 * Creates an anonymous memory file, optionally fills it, and copies its contents out by positioned
 * reads.
 */
#include "session/memory_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "units/posix_file.h"

namespace df {

MemoryFile::MemoryFile() : fd_(::memfd_create("designflood-export", MFD_CLOEXEC)) {
  if (fd_ < 0)
    throw std::runtime_error(std::string("no memory file for an export: ") +
                             std::strerror(errno));
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

// Delegation completes the object before the write, so a throw here still runs the destructor and
// closes the descriptor.
MemoryFile::MemoryFile(std::string_view bytes) : MemoryFile() {
  if (write_all(fd_, bytes.data(), bytes.size()) != 0)
    throw std::runtime_error("the deck could not be put in a memory file");
}

// Opening the path again gives an offset of its own at 0; dup would share the one the writes have
// moved.
int MemoryFile::reader() const { return ::open(path_.c_str(), O_RDONLY | O_CLOEXEC); }

MemoryFile::~MemoryFile() { ::close(fd_); }

std::string MemoryFile::bytes() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return {};
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pread(fd_, text.data() + done, text.size() - done,
                              static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Drops the zero bytes left when fewer bytes were read than fstat announced.
  text.resize(done);
  return text;
}

}  // namespace df
