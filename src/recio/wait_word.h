// A 32-bit word that threads wait on without a lock: the state of a batch of
// the report as it passes from the run to the formatters and the writer.
//
// A waiter spins a little and then sleeps in the kernel (a futex on Linux)
// until the word changes; set() wakes the sleepers only when one has said
// that it sleeps.  No lock is ever taken, so the handler of a stop signal may
// set a word and wait on another while the run it interrupted is frozen.
#pragma once

#include <atomic>
#include <cstdint>

namespace df {

class WaitWord {
 public:
  static constexpr std::uint32_t kMaxValue = 0x7fffffffu;

  explicit WaitWord(std::uint32_t value = 0) : word_(value) {}
  WaitWord(const WaitWord&) = delete;
  WaitWord& operator=(const WaitWord&) = delete;

  std::uint32_t load() const noexcept {
    return word_.load(std::memory_order_acquire) & kMaxValue;
  }

  // Stores the value (at most kMaxValue) with release order and wakes every
  // waiter.
  void set(std::uint32_t value) noexcept {
    if (word_.exchange(value, std::memory_order_acq_rel) & kSleeper) wake_all();
  }

  // Stores the value but wakes nobody (a sleeper stays asleep until a later
  // set()): for a value that only polling waiters wait for, so that the
  // thread that stores it makes no system call.
  void set_quietly(std::uint32_t value) noexcept {
    std::uint32_t seen = word_.load(std::memory_order_relaxed);
    while (!word_.compare_exchange_weak(seen, value | (seen & kSleeper), std::memory_order_acq_rel,
                                        std::memory_order_relaxed)) {
    }
  }

  // Returns the first value seen that is `wanted`, or for which `done(value)`
  // holds, with acquire order.
  std::uint32_t wait_for(std::uint32_t wanted) const noexcept {
    return wait_until([wanted](std::uint32_t v) { return v == wanted; });
  }
  template <class Done>
  std::uint32_t wait_until(Done done) const noexcept;
  // The same for a word that is also set quietly: the sleep ends after a
  // short nap at the latest, so that a set_quietly() is seen too.
  std::uint32_t poll_for(std::uint32_t wanted) const noexcept;

  // Wakes every sleeper, whatever the word holds: for a set() that a signal
  // may have interrupted between its store and its wake.
  void wake_all() noexcept;

 private:
  static constexpr std::uint32_t kSleeper = 0x80000000u;
  static constexpr int kSpins = 16;
  // The first nap is a fraction of the time that the run takes to fill a
  // batch of the report.
  static constexpr long kFirstNapNs = 20 * 1000;
  static constexpr long kLongestNapNs = 1000 * 1000;

  static void pause() noexcept;
  // Sleeps while the word still holds `seen`, which has the sleeper bit;
  // a nap ends after a few tens of microseconds in any case.
  void sleep(std::uint32_t seen) const noexcept;
  void nap(std::uint32_t seen, long ns) const noexcept;
  // Says that a waiter sleeps: false when the word changed meanwhile.
  bool mark_sleeper(std::uint32_t& seen) const noexcept;

  mutable std::atomic<std::uint32_t> word_;
};

template <class Done>
std::uint32_t WaitWord::wait_until(Done done) const noexcept {
  for (int spins = 0;; ++spins) {
    std::uint32_t seen = word_.load(std::memory_order_acquire);
    if (done(seen & kMaxValue)) return seen & kMaxValue;
    if (spins < kSpins) {
      pause();
      continue;
    }
    if (mark_sleeper(seen)) sleep(seen);
  }
}

// A set() after the mark finds the bit and wakes, or changes the word so
// that the sleep returns at once.
inline bool WaitWord::mark_sleeper(std::uint32_t& seen) const noexcept {
  if ((seen & kSleeper) == 0 &&
      !word_.compare_exchange_weak(seen, seen | kSleeper, std::memory_order_acq_rel))
    return false;
  seen |= kSleeper;
  return true;
}

}  // namespace df
