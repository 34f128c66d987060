#include "platform/db/BusyWait.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/db/Sqlite.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TWaitState {
  int scopes = 0;                // open TBusyWaitScopes on this thread
  bool scopeWaited = false;      // the outermost scope has started its budget
  Clock::time_point deadline{};  // of the statement now waiting, or of the whole scope
};

thread_local TWaitState state;

// SQLite calls this while a lock is held elsewhere; count is 0 at the first call of a statement.
// Returning 0 gives up (SQLITE_BUSY), anything else retries after the sleep.
int BusyHandler(void*, int count) {
  const Clock::time_point now = Clock::now();
  const auto budget = std::chrono::milliseconds(sqlitedb::kBusyTimeoutMs);
  if (state.scopes > 0) {
    if (!state.scopeWaited) {
      state.scopeWaited = true;
      state.deadline = now + budget;
    }
  } else if (count == 0) {
    state.deadline = now + budget;
  }
  if (now >= state.deadline) return 0;
  // Short sleeps first, so a lock held only briefly costs little; then a steady pace.
  const auto step = std::chrono::milliseconds(count < 5 ? 1 << count : 25);
  std::this_thread::sleep_for(std::min<Clock::duration>(step, state.deadline - now));
  return 1;
}

}  // namespace

namespace sqlitedb {

void WaitWhenBusy(sqlite3* db) {
  sqlite3_busy_handler(db, BusyHandler, nullptr);
}

}  // namespace sqlitedb

TBusyWaitScope::TBusyWaitScope() {
  if (state.scopes++ == 0) state.scopeWaited = false;
}

TBusyWaitScope::~TBusyWaitScope() {
  if (--state.scopes == 0) state.scopeWaited = false;
}
