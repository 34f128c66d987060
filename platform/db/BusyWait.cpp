#include "platform/db/BusyWait.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/db/Sqlite.h"
#include "platform/system/Waits.h"

namespace qor {

namespace {

using Clock = std::chrono::steady_clock;

struct TWaitState {
  int scopes = 0;                // open TBusyWaitScopes on this thread
  bool scopeGaveUp = false;      // a wait of the outermost scope ran out: the rest give up at once
  Clock::time_point deadline{};  // of the statement now waiting
};

thread_local TWaitState state;

// SQLite calls this while a lock is held elsewhere; count is 0 at the first call of a statement.
// Returning 0 gives up (SQLITE_BUSY), anything else retries after the sleep.
// A lock that was let go before the budget ran out does not count against a later one: a long
// action meets other programs' brief writes now and then, and waits out each.
int BusyHandler(void*, int count) {
  TClock& clock = WaitClock();
  const Clock::time_point now = clock.Now();
  const auto budget = WaitBounds().tableBusy;
  const bool gaveUp = state.scopes > 0 && state.scopeGaveUp;
  if (count == 0 && !gaveUp) state.deadline = now + budget;
  if (gaveUp || now >= state.deadline) {
    if (state.scopes > 0) state.scopeGaveUp = true;
    return 0;
  }
  // Short sleeps first, so a lock held only briefly costs little; then a steady pace.
  const auto step = std::chrono::milliseconds(count < 5 ? 1 << count : 25);
  clock.SleepFor(std::min<Clock::duration>(step, state.deadline - now));
  return 1;
}

}  // namespace

namespace sqlitedb {

void WaitWhenBusy(sqlite3* db) {
  sqlite3_busy_handler(db, BusyHandler, nullptr);
}

}  // namespace sqlitedb

TBusyWaitScope::TBusyWaitScope() {
  if (state.scopes++ == 0) state.scopeGaveUp = false;
}

TBusyWaitScope::~TBusyWaitScope() {
  if (--state.scopes == 0) state.scopeGaveUp = false;
}

}  // namespace qor
