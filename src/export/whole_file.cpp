#include "export/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "units/output_files.h"

namespace df {
namespace {

// Names tried for the temporary file before giving up: another run may
// write the same file at the same time, each into a name of its own.
constexpr int kTempNamesTried = 100;

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leaf_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".r.pdf.4711-0.tmp" beside r.pdf: hidden, and named for what it becomes.
std::string temp_name(const std::string& final_path, int attempt) {
  return folder_of(final_path) + "/." + leaf_of(final_path) + "." +
         std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

}  // namespace

WholeFile::~WholeFile() { give_up(); }

int WholeFile::open(const std::string& name) {
  name_ = name;
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    fd_ = Fd(::open(name.c_str(), O_WRONLY | O_CLOEXEC));
    return fd_ ? 0 : errno;
  }
  const bool existed = ::stat(name.c_str(), &st) == 0;
  final_ = reached_path(name);
  if (final_.empty()) return errno != 0 ? errno : ENOENT;
  for (int attempt = 0; attempt < kTempNamesTried; ++attempt) {
    std::string temp = temp_name(final_, attempt);
    // Registered before it exists, so that a stop between the two leaves
    // nothing behind.
    auto removed = std::make_unique<RemovedOnStop>(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return errno;
    fd_ = Fd(fd);
    temp_ = std::move(temp);
    removed_on_stop_ = std::move(removed);
    // The file it replaces keeps its permissions.
    if (existed) ::fchmod(fd, st.st_mode & 07777);
    return 0;
  }
  return EEXIST;
}

bool WholeFile::write(const char* bytes, std::size_t size) {
  if (error_ != 0 || !fd_) return false;
  error_ = write_all(fd_.get(), bytes, size);
  return error_ == 0;
}

int WholeFile::finish() {
  if (!fd_) return error_ != 0 ? error_ : EBADF;
  const int close_err = fd_.close();
  if (error_ == 0) error_ = close_err;
  if (error_ == 0 && !temp_.empty() && ::rename(temp_.c_str(), final_.c_str()) != 0)
    error_ = errno;
  if (error_ != 0) {
    give_up();
    if (!final_.empty() && ::unlink(final_.c_str()) != 0 && errno != ENOENT) remove_error_ = errno;
    return error_;
  }
  temp_.clear();
  removed_on_stop_.reset();
  return 0;
}

void WholeFile::give_up() {
  fd_.reset();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  removed_on_stop_.reset();
}

std::string WholeFile::left_behind() const {
  if (final_.empty()) return "what was sent to it is cut short";
  if (remove_error_ != 0)
    return "an older file of that name could not be removed: " + std::string(reason(remove_error_));
  return "it is removed";
}

}  // namespace df
