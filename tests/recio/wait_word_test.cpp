// The word a batch's state lives in: one thread sets it, another waits for
// a value, without a lock, over many hand-overs; a waiter that has gone to
// sleep is woken by the set.
#include "recio/wait_word.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace df {
namespace {

constexpr std::uint32_t kRounds = 5000;

// The word goes 0, 1, 2, ...: the other thread sets the odd values, this
// one the even ones, each waiting for its turn.  Each value hands over the
// slot the other wrote before it (release and acquire by the word).
TEST(WaitWord, PingPongOverManyRounds) {
  WaitWord turn(0);
  std::vector<std::uint32_t> slot(kRounds + 1, 0);
  std::thread other([&] {
    for (std::uint32_t v = 1; v <= kRounds; v += 2) {
      EXPECT_EQ(turn.wait_for(v - 1), v - 1);
      EXPECT_EQ(slot[v - 1], v - 1);
      slot[v] = v;
      turn.set(v);
    }
  });
  for (std::uint32_t v = 2; v <= kRounds; v += 2) {
    EXPECT_EQ(turn.wait_for(v - 1), v - 1);
    EXPECT_EQ(slot[v - 1], v - 1);
    slot[v] = v;
    turn.set(v);
  }
  other.join();
  EXPECT_EQ(turn.load(), kRounds);
}

// Two words, as two batches of a ring: each thread waits on one and sets
// the other.  Quietly, as the run hands a batch to a formatter: the run sets
// without a wake, the formatter polls and sees the value after a short nap
// at the latest, and answers loudly.
void ping_pong_over_two_words(std::uint32_t rounds, bool quietly) {
  WaitWord ping(0), pong(0);
  std::thread other([&] {
    for (std::uint32_t v = 1; v <= rounds; ++v) {
      EXPECT_EQ(quietly ? ping.poll_for(v) : ping.wait_for(v), v);
      pong.set(v);
    }
  });
  for (std::uint32_t v = 1; v <= rounds; ++v) {
    if (quietly) ping.set_quietly(v);
    else ping.set(v);
    EXPECT_EQ(pong.wait_for(v), v);
  }
  other.join();
}

TEST(WaitWord, PingPongOverTwoWords) { ping_pong_over_two_words(kRounds, false); }

// A round may cost a nap: fewer rounds.
TEST(WaitWord, APollerSeesQuietSets) { ping_pong_over_two_words(1000, true); }

TEST(WaitWord, APollerNappingSeesAQuietSet) {
  WaitWord word(0);
  std::thread poller([&] { EXPECT_EQ(word.poll_for(1), 1u); });
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  word.set_quietly(1);
  poller.join();
}

// A quiet set keeps the mark of a sleeper: the next set() still wakes it.
TEST(WaitWord, ASleeperMissedByAQuietSetIsWokenByTheNextSet) {
  WaitWord word(0);
  std::thread waiter([&] { EXPECT_EQ(word.wait_for(2), 2u); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  word.set_quietly(1);
  EXPECT_EQ(word.load(), 1u);
  word.set(2);
  waiter.join();
}

TEST(WaitWord, WaitUntilReturnsTheFirstValueThatSatisfiesThePredicate) {
  WaitWord count(0);
  std::thread counter([&] {
    for (std::uint32_t v = 1; v <= 3000; ++v) count.set(v);
  });
  const std::uint32_t seen = count.wait_until([](std::uint32_t v) { return v >= 1000; });
  EXPECT_GE(seen, 1000u);
  EXPECT_LE(seen, 3000u);
  counter.join();
  EXPECT_EQ(count.wait_until([](std::uint32_t v) { return v % 2 == 0; }), 3000u);
}

TEST(WaitWord, AWaiterAsleepIsWokenByTheSet) {
  WaitWord word(7);
  std::thread waiter([&] { EXPECT_EQ(word.wait_for(8), 8u); });
  // Long enough for the waiter to give up spinning and sleep in the kernel.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(word.load(), 7u) << "the sleeper's mark is not part of the value";
  word.set(8);
  waiter.join();
}

TEST(WaitWord, AValueThatIsAlreadyThereIsReturnedAtOnce) {
  WaitWord word(WaitWord::kMaxValue);
  EXPECT_EQ(word.load(), WaitWord::kMaxValue);
  EXPECT_EQ(word.wait_for(WaitWord::kMaxValue), WaitWord::kMaxValue);
  word.wake_all();  // no sleeper: nothing happens
  word.set(0);
  EXPECT_EQ(word.wait_until([](std::uint32_t v) { return v < 5; }), 0u);
}

}  // namespace
}  // namespace df
