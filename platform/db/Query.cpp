#include "platform/db/Query.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "platform/db/BusyWait.h"
#include "platform/db/ServerQuery.h"
#include "platform/db/Session.h"
#include "platform/db/Sqlite.h"
#include "platform/system/CodePage.h"

namespace qor {

namespace {

// Table files of the folder whose names the SQL text uses as words.
std::vector<std::filesystem::path> TablesNamedIn(const std::string& folder,
                                                 const std::string& sql) {
  std::vector<std::filesystem::path> tables;
  std::error_code error;
  const QString text = QString::fromStdString(sql);
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path& path = entry.path();
    if (QString::fromStdString(path.extension().string()).compare(".db", Qt::CaseInsensitive) != 0)
      continue;
    // A name with a double quote is written with the quote doubled inside a quoted name.
    QStringList parts = QString::fromStdString(path.stem().string()).split('"');
    for (QString& part : parts) part = QRegularExpression::escape(part);
    const QString name = parts.join("\"\"?");
    const QRegularExpression word("(^|[^\\w])" + name + "($|[^\\w])",
                                  QRegularExpression::CaseInsensitiveOption);
    if (text.contains(word)) tables.push_back(path);
  }
  return tables;
}

// The words of SQL text at the top level (outside parentheses, strings, quoted names and
// comments), upper-cased, each with where it begins.
std::vector<std::pair<std::string, std::size_t>> TopLevelWords(const std::string& sql) {
  std::vector<std::pair<std::string, std::size_t>> words;
  int depth = 0;
  std::size_t i = 0;
  const auto isWord = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      const std::size_t end = sql.find(close, i + 1);
      if (end == std::string::npos) break;
      i = end + 1;  // a doubled quote is two quoted pieces in a row
    } else if (sql.compare(i, 2, "--") == 0) {
      const std::size_t end = sql.find('\n', i);
      i = end == std::string::npos ? sql.size() : end + 1;
    } else if (sql.compare(i, 2, "/*") == 0) {
      const std::size_t end = sql.find("*/", i + 2);
      i = end == std::string::npos ? sql.size() : end + 2;
    } else if (c == '(') {
      ++depth, ++i;
    } else if (c == ')') {
      --depth, ++i;
    } else if (isWord(c)) {
      const std::size_t start = i;
      while (i < sql.size() && isWord(sql[i])) ++i;
      if (depth == 0)
        words.emplace_back(
            QString::fromStdString(sql.substr(start, i - start)).toUpper().toStdString(), start);
    } else {
      ++i;
    }
  }
  return words;
}

// Where the top-level FROM of a plain SELECT of rows begins (no DISTINCT, set operation,
// grouping, window or VALUES), or 0 where the text is none.
std::size_t PlainSelectFrom(const std::string& sql) {
  const auto words = TopLevelWords(sql);
  if (words.size() < 2 || words[0].first != "SELECT" || words[1].first == "DISTINCT") return 0;
  std::size_t from = 0;
  for (const auto& [word, at] : words) {
    if (word == "UNION" || word == "INTERSECT" || word == "EXCEPT" || word == "GROUP" ||
        word == "HAVING" || word == "WINDOW" || word == "VALUES")
      return 0;
    if (word == "FROM" && from == 0) from = at;
  }
  return from;
}

bool HasAggregate(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* explain = nullptr;
  if (sqlite3_prepare_v2(db, ("EXPLAIN " + sql).c_str(), -1, &explain, nullptr) != SQLITE_OK) {
    sqlite3_finalize(explain);
    return true;
  }
  bool aggregate = false;
  while (!aggregate && sqlite3_step(explain) == SQLITE_ROW) {
    const auto* opcode = reinterpret_cast<const char*>(sqlite3_column_text(explain, 1));
    aggregate = opcode && std::strncmp(opcode, "Agg", 3) == 0;
  }
  sqlite3_finalize(explain);
  return aggregate;
}

// A query over one table that does not select the table's hidden key gets its row id anyway, as
// a last column named as the key, so that its records are found again after a refresh, also when
// they moved or changed. Only a plain SELECT of one table's rows qualifies (no DISTINCT, grouping,
// aggregate or compound); anything else runs as written and has no keys.
sqlitedb::TStatement KeyedStatement(sqlite3* db, const std::string& sql, sqlite3_stmt* plain) {
  std::string schema, table;
  for (int i = 0; i < sqlite3_column_count(plain); ++i) {
    const char* columnTable = sqlite3_column_table_name(plain, i);
    const char* columnSchema = sqlite3_column_database_name(plain, i);
    if (!columnTable || !columnSchema) continue;
    if (!table.empty() && (table != columnTable || schema != columnSchema)) return {};
    table = columnTable;
    schema = columnSchema;
  }
  if (table.empty() || !sqlite3_stmt_readonly(plain)) return {};
  const std::size_t from = PlainSelectFrom(sql);
  if (from == 0 || HasAggregate(db, sql)) return {};
  // The row id, unless the table names a field so or has none.
  const char* type = nullptr;
  int primaryKey = 0;
  if (sqlite3_table_column_metadata(db, schema.c_str(), table.c_str(), "rowid", &type, nullptr,
                                    nullptr, &primaryKey, nullptr) != SQLITE_OK ||
      !primaryKey || !type || QString(type).compare("INTEGER", Qt::CaseInsensitive) != 0)
    return {};
  const std::string keyed = sql.substr(0, from) + ", rowid AS " +
                            sqlitedb::Quote(sqlitedb::kRowKey) + " " + sql.substr(from);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, keyed.c_str(), -1, &stmt, nullptr) != SQLITE_OK ||
      sqlite3_column_count(stmt) != sqlite3_column_count(plain) + 1) {
    sqlite3_finalize(stmt);
    return {};
  }
  sqlite3_finalize(stmt);
  return sqlitedb::TStatement(db, keyed);
}

// The same for a server database's query: its text with the key selected before the top-level
// FROM, or nothing where it is not a plain SELECT of rows. Whether the rows are one table's the
// server tells (TServerQuery).
std::string KeyedServerSql(const std::string& sql) {
  const std::size_t from = PlainSelectFrom(sql);
  if (from == 0) return {};
  return sql.substr(0, from) + ", " + sqlitedb::Quote(sqlitedb::kRowKey) + " " + sql.substr(from);
}

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close(db); }
};

}  // namespace

TQuery::TQuery(QObject* owner) : TDBDataSet(owner) {}

int64_t TQuery::CursorRecordCount() {
  return server_ ? server_->Count() : static_cast<int64_t>(rows_.size());
}

TQuery::~TQuery() {
  blockSignals(true);  // nobody is to hear from a dataset that is going
  Close();
}

std::vector<TFieldDef> TQuery::OpenCursor() {
  const std::string folder = AttachDatabase();
  try {
    if (Database()->IsServer()) {
      // Parameters take the master's values as stored, not as the ANSI page shows them.
      TDataSet* master = master_.Master();
      std::vector<std::string> names;
      const std::string sql = qor::NumberedParameters(Utf8FromAnsi(SQL), names);
      std::vector<TValue> values;
      for (const std::string& name : names) {
        TField* field =
            master && master->Active() ? master->FindField(AnsiFromUtf8(name)) : nullptr;
        values.push_back(field && field->Index() >= 0 &&
                                 static_cast<std::size_t>(field->Index()) <
                                     master->ActiveRecord().size()
                             ? master->ActiveRecord()[field->Index()]
                             : TValue{});
      }
      server_ = std::make_unique<qor::TServerQuery>(
          Database()->DatabaseName, Database()->Connection, sql, KeyedServerSql(sql), values,
          [this] { CountRowRead(); });
      index_ = 0;
      return server_->Columns();
    }
    Connection connection;
    if (sqlite3_open_v2(":memory:", &connection.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      sqlitedb::Fail(connection.db, "Cannot open query");
    sqlitedb::WaitWhenBusy(connection.db);
    sqlite3_limit(connection.db, SQLITE_LIMIT_ATTACHED, 125);
    const std::vector<std::filesystem::path> tables = TablesNamedIn(folder, SQL);
    for (const std::filesystem::path& table : tables) {
      sqlitedb::CheckTableFileKind(table.string());
      sqlitedb::TStatement attach(
          connection.db, "ATTACH DATABASE ?1 AS " + sqlitedb::Quote(table.stem().string()));
      sqlite3_bind_text(attach.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(attach.get()) != SQLITE_DONE)
        sqlitedb::Fail(connection.db, "Cannot open table " + table.string());
    }
    // One read transaction for the whole query. Its first reads roll back what killed writers
    // left behind; after them the files' sizes can be judged.
    if (sqlite3_exec(connection.db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
      sqlitedb::Fail(connection.db, "Cannot run query");
    for (const std::filesystem::path& table : tables) {
      sqlitedb::TStatement schema(
          connection.db,
          "SELECT count(*) FROM " + sqlitedb::Quote(table.stem().string()) + ".sqlite_master");
      if (sqlite3_step(schema.get()) != SQLITE_ROW)
        sqlitedb::Fail(connection.db, "Cannot open table " + table.string());
      sqlitedb::CheckTableFileSize(table.string());
    }
    const std::string sql = Utf8FromAnsi(SQL);
    sqlitedb::TStatement query(connection.db, sql);
    bool keyed = false;
    for (int i = 0; i < sqlite3_column_count(query.get()); ++i)
      keyed = keyed || sqlitedb::IsRowKey(sqlite3_column_name(query.get(), i));
    if (!keyed)
      if (sqlitedb::TStatement withKey = KeyedStatement(connection.db, sql, query.get()))
        query = std::move(withKey);
    // Parameters take the master's values as stored, not as the ANSI page shows them.
    TDataSet* master = master_.Master();
    for (int i = 1; i <= sqlite3_bind_parameter_count(query.get()); ++i) {
      const char* name = sqlite3_bind_parameter_name(query.get(), i);
      TField* field =
          master && master->Active() && name ? master->FindField(AnsiFromUtf8(name + 1)) : nullptr;
      if (field && field->Index() >= 0 &&
          static_cast<std::size_t>(field->Index()) < master->ActiveRecord().size())
        sqlitedb::BindValue(query.get(), i, master->ActiveRecord()[field->Index()]);
    }
    std::vector<TFieldDef> columns;
    std::vector<int> keyColumns;
    for (int i = 0; i < sqlite3_column_count(query.get()); ++i) {
      const std::string name = sqlite3_column_name(query.get(), i);
      if (sqlitedb::IsRowKey(name)) {
        keyColumns.push_back(i);
        continue;
      }
      const char* declared = sqlite3_column_decltype(query.get(), i);
      columns.push_back(
          sqlitedb::FieldDefFromDeclaration(AnsiFromUtf8(name), declared ? declared : ""));
      columns.back().StoredName = name;
    }
    rows_.clear();
    keys_.clear();
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
      rows_.emplace_back();
      TRecord& row = rows_.back();
      sqlitedb::ReadRow(query.get(), 0, row);
      if (!keyColumns.empty()) {
        TRecord& key = keys_.emplace_back();
        for (auto column = keyColumns.rbegin(); column != keyColumns.rend(); ++column) {
          key.insert(key.begin(), row[*column]);
          row.erase(row.begin() + *column);
        }
      }
      CountRowRead();
    }
    if (rc != SQLITE_DONE) sqlitedb::Fail(connection.db, "Cannot run query");
    index_ = 0;
    return columns;
  } catch (...) {
    rows_.clear();
    keys_.clear();
    server_.reset();
    DetachDatabase();
    throw;
  }
}

void TQuery::CloseCursor() {
  server_.reset();
  rows_.clear();
  keys_.clear();
  index_ = 0;
  DetachDatabase();
}

bool TQuery::At(int64_t index, TRecord& record) {
  if (server_) {
    if (!server_->At(index, record)) return false;
    index_ = index;
    return true;
  }
  if (index < 0 || index >= static_cast<int64_t>(rows_.size())) return false;
  index_ = index;
  record = rows_[static_cast<std::size_t>(index)];
  return true;
}

bool TQuery::CursorFirst(TRecord& record) {
  return At(0, record);
}
bool TQuery::CursorLast(TRecord& record) {
  return At(CursorRecordCount() - 1, record);
}
bool TQuery::CursorNext(TRecord& record) {
  return At(index_ + 1, record);
}
bool TQuery::CursorPrior(TRecord& record) {
  return At(std::min<int64_t>(index_, CursorRecordCount()) - 1, record);
}
bool TQuery::CursorCurrent(TRecord& record) {
  return At(index_, record);
}

const TRecord* TQuery::KeyAt(int64_t index) {
  if (server_) {
    TRecord values;
    return server_->At(index, values, &serverKey_) && !serverKey_.empty() ? &serverKey_ : nullptr;
  }
  return index >= 0 && index < static_cast<int64_t>(keys_.size())
             ? &keys_[static_cast<std::size_t>(index)]
             : nullptr;
}

void TQuery::CursorMark(TBookmarkData& bookmark) {
  if (const TRecord* key = KeyAt(index_)) bookmark.Key = *key;
  if (const TRecord* next = KeyAt(index_ + 1)) bookmark.NextKey = *next;
  if (const TRecord* prior = KeyAt(index_ - 1)) bookmark.PriorKey = *prior;
}

// The bookmarked record by its key, wherever it is now; when it is gone, the record that
// followed it, else the one before it. Rows without keys: the nearest copy of its values, else
// the same row number (where the record that followed it has moved up).
void TQuery::CursorSeek(const TBookmarkData& bookmark) {
  if (server_) {
    for (const TRecord* wanted : {&bookmark.Key, &bookmark.NextKey, &bookmark.PriorKey}) {
      if (wanted->empty()) continue;
      const int64_t found =
          server_->Find(0, [&](const TRecord&, const TRecord& key) { return key == *wanted; });
      if (found >= 0) {
        index_ = found;
        return;
      }
    }
    // Rows without keys: the first copy of its values, else the same row number.
    const int64_t found = server_->Find(
        0, [&](const TRecord& values, const TRecord&) { return values == bookmark.Values; });
    index_ = found >= 0 ? found : std::max<int64_t>(bookmark.Position, 0);
    return;
  }
  if (!keys_.empty() && !bookmark.Key.empty()) {
    for (const TRecord* wanted : {&bookmark.Key, &bookmark.NextKey, &bookmark.PriorKey}) {
      if (wanted->empty()) continue;
      const auto found = std::find(keys_.begin(), keys_.end(), *wanted);
      if (found != keys_.end()) {
        index_ = found - keys_.begin();
        return;
      }
    }
  }
  int64_t best = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == bookmark.Values &&
        (best < 0 || std::llabs(static_cast<int64_t>(i) - bookmark.Position) <
                         std::llabs(best - bookmark.Position)))
      best = static_cast<int64_t>(i);
  index_ = best >= 0 ? best : std::max<int64_t>(bookmark.Position, 0);
}

TValue TQuery::Lookup(const std::string& keyField, const TValue& key,
                      const std::string& resultField) {
  TField* keyColumn = FindField(keyField);
  TField* resultColumn = FindField(resultField);
  if (!Active() || !keyColumn || !resultColumn) return {};
  if (server_) {
    TRecord row;
    const int64_t found = server_->Find(0, [&](const TRecord& values, const TRecord&) {
      return values[keyColumn->Index()] == key;
    });
    return found >= 0 && server_->At(found, row) ? row[resultColumn->Index()] : TValue{};
  }
  for (const TRecord& row : rows_)
    if (row[keyColumn->Index()] == key) return row[resultColumn->Index()];
  return {};
}

void TQuery::CursorReadRange(int64_t first, int64_t count, std::vector<TRecord>& records,
                             std::vector<int64_t>* positions) {
  if (server_) {
    TRecord record;
    for (int64_t i = first; i < first + count && server_->At(i, record); ++i) {
      records.push_back(std::move(record));
      if (positions) positions->push_back(i);
    }
    return;
  }
  const int64_t end = std::min<int64_t>(first + count, static_cast<int64_t>(rows_.size()));
  for (int64_t i = first; i < end; ++i) {
    records.push_back(rows_[static_cast<std::size_t>(i)]);
    if (positions) positions->push_back(i);
  }
}

}  // namespace qor
