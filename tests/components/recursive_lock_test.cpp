// RecursiveLock: re-entrant on its owning thread, exclusive against every
// other thread until the owner has matched each lock with an unlock.
#include "components/recursive_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace orbel::testing {
namespace {

// try_lock from another thread; a success is undone there at once.
bool OtherThreadGets(RecursiveLock& lock) {
  bool got = false;
  std::thread([&] {
    got = lock.try_lock();
    if (got) lock.unlock();
  }).join();
  return got;
}

TEST(RecursiveLock, OwnerReentersAndOthersWaitForTheLastUnlock) {
  RecursiveLock lock;
  lock.lock();
  EXPECT_TRUE(lock.try_lock());  // again on the owner: depth 2
  lock.lock();                   // depth 3
  EXPECT_FALSE(OtherThreadGets(lock));
  lock.unlock();
  lock.unlock();
  EXPECT_FALSE(OtherThreadGets(lock)) << "still held once";
  lock.unlock();
  EXPECT_TRUE(OtherThreadGets(lock));
  // Free again: the owner may take it anew, and so may the next owner.
  EXPECT_TRUE(lock.try_lock());
  lock.unlock();
  EXPECT_TRUE(OtherThreadGets(lock));
}

TEST(RecursiveLock, BlockedLockProceedsWhenReleased) {
  RecursiveLock lock;
  std::atomic<bool> entered{false};
  lock.lock();
  std::thread other([&] {
    lock.lock();
    lock.lock();  // re-entry on the new owner
    entered = true;
    lock.unlock();
    lock.unlock();
  });
  // Whatever the timing, the other thread cannot be inside yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(entered.load());
  lock.unlock();
  other.join();
  EXPECT_TRUE(entered.load());
  EXPECT_TRUE(lock.try_lock()) << "the other thread released it fully";
  lock.unlock();
}

}  // namespace
}  // namespace orbel::testing
