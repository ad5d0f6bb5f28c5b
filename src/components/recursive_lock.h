// RecursiveLock: a lock its owning thread may take again (each lock or
// successful try_lock matched by one unlock), as a canvas lock is. It meets
// the Lockable requirements, so std::lock_guard and std::unique_lock take it.
//
// Why not std::recursive_mutex: with MinGW's POSIX threads, libstdc++ gives
// std::recursive_mutex no destructor (its static initializer needs none on
// glibc), while winpthreads allocates the native mutex on the first lock, so
// every recursive mutex that was ever locked leaks a small heap block when it
// is destroyed. A canvas is made for every paint, so the saver lost a block
// per painted frame, and the stray blocks kept the heap from closing up the
// holes the music's buffers leave. A plain std::mutex holds nothing on the
// heap there (neither locked nor contended), so the recursion is kept here:
// the owner and the depth beside a std::mutex.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace orbel {

class RecursiveLock {
 public:
  RecursiveLock() = default;
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;

  void lock() {
    if (OwnedHere()) {
      ++depth_;
      return;
    }
    mutex_.lock();
    Own();
  }

  bool try_lock() {
    if (OwnedHere()) {
      ++depth_;
      return true;
    }
    if (!mutex_.try_lock()) return false;
    Own();
    return true;
  }

  // The owner only.
  void unlock() {
    if (--depth_ > 0) return;
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    mutex_.unlock();
  }

 private:
  // Only the owner stores its own id, so another thread never reads its own
  // id here by mistake; relaxed is enough for that.
  bool OwnedHere() const {
    return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }
  void Own() {
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    depth_ = 1;
  }

  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
  uint32_t depth_ = 0;  // the owner's count of locks; touched by the owner only
};

}  // namespace orbel
