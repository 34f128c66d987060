/*
 * Keeps the program-wide wait clock and wait bounds. An atomic pointer holds a set clock and falls
 * back to a steady-clock singleton when it is empty. The bounds live in a function-local static
 * guarded by its own mutex, so each read or swap sees one whole set.
 */
#include "platform/system/Waits.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

namespace qor {

namespace {

class TSteadyClock : public TClock {
 public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }
  void SleepFor(Duration duration) override { std::this_thread::sleep_for(duration); }
};

// Null means SystemClock; the pointer is swapped atomically, with no lock.
std::atomic<TClock*> current{nullptr};

// Read by the thread that watches jobs as well as by the GUI thread.
std::mutex& BoundsMutex() {
  static std::mutex mutex;
  return mutex;
}
TWaitBounds& Bounds() {
  static TWaitBounds bounds;
  return bounds;
}

}  // namespace

TClock& SystemClock() {
  static TSteadyClock clock;
  return clock;
}

TClock& WaitClock() {
  TClock* clock = current.load();
  return clock ? *clock : SystemClock();
}

TClock* SetWaitClock(TClock* clock) {
  return current.exchange(clock);
}

TWaitBounds WaitBounds() {
  std::lock_guard lock(BoundsMutex());
  // A copy taken under the lock, so a later SetWaitBounds cannot change it.
  return Bounds();
}

TWaitBounds SetWaitBounds(const TWaitBounds& bounds) {
  std::lock_guard lock(BoundsMutex());
  // Answers the old set, which a caller can pass back to restore it.
  return std::exchange(Bounds(), bounds);
}

}  // namespace qor
