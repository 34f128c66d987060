#pragma once

// The SQLite handles a table holds, without <sqlite3.h>: the table's header is installed, and a
// program that includes it gets no SQLite declarations. Internal to the database layer.
#include <string>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace qor {

namespace sqlitedb {

// A prepared statement, finalized when it goes.
class TStatement {
 public:
  TStatement() = default;
  TStatement(sqlite3* db, const std::string& sql);
  TStatement(TStatement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
  TStatement& operator=(TStatement&& other) noexcept;
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  ~TStatement();

  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// How a table's rows are named in SQL: by the hidden key where there is one (its row ids are
// never handed out twice), else by a name of the row id that no visible column hides ("rowid",
// "_rowid_", "oid"), else by a visible INTEGER PRIMARY KEY.
struct TRowId {
  std::string Name;  // quoted when it is a column's
  bool NeverReused = false;
};

}  // namespace sqlitedb

}  // namespace qor
