// Storage for the run's large tables, given zeroed by the system.  The
// tables start at zero, as the old program's static arrays did, but a run
// touches only the pages it writes or reads: a METHOD 3 or 4 deck never
// reaches the 72 KB of the chart grid or the flood tables, and zeroing them
// would cost a page fault for every 4 KB of them at the start of each run.
#pragma once

#include <cstddef>
#include <type_traits>

namespace df {

namespace zeroed_detail {
// `size` bytes of zeroed pages (mapped, not touched); throws std::bad_alloc.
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
