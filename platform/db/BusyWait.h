#pragma once

// How long a connection waits for another program's write lock before it answers "busy".
//
// A statement on its own waits at most WaitBounds().tableBusy (platform/system/Waits.h). A user
// action of several steps (print a report, then go back to the record, then redraw) would wait that
// long at each step; inside a TBusyWaitScope, once the table has answered busy the following steps
// fail at once. A lock let go in time does not count: a later one in the same action is waited for
// again.

struct sqlite3;

namespace qor {

namespace sqlitedb {

// Makes `db` wait for a lock as described above, instead of SQLite's own per-statement timeout.
void WaitWhenBusy(sqlite3* db);

}  // namespace sqlitedb

// One user action on the GUI thread: while one lives (on this thread), a wait for a locked table
// that runs out its WaitBounds().tableBusy makes every later wait of the action give up at once.
// Scopes nest; the outermost one counts.
class TBusyWaitScope {
 public:
  TBusyWaitScope();
  ~TBusyWaitScope();
  TBusyWaitScope(const TBusyWaitScope&) = delete;
  TBusyWaitScope& operator=(const TBusyWaitScope&) = delete;
};

}  // namespace qor
