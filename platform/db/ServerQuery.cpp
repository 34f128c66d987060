#include "platform/db/ServerQuery.h"

#include <libpq-fe.h>

#include <QString>
#include <cctype>
#include <cstdlib>

#include "platform/db/DBError.h"
#include "platform/db/Sqlite.h"
#include "platform/system/CodePage.h"

namespace qor {

namespace {

constexpr const char* kCursor = "qor_query";
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kBpchar = 1042, kVarchar = 1043;

TFieldDef FieldDefOf(const PGresult* description, int column) {
  const std::string name = PQfname(description, column);
  const Oid type = PQftype(description, column);
  if (type == kInt2) return {AnsiFromUtf8(name), TFieldType::ftSmallint, 0, name};
  if (type == kInt4 || type == kInt8) return {AnsiFromUtf8(name), TFieldType::ftInteger, 0, name};
  const int modifier = PQfmod(description, column);  // characters + 4 for (var)char(n)
  const int size = (type == kVarchar || type == kBpchar) && modifier > 4 ? modifier - 4 : 255;
  return {AnsiFromUtf8(name), TFieldType::ftString, size, name};
}

bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

std::string NumberedParameters(const std::string& sql, std::vector<std::string>& names) {
  std::string out;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    std::size_t end = i + 1;
    if (c == '\'' || c == '"') {
      end = sql.find(c, i + 1);  // a doubled quote is two quoted pieces in a row
      end = end == std::string::npos ? sql.size() : end + 1;
    } else if (sql.compare(i, 2, "--") == 0) {
      end = sql.find('\n', i);
      end = end == std::string::npos ? sql.size() : end + 1;
    } else if (sql.compare(i, 2, "/*") == 0) {
      end = sql.find("*/", i + 2);
      end = end == std::string::npos ? sql.size() : end + 2;
    } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      end = i + 2;  // a cast
    } else if (c == ':' && i + 1 < sql.size() && IsWordChar(sql[i + 1]) &&
               (i == 0 || !IsWordChar(sql[i - 1]))) {
      while (end < sql.size() && IsWordChar(sql[end])) ++end;
      const QString name = QString::fromStdString(sql.substr(i + 1, end - i - 1));
      std::size_t number = 0;
      while (number < names.size() &&
             QString::fromStdString(names[number]).compare(name, Qt::CaseInsensitive) != 0)
        ++number;
      if (number == names.size()) names.push_back(name.toStdString());
      out += "$" + std::to_string(number + 1);
      i = end;
      continue;
    }
    out.append(sql, i, end - i);
    i = end;
  }
  return out;
}

TServerQuery::TServerQuery(const std::string& alias, const std::string& connection,
                           const std::string& sql, const std::string& keyedSql,
                           const std::vector<TValue>& params, std::function<void()> onRowRead)
    : connection_(alias, connection), onRowRead_(std::move(onRowRead)) {
  // Outside a transaction the held cursor's result is made whole on the server as it commits.
  const std::string declare = std::string("DECLARE ") + kCursor + " SCROLL CURSOR WITH HOLD FOR ";
  bool declared = false;
  if (!keyedSql.empty() && KeyFits(sql, params)) {
    try {
      connection_.Exec(declare + keyedSql, params, "Cannot run query");
      declared = true;
    } catch (const EDatabaseError&) {
      // Another table of the query has a key of that name too: the query runs without keys.
      if (!connection_.get() || PQstatus(connection_.get()) != CONNECTION_OK) throw;
    }
  }
  if (!declared) {
    try {
      connection_.Exec(declare + sql, params, "Cannot run query");
    } catch (const EDatabaseError&) {
      // The server quotes the statement it failed on: the user's SQL alone, checked, is told as
      // the user wrote it, without the cursor around it.
      connection_.Check(sql, static_cast<int>(params.size()), "Cannot run query");
      throw;
    }
  }
  backend_ = PQbackendPID(connection_.get());
  pgdb::TResult description =
      connection_.Exec(std::string("FETCH FORWARD 0 FROM ") + kCursor, {}, "Cannot run query");
  for (int column = 0; column < PQnfields(description.get()); ++column) {
    if (sqlitedb::IsRowKey(PQfname(description.get(), column)))
      keyColumns_.push_back(column);
    else
      columns_.push_back(FieldDefOf(description.get(), column));
  }
}

// The query's fields all come from one table (none is computed), that table has the hidden key,
// and the query does not select it already. Asked of the server without running the query.
bool TServerQuery::KeyFits(const std::string& sql, const std::vector<TValue>& params) {
  Oid table = InvalidOid;
  try {
    pgdb::TResult probe = connection_.Exec("SELECT * FROM (" + sql + ") AS qor_probe LIMIT 0",
                                           params, "Cannot run query");
    for (int column = 0; column < PQnfields(probe.get()); ++column) {
      const Oid from = PQftable(probe.get(), column);
      if (sqlitedb::IsRowKey(PQfname(probe.get(), column)) || from == InvalidOid ||
          (table != InvalidOid && from != table))
        return false;
      table = from;
    }
    if (table == InvalidOid) return false;
    pgdb::TResult key = connection_.Exec(
        "SELECT 1 FROM pg_attribute WHERE attrelid = $1 AND attname = $2 AND NOT attisdropped",
        {static_cast<int64_t>(table), std::string(sqlitedb::kRowKey)}, "Cannot run query");
    return key.Rows() == 1;
  } catch (const EDatabaseError&) {
    // The query itself then says what is wrong with it; a server gone is told at once.
    if (!connection_.get() || PQstatus(connection_.get()) != CONNECTION_OK) throw;
    return false;
  }
}

// The connection is the query's own: closing it frees the cursor on the server, with no statement
// that a frozen server would hold up.
TServerQuery::~TServerQuery() = default;

// The cursor lives with the connection that declared it: once that is gone (a server restarted,
// a statement not answered), so is the result, and the next connection has none.
void TServerQuery::CheckCursor() {
  PGconn* conn = connection_.get();
  if (!conn || PQstatus(conn) != CONNECTION_OK || PQbackendPID(conn) != backend_)
    throw EDatabaseError("The result of the query on database " + connection_.Alias() +
                         " was lost with its connection; open the query again");
}

int64_t TServerQuery::Count() {
  if (count_ < 0) {
    CheckCursor();
    connection_.Exec(std::string("MOVE ABSOLUTE 0 IN ") + kCursor, {}, "Cannot read query");
    pgdb::TResult moved =
        connection_.Exec(std::string("MOVE FORWARD ALL IN ") + kCursor, {}, "Cannot read query");
    count_ = std::strtoll(PQcmdTuples(moved.get()), nullptr, 10);
    cursorAt_ = -1;
  }
  return count_;
}

void TServerQuery::Fetch(int64_t first) {
  CheckCursor();
  // A walk reads on where the last page ended: the cursor stands there already.
  if (cursorAt_ != first)
    connection_.Exec(std::string("MOVE ABSOLUTE ") + std::to_string(first) + " IN " + kCursor, {},
                     "Cannot read query");
  cursorAt_ = -1;
  pgdb::TResult rows =
      connection_.Exec(std::string("FETCH FORWARD ") + std::to_string(kPage) + " FROM " + kCursor,
                       {}, "Cannot read query");
  page_.assign(static_cast<std::size_t>(rows.Rows()), {});
  pageKeys_.assign(page_.size(), {});
  for (int row = 0; row < rows.Rows(); ++row) {
    TRecord& record = page_[static_cast<std::size_t>(row)];
    rows.ReadRow(row, 0, record);
    TRecord& key = pageKeys_[static_cast<std::size_t>(row)];
    for (auto column = keyColumns_.rbegin(); column != keyColumns_.rend(); ++column) {
      key.insert(key.begin(), record[static_cast<std::size_t>(*column)]);
      record.erase(record.begin() + *column);
    }
    onRowRead_();
  }
  pageFirst_ = first;
  if (rows.Rows() < kPage)
    count_ = first + rows.Rows();
  else
    cursorAt_ = first + kPage;
}

bool TServerQuery::At(int64_t index, TRecord& record, TRecord* key) {
  if (index < 0 || (count_ >= 0 && index >= count_)) return false;
  if (pageFirst_ < 0 || index < pageFirst_ ||
      index >= pageFirst_ + static_cast<int64_t>(page_.size()))
    Fetch(index);
  const int64_t at = index - pageFirst_;
  if (at < 0 || at >= static_cast<int64_t>(page_.size())) return false;
  record = page_[static_cast<std::size_t>(at)];
  if (key) *key = pageKeys_[static_cast<std::size_t>(at)];
  return true;
}

int64_t TServerQuery::Find(int64_t from,
                           const std::function<bool(const TRecord&, const TRecord&)>& match) {
  TRecord record, key;
  for (int64_t index = std::max<int64_t>(from, 0); At(index, record, &key); ++index)
    if (match(record, key)) return index;
  return -1;
}

}  // namespace qor
