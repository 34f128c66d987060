#include "platform/db/Postgres.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/db/DBConsts.h"
#include "platform/db/DBError.h"
#include "platform/db/QuietDatabases.h"
#include "platform/system/CodePage.h"
#include "platform/system/Waits.h"

namespace qor {

namespace pgdb {

namespace {

// Type ids of the server's built-in types (pg_type.oid; fixed since they were introduced).
constexpr Oid kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

std::string Trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

bool IsServerDriver(const std::string& driver) {
  return QString::fromStdString(driver).trimmed().compare(kDriver, Qt::CaseInsensitive) == 0;
}

std::string Quote(const std::string& identifier) {
  std::string quoted = "\"";
  for (char c : identifier) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

TResult& TResult::operator=(TResult&& other) noexcept {
  if (this != &other) {
    if (result_) PQclear(result_);
    result_ = other.result_;
    other.result_ = nullptr;
  }
  return *this;
}

TResult::~TResult() {
  if (result_) PQclear(result_);
}

int TResult::Rows() const {
  return result_ ? PQntuples(result_) : 0;
}

bool TResult::IsNull(int row, int column) const {
  return PQgetisnull(result_, row, column) != 0;
}

std::string TResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result_, row, column),
                     static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

int64_t TResult::Integer(int row, int column) const {
  return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
}

void TResult::ReadRow(int row, int first, TRecord& record) const {
  const int columns = PQnfields(result_);
  record.resize(static_cast<std::size_t>(columns > first ? columns - first : 0));
  for (int column = first; column < columns; ++column) {
    TValue& value = record[static_cast<std::size_t>(column - first)];
    if (IsNull(row, column)) {
      value = std::monostate{};
      continue;
    }
    switch (PQftype(result_, column)) {
      case kInt2:
      case kInt4:
      case kInt8:
      case kOid:
        value = Integer(row, column);
        break;
      case kFloat4:
      case kFloat8:
      case kNumeric:
        value = std::strtod(PQgetvalue(result_, row, column), nullptr);
        break;
      case kBytea: {
        std::size_t length = 0;
        unsigned char* bytes = PQunescapeBytea(
            reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &length);
        if (!bytes) throw EDatabaseError("Out of memory");
        value = TBlob{std::string(reinterpret_cast<const char*>(bytes), length)};
        PQfreemem(bytes);
        break;
      }
      default:
        value = Text(row, column);
    }
  }
}

TConnection::TConnection(const std::string& alias, const std::string& connection)
    : alias_(alias), connection_(connection) {
  Connect();
}

TConnection::~TConnection() {
  if (conn_) PQfinish(conn_);
}

// The connection string goes in as the database name, which libpq expands; the settings after it
// apply where it names none. Connecting is bounded: a server that does not answer is an error,
// and is not asked again for a while (see QuietDatabases.h).
void TConnection::Connect() {
  if (qor::IsDatabaseQuiet(connection_))
    throw EDatabaseError("Cannot connect: database " + alias_ + " does not answer");
  const long long connectMs = WaitBounds().connect.count();
  const auto start = std::chrono::steady_clock::now();
  // libpq counts whole seconds, and no fewer than 2.
  const std::string seconds = std::to_string(std::max(2LL, (connectMs + 999) / 1000));
  const char* keys[] = {"dbname", "connect_timeout", "client_encoding", "application_name",
                        nullptr};
  const char* values[] = {connection_.c_str(), seconds.c_str(), "UTF8", "QorPrint", nullptr};
  conn_ = PQconnectdbParams(keys, values, 1);
  if (!conn_) throw EDatabaseError("Cannot connect to database " + alias_ + ": out of memory");
  if (PQstatus(conn_) != CONNECTION_OK) {
    const std::string reason = Trimmed(PQerrorMessage(conn_));
    Drop();
    // Refused at once is a server down; failed only after the bound, one that does not answer.
    if (std::chrono::steady_clock::now() - start >= WaitBounds().connect)
      qor::MarkDatabaseQuiet(connection_);
    throw EDatabaseError("Cannot connect to database " + alias_ + ": " + AnsiFromUtf8(reason));
  }
  // The server's notices (a cascade, say) are no errors, and there is no console to tell them.
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
  const long bound = static_cast<long>(WaitBounds().tableBusy.count());
  Exec("SET lock_timeout = " + std::to_string(bound > 0 ? bound : 1), {},
       "Cannot set up the connection");
}

// A transaction open when the connection goes is lost with it: the posts made in it are gone.
void TConnection::Drop() {
  if (conn_) PQfinish(conn_);
  conn_ = nullptr;
  if (inTransaction_) lostTransaction_ = true;
  inTransaction_ = false;
}

TResult TConnection::Exec(const std::string& sql, const std::vector<TValue>& params,
                          const std::string& what) {
  // The action after a lost connection connects again; a transaction lost meanwhile is told
  // until it is rolled back, so that no post of it runs on as if it had been kept.
  if (conn_ && PQstatus(conn_) == CONNECTION_BAD) Drop();
  if (lostTransaction_) {
    if (sql != "ROLLBACK")
      throw EDatabaseError((what.empty() ? sql : what) + ": the transaction on database " + alias_ +
                           " was lost with the connection; roll it back");
    lostTransaction_ = false;  // the server rolled it back; the next statement connects again
    return TResult();
  }
  // A server that did not answer a moment ago is not waited for again in the same action.
  if (qor::IsDatabaseQuiet(connection_)) {
    if (sql == "ROLLBACK") {
      // Closing the connection rolls back on the server, whenever it reads again.
      if (inTransaction_) Drop();
      lostTransaction_ = false;
      return TResult();
    }
    throw EDatabaseError((what.empty() ? sql : what) + ": database " + alias_ + " does not answer");
  }
  if (!conn_) Connect();
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size());
  std::vector<int> lengths(params.size()), formats(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    const TValue& param = params[i];
    if (std::holds_alternative<std::monostate>(param)) {
      values[i] = nullptr;
      continue;
    }
    if (const auto* number = std::get_if<int64_t>(&param)) {
      texts[i] = std::to_string(*number);
    } else if (const auto* real = std::get_if<double>(&param)) {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.17g", *real);
      texts[i] = buffer;
    } else if (const auto* text = std::get_if<std::string>(&param)) {
      texts[i] = *text;
    } else {
      texts[i] = std::get<TBlob>(param).Bytes;
      formats[i] = 1;  // bytes as they are
    }
    values[i] = texts[i].data();
    lengths[i] = static_cast<int>(texts[i].size());
  }
  if (!PQsendQueryParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr,
                         values.data(), lengths.data(), formats.data(), 0))
    Fail(nullptr, what.empty() ? sql : what);
  TResult result = Await(what.empty() ? sql : what);
  const ExecStatusType status = result.get() ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    PGresult* failed = result.get();
    result.Release();
    Fail(failed, what.empty() ? sql : what);
  }
  inTransaction_ = PQtransactionStatus(conn_) != PQTRANS_IDLE;
  return result;
}

void TConnection::Check(const std::string& sql, int params, const std::string& what) {
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) != PQTRANS_IDLE ||
      qor::IsDatabaseQuiet(connection_))
    return;
  if (!PQsendPrepare(conn_, "", sql.c_str(), params, nullptr)) Fail(nullptr, what);
  TResult result = Await(what);
  if (!result.get() || PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
    PGresult* failed = result.get();
    result.Release();
    Fail(failed, what);
  }
}

// The statement's result, waited for at most WaitBounds().databaseAnswer: a server that stopped
// answering (frozen, or its machine gone) must not hold the program. Such a connection is
// dropped, and the next action connects again.
TResult TConnection::Await(const std::string& what) {
  const auto deadline = std::chrono::steady_clock::now() + WaitBounds().databaseAnswer;
  TResult first;
  for (;;) {
    while (PQisBusy(conn_)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        Drop();
        qor::MarkDatabaseQuiet(connection_);
        throw EDatabaseError(what + ": database " + alias_ + " does not answer");
      }
      pollfd socket{PQsocket(conn_), POLLIN, 0};
      const int ready = ::poll(&socket, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno != EINTR) {
        Drop();
        throw EDatabaseError(what + ": database " + alias_ + ": " + std::strerror(errno));
      }
      if (ready > 0 && !PQconsumeInput(conn_)) break;  // the result tells why
    }
    PGresult* next = PQgetResult(conn_);
    if (!next) break;
    if (!first.get())
      first = TResult(next);
    else
      PQclear(next);  // one statement a call: any later result adds nothing
    if (PQstatus(conn_) == CONNECTION_BAD) break;
  }
  return first;
}

void TConnection::Fail(PGresult* result, const std::string& what) {
  const char* code = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string state = code ? code : "";
  std::string reason = Trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
  if (reason.empty()) reason = Trimmed(PQerrorMessage(conn_));
  if (result) PQclear(result);
  // A lock held past the bound (lock_timeout).
  if (state == "55P03")
    throw EDatabaseError(std::string(dbconsts::STableBusy) + " (" + alias_ + ")");
  if (PQstatus(conn_) == CONNECTION_BAD) {
    Drop();
    throw EDatabaseError(what + ": connection to database " + alias_ +
                         " lost: " + AnsiFromUtf8(reason));
  }
  throw EDatabaseError(what + ": " + AnsiFromUtf8(reason));
}

}  // namespace pgdb

}  // namespace qor
