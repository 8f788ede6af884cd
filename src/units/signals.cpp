#include "units/signals.h"

#include <csignal>
#include <unistd.h>

namespace df {
namespace {

std::atomic<BufferedRecords*> g_report{nullptr};

static_assert(std::atomic<BufferedRecords*>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);

// Only async-signal-safe calls: write(2) and _exit(2).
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
  ::_exit(128 + signal);
}

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void register_report(BufferedRecords* pending) noexcept { g_report.store(pending); }

void unregister_report(BufferedRecords* pending) noexcept {
  BufferedRecords* expected = pending;
  g_report.compare_exchange_strong(expected, nullptr);
}

SignalsHeld::SignalsHeld() noexcept {
  const sigset_t set = stop_signals();
  held_ = ::sigprocmask(SIG_BLOCK, &set, &saved_) == 0;
}

SignalsHeld::~SignalsHeld() {
  if (held_) ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

void install_signal_handlers() {
  struct sigaction stop {};
  stop.sa_handler = write_out_and_exit;
  stop.sa_mask = stop_signals();  // one signal at a time
  stop.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &stop, nullptr);
  ::sigaction(SIGTERM, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace df
