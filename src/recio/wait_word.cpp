#include "recio/wait_word.h"

#include <climits>
#include <ctime>
#include <thread>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace df {

static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t),
              "the kernel waits on the word itself");

void WaitWord::pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

// The naps grow while nothing comes (a run that waits for its deck), up to a
// millisecond, so that an idle formatter costs next to nothing.
std::uint32_t WaitWord::poll_for(std::uint32_t wanted) const noexcept {
  long nap_ns = kFirstNapNs;
  for (int spins = 0;; ++spins) {
    std::uint32_t seen = word_.load(std::memory_order_acquire);
    if ((seen & kMaxValue) == wanted) return wanted;
    if (spins < kSpins) {
      pause();
    } else if (mark_sleeper(seen)) {
      nap(seen, nap_ns);
      if (nap_ns < kLongestNapNs) nap_ns *= 2;
    }
  }
}

// futex(2) is a plain system call, safe in a signal handler.  Elsewhere the
// waiter yields the processor and looks again.
#if defined(__linux__)
void WaitWord::sleep(std::uint32_t seen) const noexcept {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word_), FUTEX_WAIT_PRIVATE, seen,
            nullptr, nullptr, 0);
}

void WaitWord::nap(std::uint32_t seen, long ns) const noexcept {
  const timespec most{0, ns};
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word_), FUTEX_WAIT_PRIVATE, seen, &most,
            nullptr, 0);
}

void WaitWord::wake_all() noexcept {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word_), FUTEX_WAKE_PRIVATE, INT_MAX,
            nullptr, nullptr, 0);
}
#else
void WaitWord::sleep(std::uint32_t) const noexcept { std::this_thread::yield(); }
void WaitWord::nap(std::uint32_t, long) const noexcept { std::this_thread::yield(); }
void WaitWord::wake_all() noexcept {}
#endif

}  // namespace df
