/*
 * Gives each test its own PostgreSQL schema on a shared server through libpq, and runs helper
 * programs. The constructor connects and creates the schema; Exec and Strings run SQL on that same
 * connection, each prefixed with a search_path switch; the destructor drops the schema with its
 * contents and disconnects. Connection() hands the code under test a separate connection string
 * that selects the schema itself.
 */
#include "db/ServerSchema.h"

#include <libpq-fe.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace qor {

std::string TestServerConnection() {
  const char* file = std::getenv("QOR_PG_CONNINFO");
  // An unset variable gives an empty string; an unreadable file gives an empty line too.
  if (!file) return {};
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

TServerSchema::TServerSchema(const std::string& serverConnection) {
  static std::atomic<int> serial{0};
  // The process id and a process-wide atomic counter keep names distinct across parallel test
  // processes and within one; pid 4242's second schema is "s4242_2".
  schema_ = "s" + std::to_string(getpid()) + "_" + std::to_string(++serial);
  // The code under test gets the schema through the options parameter, while conn_ below connects
  // with the plain string and sets search_path in every statement instead.
  connection_ = serverConnection + " options='-csearch_path=" + schema_ + "'";
  conn_ = PQconnectdb(serverConnection.c_str());
  if (PQstatus(conn_) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(conn_);
    PQfinish(conn_);
    throw std::runtime_error("test server: " + message);
  }
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
  Exec("CREATE SCHEMA " + schema_);
}

TServerSchema::~TServerSchema() {
  // The outcome of the drop is not checked; a destructor cannot report it by throwing.
  PQclear(PQexec(conn_, ("DROP SCHEMA " + schema_ + " CASCADE").c_str()));
  PQfinish(conn_);
}

void TServerSchema::Exec(const std::string& sql) {
  // PQexec with several statements returns the result of the last one, so the status checked is
  // that of the caller's SQL.
  PGresult* result = PQexec(conn_, ("SET search_path = " + schema_ + "; " + sql).c_str());
  const ExecStatusType status = PQresultStatus(result);
  const std::string message = PQresultErrorMessage(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw std::runtime_error("test server: " + sql + ": " + message);
}

std::vector<std::string> TServerSchema::Strings(const std::string& sql) {
  PGresult* result = PQexec(conn_, ("SET search_path = " + schema_ + "; " + sql).c_str());
  std::vector<std::string> strings;
  for (int row = 0; row < PQntuples(result); ++row) strings.push_back(PQgetvalue(result, row, 0));
  const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
  const std::string message = PQresultErrorMessage(result);
  PQclear(result);
  if (!ok) throw std::runtime_error("test server: " + sql + ": " + message);
  return strings;
}

int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  // The pointers point into args, which lives for the whole call; argv[0] must be a path, since
  // posix_spawn does not search PATH.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A child killed by a signal also answers -1.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace qor
