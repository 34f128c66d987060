/*
 * Helpers that build and read SQLite table files without the code under test. Each function opens
 * its own connection and closes it before returning or throwing, so no state is kept between calls
 * and the order of calls is free. The file name fixes both the path and the table name.
 */
#include "db/PeopleFixture.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

namespace qor {

namespace fixture {

void Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, which is how a call such as Exec on "Prof.DB" makes a new
  // table file.
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open " + path);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases it, so it can still go into the exception
  // thrown after the connection is closed.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(sql + ": " + message);
}

void MakePeople(const std::string& folder, long rows, const std::string& file) {
  const std::string path = folder + "/" + file;
  // The table takes the file's stem, so "People.DB" holds the table People.
  const std::string table = std::filesystem::path(file).stem().string();
  // The recursive CTE always yields i = 1 from its anchor; the trailing "rows > 0" guard is what
  // makes MakePeople(folder, 0) create an empty table rather than one row.
  Exec(path, "CREATE TABLE \"" + table +
                 "\" (Id INTEGER, Name VARCHAR(40), Prof SMALLINT, Continent SMALLINT, "
                 "Country SMALLINT, Pasport VARCHAR(40));"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(rows) + ") INSERT INTO \"" + table +
                 "\" SELECT i, 'Person ' || i, i % 7, i % 5, i % 50, 'P-' || i FROM n WHERE " +
                 std::to_string(rows) + " > 0;");
}

std::vector<std::string> Strings(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // The return code of the open is not checked; if prepare then fails, the function answers an
  // empty vector.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::vector<std::string> values;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      // A NULL column is reported as the text "NULL".
      values.emplace_back(text ? text : "NULL");
    }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return values;
}

long CountRows(const std::string& path, const std::string& table) {
  sqlite3* db = nullptr;
  // Read-write, so that a journal left by a killed writer is rolled back first.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, ("SELECT count(*) FROM \"" + table + "\"").c_str(), -1, &stmt, nullptr);
  // Stays -1 when the step yields no row, for instance when the table does not exist.
  long count = -1;
  if (sqlite3_step(stmt) == SQLITE_ROW) count = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return count;
}

}  // namespace fixture

}  // namespace qor
