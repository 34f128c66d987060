#pragma once

#include <string>

namespace qor {

// Server databases that did not answer, remembered for WaitBounds().databaseQuiet: the rest of
// the user's action that met one (further statements, other tables' connections, new ones) fails
// at once instead of waiting the bound again, and the next action, a moment later, asks the
// server again. Keyed by the connection string; shared by every connection and thread.
void MarkDatabaseQuiet(const std::string& connection);
bool IsDatabaseQuiet(const std::string& connection);

}  // namespace qor
