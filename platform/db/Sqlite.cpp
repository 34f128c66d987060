#include "platform/db/Sqlite.h"

#include <unistd.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/db/BusyWait.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DBError.h"
#include "platform/system/CodePage.h"

namespace qor {

namespace sqlitedb {

TStatement::TStatement(sqlite3* db, const std::string& sql) {
  // Passing the byte length lets sql hold any UTF-8. On failure the partial handle is finalized
  // and cleared before Fail throws, so a failed constructor leaves no statement behind.
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    Fail(db, "Cannot read the table");
  }
}

// Finalizes the statement this object held before taking over the other's; moving an object onto
// itself changes nothing. OpenTableFile writes `check = {}` and CloseCursor writes `*statement =
// {}` to finalize a statement early this way.
TStatement& TStatement::operator=(TStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = other.stmt_;
    other.stmt_ = nullptr;
  }
  return *this;
}

TStatement::~TStatement() {
  sqlite3_finalize(stmt_);
}

bool IsBusy(sqlite3* db) {
  if (!db) return false;
  // Masking with 0xff reduces an extended result code to its primary code, so extended forms such
  // as SQLITE_BUSY_SNAPSHOT also count as busy. A null handle is never busy.
  const int code = sqlite3_errcode(db) & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// A journal or log left by a killed writer that a read-only connection may not roll back or
// recover; a log without its index cannot even be read without making one.
bool NeedsRecovery(sqlite3* db) {
  if (!db) return false;
  // The four extended read-only codes are compared in full. The last case catches the CANTOPEN
  // that a read-only connection reports while a log file exists, such as "/t/People.DB-wal" beside
  // "/t/People.DB".
  const int code = sqlite3_extended_errcode(db);
  if (code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY ||
      code == SQLITE_READONLY_CANTINIT || code == SQLITE_READONLY_CANTLOCK)
    return true;
  const char* file = sqlite3_db_filename(db, "main");
  std::error_code error;
  return (code & 0xff) == SQLITE_CANTOPEN && sqlite3_db_readonly(db, "main") == 1 && file &&
         *file && std::filesystem::exists(std::string(file) + "-wal", error);
}

void Fail(sqlite3* db, const std::string& what) {
  // The order of the tests matters. A lock is reported first, without SQLite's message; then a
  // journal that needs recovery; then a corrupt file; anything else gets the general "what:
  // message" form.
  if (IsBusy(db)) throw EDatabaseError(std::string(dbconsts::STableBusy) + " (" + what + ")");
  // A null db means sqlite3_open_v2 could not even allocate a handle, so the message falls back to
  // out of memory and the code to SQLITE_NOMEM. SQLite's UTF-8 text is converted to the ANSI page.
  const std::string message = AnsiFromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
  const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
  // Messages about damage or recovery name the file when the handle knows one, and otherwise the
  // caller's description.
  const std::string where = file && *file ? std::string(file) : what;
  if (NeedsRecovery(db))
    throw EDatabaseError(std::string(dbconsts::STableNeedsRecovery) + ": " + where);
  const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM;
  if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
    throw EDatabaseError(std::string(dbconsts::STableDamaged) + ": " + where + ": " + message);
  throw EDatabaseError(what + ": " + message);
}

bool IsRowKey(const std::string& columnName) {
  // The name is compared without case, so "__rowkey" is also taken as the hidden key.
  return QString::fromStdString(columnName).compare(kRowKey, Qt::CaseInsensitive) == 0;
}

TRowId RowIdOf(sqlite3* db, const std::string& table) {
  // One pass over the columns collects the visible names and the primary-key columns. A key column
  // whose declared type is not exactly INTEGER goes into keys as an empty string, so a single key
  // column counts only when it aliases the row id.
  TStatement info(db, "PRAGMA main.table_info(" + Quote(table) + ")");
  QStringList names;
  std::vector<std::string> keys;  // the primary key's columns, with their declared types
  int rc;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    auto text = [&](int column) {
      const unsigned char* value = sqlite3_column_text(info.get(), column);
      return std::string(value ? reinterpret_cast<const char*>(value) : "");
    };
    // The hidden key wins at once, under its name as stored, and is marked as never reused because
    // AUTOINCREMENT never hands an id out twice.
    if (IsRowKey(text(1))) return {Quote(text(1)), true};
    names << QString::fromStdString(text(1));
    // Column 5 holds the column's 1-based position in the primary key, or 0 when it is not part of
    // the key. A composite key puts several entries in keys, so both size() == 1 tests below fail
    // for it.
    if (sqlite3_column_int(info.get(), 5) > 0)
      keys.push_back(
          QString::fromStdString(text(2)).trimmed().compare("INTEGER", Qt::CaseInsensitive) == 0
              ? text(1)
              : std::string());
  }
  if (rc != SQLITE_DONE) Fail(db, "Cannot read the fields of " + table);
  // A table without row ids is walked by its key, when that is one integer field.
  TStatement kind(db,
                  "SELECT 1 FROM pragma_table_list WHERE schema = 'main' AND name = ?1 AND "
                  "wr <> 0");
  sqlite3_bind_text(kind.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
  rc = sqlite3_step(kind.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db, "Cannot read the fields of " + table);
  if (rc == SQLITE_ROW) {
    // A table without row ids is accepted only when its key is one INTEGER column, because the
    // cursor orders by the key and binds it with sqlite3_bind_int64.
    if (keys.size() == 1 && !keys.front().empty()) return {Quote(keys.front()), false};
    throw EDatabaseError("Table " + AnsiFromUtf8(table) +
                         " has no row ids and its key is not one integer field: it cannot be "
                         "opened as a table");
  }
  // Takes the first of SQLite's three names for the row id that no visible column uses; a table
  // with a column named rowid still reaches its row ids as _rowid_. The name is returned unquoted,
  // since it is not a column's.
  for (const char* alias : {"rowid", "_rowid_", "oid"})
    if (!names.contains(alias, Qt::CaseInsensitive)) return {alias, false};
  // When visible columns hide all three names, a single INTEGER primary key, which aliases the row
  // id, serves instead. NeverReused stays false, so edits check the stored record.
  if (keys.size() == 1 && !keys.front().empty()) return {Quote(keys.front()), false};
  throw EDatabaseError("Table " + AnsiFromUtf8(table) +
                       " cannot be read: columns named rowid, _rowid_ and oid hide its row ids");
}

std::string TableFilePath(const std::string& folder, const std::string& tableName) {
  std::string name = tableName;
  // Only a name without an extension gets ".DB": "People" becomes "People.DB", while "People.txt"
  // stays as it is. An absolute name ignores the folder; otherwise exactly one separator is placed
  // between folder and name, so "/data" or "/data/" with "People" both give "/data/People.DB".
  if (std::filesystem::path(name).extension().empty()) name += ".DB";
  if (folder.empty() || name.front() == '/') return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string BaseName(const std::string& tableName) {
  // stem drops the folder and only the last extension: "a.b.DB" gives "a.b".
  return std::filesystem::path(tableName).stem().string();
}

std::string Quote(const std::string& identifier) {
  std::string quoted = "\"";
  // Each embedded double quote is doubled, so the identifier a"b becomes "a""b".
  for (char c : identifier) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void CheckTableFileKind(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // A missing file is reported below with its own message. Any other status error, such as no
  // permission on the folder, is reported with the system's text.
  if (error && error != std::errc::no_such_file_or_directory)
    throw EDatabaseError("Cannot open table " + path + ": " + error.message());
  if (!std::filesystem::exists(status)) throw EDatabaseError("Table does not exist: " + path);
  if (!std::filesystem::is_regular_file(status))
    throw EDatabaseError(std::string(dbconsts::SNotATableFile) + ": " + path);
  // An SQLite database begins with "SQLite format 3" and its terminating NUL, and the 16-byte
  // comparison includes that NUL. A file shorter than 16 bytes fails the read.
  char magic[16] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(magic, sizeof magic) || std::memcmp(magic, "SQLite format 3", 16) != 0)
    throw EDatabaseError(std::string(dbconsts::SNotATableFile) + " or damaged: " + path);
}

void CheckTableFileSize(const std::string& path) {
  std::error_code error;
  // A failure to read the size, or a file shorter than the 100-byte header, counts as truncated.
  const auto size = std::filesystem::file_size(path, error);
  unsigned char header[100] = {};
  std::ifstream in(path, std::ios::binary);
  if (error || !in.read(reinterpret_cast<char*>(header), sizeof header))
    throw EDatabaseError(std::string(dbconsts::STableDamaged) + " (truncated): " + path);
  // The header tells the page size and, when it is current, the number of pages: a file of
  // another size has been cut short or added to.
  uint32_t pageSize = header[16] << 8 | header[17];
  // The big-endian page size at offset 16 uses the value 1 for 65536, which does not fit in 16
  // bits.
  if (pageSize == 1) pageSize = 65536;
  // The page count at offset 28 is trusted only when the change counter at offset 24 matches the
  // version number at offset 92, and the count is not zero. Otherwise only the page-size multiple
  // is checked. Example: a page size of 4096 with 3 pages requires exactly 12288 bytes.
  const uint32_t pages = header[28] << 24 | header[29] << 16 | header[30] << 8 | header[31];
  const bool pagesCurrent = std::memcmp(header + 24, header + 92, 4) == 0 && pages != 0;
  // The page size must be a power of two of at least 512, and the file must hold a whole number of
  // pages.
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || size % pageSize != 0 ||
      (pagesCurrent && uint64_t{pages} * pageSize != size))
    throw EDatabaseError(std::string(dbconsts::STableDamaged) +
                         " (truncated or wrong size): " + path);
}

namespace {

// The file is opened for writing only when both the file and its folder may be written, because
// SQLite makes its journal beside the file. If either is refused, the table opens read-only.
bool Writable(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
  return access(path.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
}

void ExecOrFail(sqlite3* db, const char* sql, const std::string& what) {
  // Any result other than SQLITE_OK goes through Fail and so throws.
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, what);
}

}  // namespace

// SQLite reads first and the file is judged after: the first read rolls back a journal that a
// killed writer left behind, and only then do the header and the size agree again. The read
// transaction keeps writers from changing the file while it is measured.
sqlite3* OpenTableFile(const std::string& path, const std::string& table, bool& readOnly) {
  // The kind of file is checked before SQLite opens it, so a missing or foreign file gets a clear
  // message instead of SQLite's.
  CheckTableFileKind(path);
  readOnly = !Writable(path);
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE, a file that disappeared after the check fails to open instead of
  // being created empty.
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  // A failed open may still return a handle that carries the error. Fail reads its message, and
  // the catch closes the handle before rethrowing.
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    const std::string message = "Cannot open table " + path;
    try {
      Fail(db, message);
    } catch (...) {
      sqlite3_close(db);
      throw;
    }
  }
  WaitWhenBusy(db);
  try {
    // A plain BEGIN is deferred. The count query below starts the actual read, which rolls back a
    // left-behind journal, and the read lock then lasts until COMMIT, so the size is measured on a
    // file that cannot change meanwhile.
    ExecOrFail(db, "BEGIN", "Cannot open table " + path);
    TStatement check(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
    sqlite3_bind_text(check.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(check.get()) != SQLITE_ROW) Fail(db, "Cannot read table " + path);
    // Exactly one table of the file's base name must exist; a count of 0 means the file holds only
    // other tables.
    if (sqlite3_column_int(check.get(), 0) != 1)
      throw EDatabaseError(std::string(dbconsts::SNotATableFile) + ": " + path +
                           " holds no table " + table);
    // Finalized so that no statement is still running at COMMIT; the explicit BEGIN keeps the read
    // lock through the size check.
    check = {};
    CheckTableFileSize(path);
    ExecOrFail(db, "COMMIT", "Cannot open table " + path);
  } catch (const EDatabaseError& error) {
    // The busy and recovery states are read from the handle before it is closed, because they
    // cannot be read afterwards.
    const bool busy = IsBusy(db);
    const bool recovery = NeedsRecovery(db);
    sqlite3_close_v2(db);
    if (busy) throw EDatabaseError(std::string(dbconsts::STableBusy) + ": " + path);
    // A journal or log left by a killed writer that this program may not roll back: the file
    // is sound, it waits for a program that may write to its folder.
    if (recovery) throw EDatabaseError(std::string(dbconsts::STableNeedsRecovery) + ": " + path);
    const std::string what = error.what();
    // A message that already names the path, or that starts with the damaged text, is passed on
    // unchanged. Any other error, such as SQLite's failure on COMMIT, is wrapped as damage of this
    // file.
    if (what.find(path) != std::string::npos || what.rfind(dbconsts::STableDamaged, 0) == 0) throw;
    throw EDatabaseError(std::string(dbconsts::STableDamaged) + ": " + path + ": " + what);
  }
  return db;
}

TFieldDef FieldDefFromDeclaration(const std::string& name, const std::string& declaration) {
  // Only three kinds are told apart: a declaration starting with SMALLINT, one starting with INT,
  // and everything else, which is a string of 255 or of the number in parentheses. Example:
  // "varchar(40)" gives ftString of size 40; "DECIMAL(10,2)" fails toInt and keeps 255; an empty
  // declaration gives ftString of 255.
  const QString type = QString::fromStdString(declaration).toUpper().trimmed();
  TFieldDef def{name, TFieldType::ftString, 255};
  if (type.startsWith("SMALLINT")) {
    def.DataType = TFieldType::ftSmallint;
    def.Size = 0;
  } else if (type.startsWith("INT")) {
    def.DataType = TFieldType::ftInteger;
    def.Size = 0;
  } else {
    const qsizetype open = type.indexOf('('), close = type.indexOf(')');
    if (open > 0 && close > open) {
      bool ok = false;
      const int size = type.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
      if (ok && size > 0) def.Size = size;
    }
  }
  return def;
}

std::vector<TFieldDef> ReadFieldDefs(sqlite3* db, const std::string& schema,
                                     const std::string& table) {
  // The schema is quoted as well, so any attached schema name can be read.
  TStatement info(db, "PRAGMA " + Quote(schema) + ".table_info(" + Quote(table) + ")");
  std::vector<TFieldDef> defs;
  int rc;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    auto text = [&](int column) {
      const unsigned char* value = sqlite3_column_text(info.get(), column);
      return std::string(value ? reinterpret_cast<const char*>(value) : "");
    };
    // The hidden key is no field; the cursor selects the row id on its own.
    if (IsRowKey(text(1))) continue;
    // Name is converted to the ANSI page, while StoredName keeps the UTF-8 text, so StoredName()
    // writes the column back exactly as stored.
    TFieldDef def = FieldDefFromDeclaration(AnsiFromUtf8(text(1)), text(2));
    def.StoredName = text(1);
    defs.push_back(std::move(def));
  }
  if (rc != SQLITE_DONE) Fail(db, "Cannot read the fields of " + table);
  // A table whose only column is the hidden key is refused.
  if (defs.empty()) throw EDatabaseError("Table " + table + " has no fields");
  return defs;
}

namespace {

// The reverse of FieldDefFromDeclaration for its three kinds, so a created table reads back with
// the same types and sizes. Example: ftString of size 40 becomes VARCHAR(40) and reads back as
// ftString of 40; a size of 0 becomes VARCHAR(255).
std::string Declaration(const TFieldDef& def) {
  switch (def.DataType) {
    case TFieldType::ftInteger:
      return "INTEGER";
    case TFieldType::ftSmallint:
      return "SMALLINT";
    default:
      return "VARCHAR(" + std::to_string(def.Size > 0 ? def.Size : 255) + ")";
  }
}

}  // namespace

void CreateTableFile(const std::string& path, const std::vector<TFieldDef>& fields) {
  // Checked first because SQLITE_OPEN_CREATE would otherwise open an existing database without
  // complaint.
  if (std::filesystem::exists(path)) throw EDatabaseError("Table already exists: " + path);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    const std::string message = "Cannot create table " + path;
    sqlite3_close(db);
    throw EDatabaseError(message);
  }
  // The SQL table is named after the file's base name, which is the name OpenTableFile looks for,
  // and the hidden key comes first. Example: "/d/People.DB" with one string field Name gives
  // CREATE TABLE "People" ("__RowKey" INTEGER PRIMARY KEY AUTOINCREMENT, "Name" VARCHAR(255)).
  std::string sql = "CREATE TABLE " + Quote(BaseName(path)) + " (" + Quote(kRowKey) +
                    " INTEGER PRIMARY KEY AUTOINCREMENT";
  for (const TFieldDef& field : fields)
    sql += ", " + Quote(StoredName(field)) + " " + Declaration(field);
  sql += ")";
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = "Cannot create table " + path + ": " + (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    // Removes the file the open just made, so a failed creation leaves nothing behind for the
    // exists check to refuse next time.
    std::remove(path.c_str());
    throw EDatabaseError(message);
  }
  sqlite3_close(db);
}

std::string StoredName(const TFieldDef& def) {
  // A definition read from a file keeps its stored UTF-8 name; one built by the program has only
  // Name, which is converted from ANSI.
  return def.StoredName.empty() ? Utf8FromAnsi(def.Name) : def.StoredName;
}

// Values keep the type they are stored in, and text its UTF-8: nothing read is converted, so
// what is bound back or compared is what the file holds.
void ReadRow(sqlite3_stmt* stmt, int first, TRecord& record) {
  // first skips the leading columns; the cursor passes 1 to skip the row id it selects first.
  // resize keeps the existing entries, so their strings can be reused.
  const int count = sqlite3_column_count(stmt) - first;
  record.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int column = first + i;
    switch (sqlite3_column_type(stmt, column)) {
      case SQLITE_NULL:
        record[i] = std::monostate{};
        break;
      case SQLITE_INTEGER:
        record[i] = static_cast<int64_t>(sqlite3_column_int64(stmt, column));
        break;
      case SQLITE_FLOAT:
        record[i] = sqlite3_column_double(stmt, column);
        break;
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        // A zero-length blob may come back as a null pointer, hence the fallback. The length is
        // read after the pointer, so it describes the value the pointer refers to.
        record[i] = TBlob{std::string(
            bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))};
        break;
      }
      // SQLITE_TEXT ends up here.
      default: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const std::string_view utf8(text ? text : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
        if (auto* existing = std::get_if<std::string>(&record[i]))
          existing->assign(utf8);  // reuses the string's room, row after row
        else
          record[i] = std::string(utf8);
      }
    }
  }
}

// The value is bound in its own type; anything that is not an integer, text, real or blob binds
// NULL. SQLITE_TRANSIENT makes SQLite copy text and blobs, so the value need not outlive the call.
void BindValue(sqlite3_stmt* stmt, int index, const TValue& value) {
  if (const auto* number = std::get_if<int64_t>(&value)) {
    sqlite3_bind_int64(stmt, index, *number);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
  } else if (const auto* real = std::get_if<double>(&value)) {
    sqlite3_bind_double(stmt, index, *real);
  } else if (const auto* blob = std::get_if<TBlob>(&value)) {
    sqlite3_bind_blob(stmt, index, blob->Bytes.data(), static_cast<int>(blob->Bytes.size()),
                      SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_null(stmt, index);
  }
}

}  // namespace sqlitedb

}  // namespace qor
