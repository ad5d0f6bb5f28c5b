// Canvases made, locked and dropped must leave the process's heaps as they
// were: one canvas is made for every paint, so anything a canvas's lock
// keeps on the heap after it is gone piles up frame by frame (as
// std::recursive_mutex does with MinGW's POSIX threads: a block per
// canvas ever locked). tests/wine/canvas_heap_test.sh runs it.
//
// Counts the allocated blocks of every heap (HeapWalk) around three rounds
// and prints one line, "calibration=+N canvases=+N contended=+N":
//   calibration  1,000 blocks taken with malloc and kept: the walk must see
//                them, or it does not look at the heap the C++ runtime uses
//   canvases     10,000 canvases, each locked twice (re-entered) and
//                unlocked, then dropped
//   contended    200 canvases, each waited for by a second thread while
//                this one holds it
// Exit code 0 when the calibration is seen and the other rounds stay within
// a few blocks, else 1.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "components/graphics.h"

namespace {

size_t BusyBlocks() {
  std::vector<HANDLE> heaps(256);
  const DWORD n = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  size_t busy = 0;
  for (DWORD i = 0; i < n && i < heaps.size(); ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY e{};
    while (HeapWalk(heaps[i], &e))
      if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++busy;
    HeapUnlock(heaps[i]);
  }
  return busy;
}

long Grown(size_t before) { return static_cast<long>(BusyBlocks()) - static_cast<long>(before); }

long Calibration() {
  const size_t before = BusyBlocks();
  std::vector<void*> kept(1000);
  for (void*& p : kept) p = std::malloc(20);
  const long grown = Grown(before);
  for (void* p : kept) std::free(p);
  return grown;
}

long Canvases() {
  const size_t before = BusyBlocks();
  for (int i = 0; i < 10000; ++i) {
    orbel::TCanvas canvas;
    orbel::CanvasLock outer(canvas);
    orbel::CanvasLock inner(canvas);
  }
  return Grown(before);
}

long Contended() {
  // The waiter is started first, so that making it is not counted.
  std::atomic<orbel::TCanvas*> offered{nullptr};
  std::atomic<bool> done{false}, quit{false};
  std::thread waiter([&] {
    while (!quit) {
      orbel::TCanvas* canvas = offered.exchange(nullptr);
      if (!canvas) {
        std::this_thread::yield();
        continue;
      }
      orbel::CanvasLock lock(*canvas);  // waits for the main thread
      done = true;
    }
  });
  auto round = [&] {
    auto canvas = std::make_unique<orbel::TCanvas>();
    canvas->Lock();
    done = false;
    offered = canvas.get();
    Sleep(1);  // the waiter is now, most likely, waiting for the lock
    canvas->Unlock();
    while (!done) std::this_thread::yield();
  };
  round();  // a first wait may set up what every later one shares
  const size_t before = BusyBlocks();
  for (int i = 0; i < 200; ++i) round();
  const long grown = Grown(before);
  quit = true;
  waiter.join();
  return grown;
}

}  // namespace

int main() {
  const long calibration = Calibration();
  const long canvases = Canvases();
  const long contended = Contended();
  std::printf("calibration=%+ld canvases=%+ld contended=%+ld\n", calibration, canvases, contended);
  // A few blocks either way are the system's own (a thread's bookkeeping).
  const bool ok = calibration >= 1000 && canvases <= 20 && contended <= 20;
  return ok ? 0 : 1;
}
