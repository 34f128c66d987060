#pragma once

#include <string>
#include <vector>

typedef struct pg_conn PGconn;

// A place of its own on the private PostgreSQL server that ctest starts for the tests labelled
// "server" (its connection string is in the file QOR_PG_CONNINFO names).
namespace qor {

// The test server's connection string; empty when there is none (QOR_PG_CONNINFO unset).
std::string TestServerConnection();

// A schema of its own for one test (tests run side by side), dropped with everything in it at
// the end. Its connection string makes it the search path, so that "People" is its own table.
class TServerSchema {
 public:
  explicit TServerSchema(const std::string& serverConnection);
  ~TServerSchema();
  TServerSchema(const TServerSchema&) = delete;
  TServerSchema& operator=(const TServerSchema&) = delete;

  const std::string& Connection() const { return connection_; }
  // Runs SQL in the schema as another program would; throws std::runtime_error on failure.
  void Exec(const std::string& sql);
  // The first column of every row a query answers, as text.
  std::vector<std::string> Strings(const std::string& sql);

 private:
  std::string schema_;
  std::string connection_;
  PGconn* conn_ = nullptr;
};

// The exit status of a program run with these arguments (no shell between); -1 when it could not
// be run or did not exit.
int RunProgram(std::vector<std::string> args);

}  // namespace qor
