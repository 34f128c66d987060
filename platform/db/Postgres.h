#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Record.h"

// The server databases of the "POSTGRESQL" driver, through libpq: a connection per table, text
// results turned into the values of the layer's records. Internal to the database layer.
typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace qor {

namespace pgdb {

// The driver name an alias gives for a server database.
inline constexpr const char* kDriver = "POSTGRESQL";
bool IsServerDriver(const std::string& driver);

// A query's result, cleared when it goes.
class TResult {
 public:
  explicit TResult(PGresult* result = nullptr) : result_(result) {}
  TResult(TResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  TResult& operator=(TResult&& other) noexcept;
  TResult(const TResult&) = delete;
  TResult& operator=(const TResult&) = delete;
  ~TResult();

  PGresult* get() const { return result_; }
  // Gives the result up to the caller, who clears it.
  void Release() { result_ = nullptr; }
  int Rows() const;
  bool IsNull(int row, int column) const;
  std::string Text(int row, int column) const;
  int64_t Integer(int row, int column) const;
  // The columns from `first` on of a row, in the types of their columns.
  void ReadRow(int row, int first, TRecord& record) const;

 private:
  PGresult* result_;
};

// A connection to the server database of an alias. Failures raise EDatabaseError naming the
// alias and the server's reason; a lock held longer than WaitBounds().tableBusy is told as
// dbconsts::STableBusy; a statement gets its answer within WaitBounds().databaseAnswer or the
// connection is dropped. A lost connection is made again by the next statement. A database that
// did not answer (a statement or a connect past its bound) is not asked again for
// WaitBounds().databaseQuiet: statements and connects to it fail at once with the same message,
// so that one action waits one bound, and the next action, a moment later, connects again.
class TConnection {
 public:
  // `connection` is a libpq connection string (key=value pairs, a service name, or a URI).
  TConnection(const std::string& alias, const std::string& connection);
  ~TConnection();
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  // Runs one statement with its parameters ($1, $2...); answers its rows, raises on failure.
  TResult Exec(const std::string& sql, const std::vector<TValue>& params = {},
               const std::string& what = {});
  // Has the server check a statement without running it, and raises its error, which quotes the
  // statement as given here; does nothing on a connection that cannot ask now.
  void Check(const std::string& sql, int params, const std::string& what);
  PGconn* get() const { return conn_; }
  const std::string& Alias() const { return alias_; }

 private:
  void Connect();
  void Drop();
  TResult Await(const std::string& what);
  [[noreturn]] void Fail(PGresult* result, const std::string& what);
  std::string alias_;
  std::string connection_;
  PGconn* conn_ = nullptr;
  bool inTransaction_ = false;    // after the last statement
  bool lostTransaction_ = false;  // dropped inside one, not yet rolled back
};

// A double-quoted SQL identifier.
std::string Quote(const std::string& identifier);

}  // namespace pgdb

}  // namespace qor
