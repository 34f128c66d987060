#pragma once

#include <chrono>

namespace qor {

// The clock and the bounds of every wait the platform layer makes: for a print server, a job's
// state, a locked table, a list that is reused for a while. Program-wide, because what they
// govern is too: the connections to a print server and the memory of one that did not answer are
// shared by every engine and dialog, and so is the thread that watches jobs.

// Tells the time and sleeps. Waits that poll ask it, so that a test can let time pass without
// waiting it out; waits inside the CUPS library run on real time and end by the bounds below.
class TClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Duration = std::chrono::steady_clock::duration;
  virtual ~TClock() = default;
  virtual TimePoint Now() = 0;
  virtual void SleepFor(Duration duration) = 0;
};

// The steady clock of the machine.
TClock& SystemClock();
// The clock the platform layer waits by (the system clock unless one is set).
TClock& WaitClock();
// Sets the clock (nullptr: the system clock) and answers the previous one; the caller keeps
// ownership and keeps it alive while it is set.
TClock* SetWaitClock(TClock* clock);

// How long each kind of wait may take; the defaults are what the library ships with.
struct TWaitBounds {
  using Ms = std::chrono::milliseconds;
  Ms connect{2000};         // opening a connection to the print server
  Ms answer{2000};          // one query to the print server, in all
  Ms data{10000};           // each wait for the print server to take a job's data
  Ms jobState{3000};        // watching a job's state after the end of its document
  Ms quiet{4000};           // a server that did not answer is not asked again for this long
  Ms listFresh{2000};       // a list of printers or papers is reused for this long
  Ms tableBusy{2000};       // a wait for another program's write lock on a table
  Ms databaseAnswer{5000};  // one statement of a database server, a lock's wait included
  Ms databaseQuiet{1000};   // a database that did not answer is not asked again for this long
};

TWaitBounds WaitBounds();
// Sets the bounds and answers the previous ones.
TWaitBounds SetWaitBounds(const TWaitBounds& bounds);

}  // namespace qor
