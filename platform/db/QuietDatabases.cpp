/*
 * Remembers, per connection string, until when a server database counts as quiet, in one
 * process-wide map behind one mutex. Marking sets that time from the wait clock; asking answers
 * false once it has passed.
 */
#include "platform/db/QuietDatabases.h"

#include <map>
#include <mutex>

#include "platform/system/Waits.h"

namespace qor {

namespace {

std::mutex& QuietLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, TClock::TimePoint>& QuietUntil() {
  static std::map<std::string, TClock::TimePoint> until;
  return until;
}

}  // namespace

void MarkDatabaseQuiet(const std::string& connection) {
  const TClock::TimePoint until = WaitClock().Now() + WaitBounds().databaseQuiet;
  std::lock_guard guard(QuietLock());
  // Marking again replaces the earlier time and does not extend it.
  QuietUntil()[connection] = until;
}

bool IsDatabaseQuiet(const std::string& connection) {
  const TClock::TimePoint now = WaitClock().Now();
  std::lock_guard guard(QuietLock());
  auto found = QuietUntil().find(connection);
  if (found == QuietUntil().end()) return false;
  if (now < found->second) return true;
  // An expired entry is dropped here, so the map keeps only connections still quiet or not yet
  // asked about.
  QuietUntil().erase(found);
  return false;
}

}  // namespace qor
