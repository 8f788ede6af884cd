/*
 * Keeps in lock-free globals what the stop handler needs: one pointer to the report's buffer and a
 * fixed table of temporary paths. Normal code fills them ahead of time, because the handler may
 * interrupt it at any instruction and can neither allocate nor wait. install_signal_handlers has
 * to run first, since registrations made earlier are dropped.
 */
#include "units/signals.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace df {
namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2};

// A PDF and a chart at a time; a few more for a host that runs several.
constexpr int kTempSlots = 8;

// A slot is free (0), being filled or emptied (1), or holds a path (2).
struct TempSlot {
  std::atomic<int> state{0};
  char path[PATH_MAX] = {};
};

std::atomic<bool> g_installed{false};
std::atomic<BufferedRecords*> g_report{nullptr};
TempSlot g_temps[kTempSlots];

// An atomic built on a lock could hang the handler if the signal arrived while the interrupted
// code held that lock.
static_assert(std::atomic<BufferedRecords*>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

// Only async-signal-safe calls: write(2), unlink(2) and _exit(2).
extern "C" void write_out_and_exit(int signal) {
  if (const BufferedRecords* p = g_report.load()) {
    const char* at = p->bytes;
    std::size_t left = p->complete.load();
    while (left > 0) {
      const ssize_t n = ::write(p->fd, at, left);
      if (n <= 0) break;
      at += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  // A slot in state 1 is passed over, as its path may be only half copied. The exit status for
  // SIGINT, signal 2, is 130.
  for (TempSlot& slot : g_temps)
    if (slot.state.load() == 2) ::unlink(slot.path);
  ::_exit(128 + signal);
}

}  // namespace

void register_report(BufferedRecords* pending) noexcept {
  if (g_installed.load()) g_report.store(pending);
}

void unregister_report(BufferedRecords* pending) noexcept {
  BufferedRecords* expected = pending;
  // Clears the pointer only if it is still this buffer, so a report registered later stays in
  // place.
  g_report.compare_exchange_strong(expected, nullptr);
}

RemovedOnStop::RemovedOnStop(const char* path) noexcept {
  // A path of PATH_MAX characters would leave no room for its terminating zero.
  if (!g_installed.load() || std::strlen(path) >= PATH_MAX) return;
  for (int k = 0; k < kTempSlots; ++k) {
    int free = 0;
    // Moving from 0 to 1 claims the slot; the 2 is stored only after the whole path is in place.
    if (!g_temps[k].state.compare_exchange_strong(free, 1)) continue;
    std::strcpy(g_temps[k].path, path);
    g_temps[k].state.store(2);
    slot_ = k;
    return;
  }
}

RemovedOnStop::~RemovedOnStop() {
  if (slot_ >= 0) g_temps[slot_].state.store(0);
}

sigset_t stop_signals() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kStopSignals) sigaddset(&set, s);
  return set;
}

SignalsHeld::SignalsHeld() noexcept {
  const sigset_t set = stop_signals();
  held_ = ::sigprocmask(SIG_BLOCK, &set, &saved_) == 0;
}

SignalsHeld::~SignalsHeld() {
  // Restoring the saved mask instead of unblocking keeps the signals held when guards are nested.
  if (held_) ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

void install_signal_handlers() {
  g_installed.store(true);
  struct sigaction stop {};
  stop.sa_handler = write_out_and_exit;
  stop.sa_mask = stop_signals();  // one signal at a time
  stop.sa_flags = SA_RESTART;
  for (const int s : kStopSignals) ::sigaction(s, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace df
