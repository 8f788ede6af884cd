// Threads kept from one run_many to the next.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "sweeper.h"

// Threads kept from one run_many to the next: each call hands its decks to
// as many of them as it asks for, while the calling thread watches for a
// stop from outside (Ctrl-C).  Calls from several Python threads take their
// turns.
class RunPool {
 public:
  RunPool() = default;
  RunPool(const RunPool&) = delete;
  RunPool& operator=(const RunPool&) = delete;
  ~RunPool() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  std::size_t threads() const { return workers_.size(); }

  // Where the outcomes of the pool's runs are freed.
  Sweeper& sweeper() { return sweeper_; }

  // work(k) for every k below count, on `threads` of the kept threads;
  // the calling thread meanwhile calls watch() every 50 ms.
  void run(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work,
           const std::function<void()>& watch) {
    std::lock_guard<std::mutex> turn(turn_);
    threads = std::max<std::size_t>(1, std::min(threads, count));
    std::unique_lock<std::mutex> lock(m_);
    while (workers_.size() < threads) workers_.emplace_back([this] { serve(); });
    work_ = &work;
    count_ = count;
    next_ = 0;
    wanted_ = threads;
    joined_ = 0;
    taken_ = 0;
    ++batch_;
    wake_.notify_all();
    while (!done_.wait_for(lock, std::chrono::milliseconds(50),
                           [this] { return taken_ == count_ && active_ == 0; })) {
      lock.unlock();
      watch();
      lock.lock();
    }
    wanted_ = joined_;  // a helper that wakes late finds the batch closed
    work_ = nullptr;
  }

 private:
  // Takes decks until none is left; the count of those done is counted
  // under the lock by the caller of take.
  std::size_t take(const std::function<void(std::size_t)>& work) {
    std::size_t done = 0;
    for (std::size_t k; (k = next_.fetch_add(1)) < count_; ++done) work(k);
    return done;
  }

  void serve() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || (batch_ != seen && joined_ < wanted_); });
      if (stopping_) return;
      seen = batch_;
      ++joined_;
      ++active_;
      const std::function<void(std::size_t)>& work = *work_;
      lock.unlock();
      const std::size_t done = take(work);
      lock.lock();
      taken_ += done;
      if (--active_ == 0) done_.notify_all();
    }
  }

  std::mutex turn_;
  std::mutex m_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> workers_;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::size_t wanted_ = 0, joined_ = 0, active_ = 0, taken_ = 0;
  std::uint64_t batch_ = 0;
  bool stopping_ = false;
  Sweeper sweeper_;
};
