// Storage for the run's large tables, zeroed.  The tables start at zero, as
// the old program's static arrays did.  They come from the allocator's
// calloc, which clears only memory used before: many runs side by side in
// one process (a study of many basins, each run in a thread) take them from
// memory their thread's earlier runs gave back, clearing 90 KB, where pages
// mapped and unmapped for each run would have the runs' threads wait on
// one another in the system, each run's unmapping stopping every processor
// the process runs on.  A single process's one run clears them too (22
// page faults more for a one-basin deck than untouched mapped pages, not
// seen in its time).
#pragma once

#include <cstddef>
#include <type_traits>

namespace df {

namespace zeroed_detail {
// `size` bytes of zeroed storage; throws std::bad_alloc.
void* take(std::size_t size);
void give_back(void* storage, std::size_t size) noexcept;
}  // namespace zeroed_detail

// One T in zeroed storage, owned.  T is a type whose every value is its
// bytes (trivially copyable, no destructor), so zero bytes are a T of zeros.
template <class T>
class Zeroed {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "zero bytes must be a value of the type");

 public:
  Zeroed() : value_(static_cast<T*>(zeroed_detail::take(sizeof(T)))) {}
  ~Zeroed() { zeroed_detail::give_back(value_, sizeof(T)); }
  Zeroed(const Zeroed&) = delete;
  Zeroed& operator=(const Zeroed&) = delete;

  T& operator*() const { return *value_; }
  T* operator->() const { return value_; }

 private:
  T* value_;
};

}  // namespace df
