#include "arith/zeroed.h"

#include <cstdlib>
#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#endif

namespace df::zeroed_detail {

#if defined(__unix__) || defined(__APPLE__)

// Anonymous pages read as zeros and are given a frame only when first
// touched; the allocator's calloc would clear a block of this size that it
// carves from memory it has used before, touching every page of it.
void* take(std::size_t size) {
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void give_back(void* storage, std::size_t size) noexcept { ::munmap(storage, size); }

#else

void* take(std::size_t size) {
  void* p = std::calloc(1, size);
  if (!p) throw std::bad_alloc();
  return p;
}

void give_back(void* storage, std::size_t) noexcept { std::free(storage); }

#endif

}  // namespace df::zeroed_detail
