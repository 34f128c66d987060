#pragma once

#include <atomic>
#include <chrono>

#include "platform/system/Waits.h"

namespace qor {

// Bounds of waits for one test, the previous ones given back at its end. A test that checks that
// a wait is bounded sets a short bound and expects it honoured, instead of waiting out the one
// the library ships with.
class TShortWaits {
 public:
  explicit TShortWaits(const TWaitBounds& bounds) : previous_(SetWaitBounds(bounds)) {}
  ~TShortWaits() { SetWaitBounds(previous_); }
  TShortWaits(const TShortWaits&) = delete;
  TShortWaits& operator=(const TShortWaits&) = delete;

 private:
  TWaitBounds previous_;
};

// A clock that a test moves on (Advance) instead of waiting, and whose sleeps, unless told
// otherwise, pass at once by moving it on. Real time still runs beneath it, so waits that end on
// real events (the CUPS library's, another program's lock let go) still end. Set for its
// lifetime.
class TFastClock : public TClock {
 public:
  enum class TSleeps { Leap, Real };
  explicit TFastClock(TSleeps sleeps = TSleeps::Leap)
      : sleeps_(sleeps), previous_(SetWaitClock(this)) {}
  ~TFastClock() override { SetWaitClock(previous_); }
  TFastClock(const TFastClock&) = delete;
  TFastClock& operator=(const TFastClock&) = delete;

  TimePoint Now() override { return std::chrono::steady_clock::now() + Duration(leapt_.load()); }
  void SleepFor(Duration duration) override {
    if (sleeps_ == TSleeps::Real)
      SystemClock().SleepFor(duration);
    else
      Advance(duration);
  }
  void Advance(Duration duration) { leapt_ += duration.count(); }

 private:
  const TSleeps sleeps_;
  std::atomic<Duration::rep> leapt_{0};
  TClock* previous_;
};

// Bounds of the print server's waits short enough that a test of a server that does not answer
// takes a second or so: they end the same waits the shipped bounds do, at a tenth of the time.
inline TWaitBounds ShortServerWaits() {
  using std::chrono::milliseconds;
  TWaitBounds bounds;
  bounds.connect = bounds.answer = milliseconds(300);
  bounds.data = milliseconds(1000);
  return bounds;
}

}  // namespace qor
