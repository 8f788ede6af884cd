// The outcomes of runs made on the pool's threads are freed on a thread of
// their own when Python lets them go, not on Python's: a thousand results,
// each made by another thread, cost the interpreter's thread 1.5 ms to free
// (their memory comes from the threads' own arenas), as much as the runs
// themselves take on eight threads beyond one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "session/run_deck.h"

class Sweeper {
 public:
  Sweeper() : thread_([this] { sweep(); }) { thread_.detach(); }
  Sweeper(const Sweeper&) = delete;
  Sweeper& operator=(const Sweeper&) = delete;

  // A run's outcome, freed by the sweeper once its last owner lets it go.
  // The sweeper is never destroyed (it lives as long as the process).
  std::shared_ptr<df::RunResult> keep(df::RunResult&& result) {
    return std::shared_ptr<df::RunResult>(new df::RunResult(std::move(result)),
                                          [this](df::RunResult* r) { bury(r); });
  }

  // In a child made by fork, which has none of the parent's threads (and
  // may have the lock as the sweeper held it): each outcome is freed where
  // it is let go.
  void orphan() { orphaned_.store(true); }

 private:
  // One wake a heap of results: the thread is woken only when the first
  // comes, and frees all that came while it was at work.
  void bury(df::RunResult* r) {
    if (orphaned_.load(std::memory_order_relaxed)) {
      delete r;
      return;
    }
    bool first = false;
    {
      std::lock_guard<std::mutex> lock(m_);
      first = graves_.empty();
      graves_.push_back(r);
    }
    if (first) wake_.notify_one();
  }

  void sweep() {
    std::vector<df::RunResult*> now;
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [this] { return !graves_.empty(); });
      now.swap(graves_);
      lock.unlock();
      for (df::RunResult* r : now) delete r;
      now.clear();
      lock.lock();
    }
  }

  std::mutex m_;
  std::condition_variable wake_;
  std::vector<df::RunResult*> graves_;
  std::atomic<bool> orphaned_{false};
  std::thread thread_;
};
