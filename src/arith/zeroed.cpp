/*
 * Pairs calloc with free as the storage behind Zeroed.
 */
#include "arith/zeroed.h"

#include <cstdlib>
#include <new>

namespace df::zeroed_detail {

void* take(std::size_t size) {
  void* p = std::calloc(1, size);
  // Zeroed dereferences its pointer unchecked, so null must not get out.
  if (!p) throw std::bad_alloc();
  return p;
}

void give_back(void* storage, std::size_t) noexcept { std::free(storage); }

}  // namespace df::zeroed_detail
