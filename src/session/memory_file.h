// A file that lives in memory only (an anonymous memory file), reached by a
// name of its own under /proc/self/fd: the exports that open their file by
// name (the CSV, the PDF) write into it as into any file, and a library run
// takes their bytes back without touching the file system.
#pragma once

#include <string>
#include <string_view>

namespace df {

class MemoryFile {
 public:
  MemoryFile();
  // A file holding `bytes`, read from its start.
  explicit MemoryFile(std::string_view bytes);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // The name by which the file is opened.
  const std::string& path() const { return path_; }
  // The file's whole contents now.
  std::string bytes() const;
  // A descriptor of its own on the file, for a reader that owns it; -1 when
  // none can be had.
  int reader() const;

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace df
