// A standard stream of a run held in memory: what the screen and the error
// reports of a run in a library call write, read back once the run is over.
#pragma once

#include <cstdio>
#include <string>

namespace df {

class MemoryStream {
 public:
  MemoryStream();
  ~MemoryStream();
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  std::FILE* stream() const { return stream_; }
  // Everything written so far.
  std::string bytes();

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_ = nullptr;
};

}  // namespace df
