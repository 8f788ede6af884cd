/*
 * Captures a stdio stream in a growing heap buffer.
 */
#include "session/memory_stream.h"

#include <cstdlib>
#include <new>

namespace df {

MemoryStream::MemoryStream() : stream_(::open_memstream(&buffer_, &size_)) {
  if (!stream_) throw std::bad_alloc();
}

MemoryStream::~MemoryStream() {
  std::fclose(stream_);
  std::free(buffer_);
}

std::string MemoryStream::bytes() {
  // buffer_ and size_ are current only after a flush or close.
  std::fflush(stream_);
  return std::string(buffer_, size_);
}

}  // namespace df
