/*
 * TTable's cursor over one table, kept either in a per-table SQLite file or, when the database is
 * a server one, in a pgdb::TServerTable that every Cursor method hands the work to. OpenCursor
 * prepares all statements once; each selects the row id first and then the fields, is limited by
 * the master condition from BuildMasterFilter, and is ordered by the row id. CloseCursor finalizes
 * them before closing the connection. Forward moves read batches of rows after the last row id and
 * hold no read lock between moves, while prior, last, current and index moves read one row each
 * and drop the batch. Posts and deletes compare with the stored row, so a change another program
 * made meanwhile is reported instead of overwritten.
 */
#include "platform/db/Table.h"

#include <QString>
#include <QStringList>
#include <climits>

#include "platform/db/DBConsts.h"
#include "platform/db/ServerTable.h"
#include "platform/db/Session.h"
#include "platform/db/Sqlite.h"
#include "platform/system/CodePage.h"

namespace qor {

TTable::TTable(QObject* owner) : TDBDataSet(owner) {}

TTable::~TTable() {
  blockSignals(true);  // nobody is to hear from a dataset that is going
  Close();
}

void TTable::CreateTable(const std::vector<TFieldDef>& fields) {
  const TDatabase& database = Session().OpenDatabase(DatabaseName);
  if (database.IsServer())
    return pgdb::TServerTable::Create(database.DatabaseName, database.Connection, TableName,
                                      fields);
  const std::string folder = database.Directory;
  // The table file must not exist yet; CreateTableFile refuses an existing one.
  sqlitedb::CreateTableFile(sqlitedb::TableFilePath(folder, TableName), fields);
}

namespace {

// A table that is not open has a null handle. The error message names the SQL that failed.
void Execute(sqlite3* db, const char* sql, const std::string& table) {
  if (!db) throw EDatabaseError("Table " + table + " is not open");
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlitedb::Fail(db, std::string(sql) + " on table " + table);
}

// One change of a record as a transaction of its own (taking the write lock at once, so that a
// busy table is waited for), or as a savepoint inside the caller's transaction. Kept or, when
// it goes otherwise, rolled back.
class TRecordChange {
 public:
  // A nonzero autocommit means no transaction is open on this connection, so the change takes its
  // own. Inside the caller's transaction, a savepoint lets just this change be undone.
  TRecordChange(sqlite3* db, const std::string& table)
      : db_(db), own_(sqlite3_get_autocommit(db) != 0) {
    Execute(db_, own_ ? "BEGIN IMMEDIATE" : "SAVEPOINT record_change", table);
  }
  // Runs when an exception leaves the change before Keep. The owned transaction is rolled back; a
  // savepoint is rolled back and then released, so the caller's transaction goes on without the
  // change. Results are ignored because a destructor must not throw.
  ~TRecordChange() {
    if (!db_) return;
    if (own_) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
      sqlite3_exec(db_, "ROLLBACK TO record_change", nullptr, nullptr, nullptr);
      sqlite3_exec(db_, "RELEASE record_change", nullptr, nullptr, nullptr);
    }
  }
  void Keep(const std::string& table) {
    // db_ is cleared only after Execute succeeded. If COMMIT throws, db_ is still set and the
    // destructor rolls back.
    Execute(db_, own_ ? "COMMIT" : "RELEASE record_change", table);  // rolled back if it fails
    db_ = nullptr;
  }
  TRecordChange(const TRecordChange&) = delete;
  TRecordChange& operator=(const TRecordChange&) = delete;

 private:
  sqlite3* db_;
  bool own_;
};

}  // namespace

void TTable::StartTransaction() {
  if (server_) return server_->Run("BEGIN");
  // IMMEDIATE takes the write lock at once. TRecordChange then finds autocommit off and uses
  // savepoints inside this transaction.
  Execute(db_, "BEGIN IMMEDIATE", TableName);
}
void TTable::Commit() {
  if (server_) return server_->Run("COMMIT");
  Execute(db_, "COMMIT", TableName);
}
// The records shown may be ones the rollback took away: an edit still pending began from them
// and is dropped, and the dataset is read again, on its record when that is still there.
void TTable::Rollback() {
  if (server_)
    server_->Run("ROLLBACK");
  else
    Execute(db_, "ROLLBACK", TableName);
  // A pending edit is cancelled because the rows it began from may be gone. DropBatch makes the
  // next read go to the file, and Resync reads the dataset again.
  if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert) Cancel();
  DropBatch();
  Resync(0);
}

void TTable::BuildMasterFilter() {
  // "1" keeps every row and "0" keeps none; OpenCursor splices the filter into its WHERE clauses.
  filter_ = "1";
  filterValues_.clear();
  filterColumns_.clear();
  if (!MasterSource() || MasterFields.empty()) return;
  TDataSet* master = master_.Master();
  if (!master || !master->Active() || master->IsEmpty()) {
    filter_ = "0";  // no master record: no details
    return;
  }
  // Names are separated by ';' and trimmed, so "Dept; Site" gives two conditions whose values are
  // named :m1 and :m2 in order.
  const QStringList names = QString::fromStdString(MasterFields).split(';', Qt::SkipEmptyParts);
  std::string condition;
  for (const QString& name : names) {
    const std::string field = name.trimmed().toStdString();
    TField* masterField = master->FieldByName(field);
    const int column = FindColumn(columns_, field);
    if (column < 0) throw EDatabaseError(Prefix() + "Field '" + field + "' not found");
    // The master's value as stored, not as the ANSI page shows it.
    const TRecord& record = master->ActiveRecord();
    // The value comes from the master's stored record at the field's index, so it compares in its
    // stored type. An index outside the record gives an empty value, which binds as NULL.
    const int index = masterField->Index();
    filterValues_.push_back(
        index >= 0 && static_cast<std::size_t>(index) < record.size() ? record[index] : TValue{});
    filterColumns_.push_back(column);
    // IS rather than = lets a NULL master value match details whose value is NULL, as in "Dept" IS
    // :m1.
    condition += (condition.empty() ? "" : " AND ") +
                 sqlitedb::Quote(sqlitedb::StoredName(columns_[column])) + " IS :m" +
                 std::to_string(filterValues_.size());
  }
  if (!condition.empty()) filter_ = "(" + condition + ")";
}

void TTable::BindMasterFilter(sqlite3_stmt* stmt) {
  for (std::size_t i = 0; i < filterValues_.size(); ++i) {
    const std::string name = ":m" + std::to_string(i + 1);
    // Statements that do not contain the parameter get index 0 and are skipped.
    if (const int index = sqlite3_bind_parameter_index(stmt, name.c_str()))
      sqlitedb::BindValue(stmt, index, filterValues_[i]);
  }
}

std::vector<TFieldDef> TTable::OpenCursor() {
  const std::string folder = AttachDatabase();
  if (Database()->IsServer()) {
    // Any failure while the server table is set up closes the cursor, which also detaches the
    // database, before the error goes on.
    try {
      server_ = std::make_unique<pgdb::TServerTable>(
          Database()->DatabaseName, Database()->Connection, TableName, [this] { CountRowRead(); });
      columns_ = server_->Columns();
      BuildMasterFilter();
      std::vector<std::pair<int, TValue>> equal;
      for (std::size_t i = 0; i < filterColumns_.size(); ++i)
        equal.emplace_back(filterColumns_[i], filterValues_[i]);
      // The flag tells the server table that there is no master record, which matches the filter
      // "0".
      server_->SetFilter(equal, filter_ == "0");
    } catch (...) {
      CloseCursor();
      throw;
    }
    return columns_;
  }
  // The order matters: the file is opened, then its fields are read, then the row-id name is
  // chosen, and only then is the filter built, because BuildMasterFilter looks up columns_.
  path_ = sqlitedb::TableFilePath(folder, TableName);
  try {
    table_ = sqlitedb::BaseName(path_);
    db_ = sqlitedb::OpenTableFile(path_, table_, readOnly_);
    columns_ = sqlitedb::ReadFieldDefs(db_, "main", table_);
    rowId_ = sqlitedb::RowIdOf(db_, table_);
    BuildMasterFilter();
    std::string list;
    for (const TFieldDef& column : columns_)
      list += ", " + sqlitedb::Quote(sqlitedb::StoredName(column));
    const std::string& id = rowId_.Name;
    const std::string from = " FROM " + sqlitedb::Quote(table_);
    const std::string select = "SELECT " + id + list + from;
    const std::string where = " WHERE " + filter_;
    const std::string also = " AND " + filter_;
    // Example for a table with the hidden key: first_ is SELECT "__RowKey", "Name" FROM "People"
    // WHERE 1 ORDER BY "__RowKey" LIMIT kBatch, and forward_ adds the condition "__RowKey" > ?1.
    const std::string batch = " ORDER BY " + id + " LIMIT " + std::to_string(kBatch);
    first_ = {db_, select + where + batch};
    forward_ = {db_, select + " WHERE " + id + " > ?1" + also + batch};
    // backward_ and last_ read one row in descending order. current_ keeps the filter, so a row
    // outside it counts as absent; exists_ leaves the filter out, which lets CursorPost tell a
    // changed row from a deleted one.
    backward_ = {db_,
                 select + " WHERE " + id + " < ?1" + also + " ORDER BY " + id + " DESC LIMIT 1"};
    last_ = {db_, select + where + " ORDER BY " + id + " DESC LIMIT 1"};
    current_ = {db_, select + " WHERE " + id + " = ?1" + also};
    exists_ = {db_, "SELECT 1" + from + " WHERE " + id + " = ?1"};
    count_ = {db_, "SELECT count(*)" + from + where};
    // Counts the filtered rows with a smaller row id, which is the zero-based position of the row
    // with that id.
    index_ = {db_, "SELECT count(*)" + from + " WHERE " + id + " < ?1" + also};
    range_ = {db_, select + where + " ORDER BY " + id + " LIMIT ?1 OFFSET ?2"};
    atIndex_ = {db_, select + where + " ORDER BY " + id + " LIMIT 1 OFFSET ?1"};
    // data_version changes when another connection commits to the file; CheckWalkComplete uses it
    // to tell whether a walk could have been disturbed.
    version_ = {db_, "PRAGMA data_version"};
    // The filter values are bound once here and stay bound, since sqlite3_reset keeps bindings;
    // later moves bind only ?1 and ?2. exists_ and version_ take no filter values.
    for (auto* statement :
         {&first_, &forward_, &backward_, &last_, &current_, &count_, &index_, &range_, &atIndex_})
      BindMasterFilter(statement->get());
  } catch (...) {
    CloseCursor();
    throw;
  }
  // INT64_MIN is below every row id and marks that there is no current row yet.
  rowid_ = INT64_MIN;
  DropBatch();
  return columns_;
}

void TTable::CloseCursor() {
  server_.reset();
  columns_.clear();
  // Statements and duplicated values are released before sqlite3_close, which refuses to close a
  // connection that still has unfinalized statements.
  for (auto* statement : {&first_, &forward_, &backward_, &last_, &current_, &exists_, &count_,
                          &index_, &range_, &atIndex_, &version_})
    *statement = {};
  FreeOriginals();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  readOnly_ = false;
  // clear releases the batch's records. DropBatch alone keeps them, so their room can be reused.
  batch_.clear();
  DropBatch();
  DetachDatabase();
}

void TTable::FreeOriginals() {
  for (sqlite3_value* value : originals_) sqlite3_value_free(value);
  originals_.clear();
}

void TTable::DropBatch() {
  batchNext_ = 0;
  batchSize_ = 0;
  walking_ = false;
}

void TTable::FailDamaged(const std::string& what) {
  throw EDatabaseError(std::string(dbconsts::STableDamaged) + ": " + path_ + ": " + what);
}

int64_t TTable::DataVersion() {
  sqlite3_stmt* stmt = version_.get();
  const int rc = sqlite3_step(stmt);
  // The statement is reset before Fail throws; the -1 is never returned.
  const int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_reset(stmt);
  if (rc != SQLITE_ROW) sqlitedb::Fail(db_, "Cannot read table " + TableName);
  return version;
}

void TTable::CheckWalkComplete() {
  // The walk is judged once, at its end, and only when CursorFirst began it and every move since
  // then went forward. Any other move clears walking_ through DropBatch.
  if (!walking_) return;
  walking_ = false;
  if (DataVersion() != walkVersion_) return;  // another program wrote meanwhile
  const int64_t count = CursorRecordCount();
  // With no write by another program meanwhile, fewer rows walked than counted means the ordered
  // walk skipped rows it could not read, such as 950 of 1000. This is reported as damage.
  if (walked_ < count)
    FailDamaged(std::to_string(walked_) + " of " + std::to_string(count) + " records readable");
}

// The statement is reset after each batch, so no read lock is held between moves and other
// programs can write to the table meanwhile. A batch holds up to kBatch rows and, once it has
// one, no more than about kBatchBytes of values: rows of huge texts are read a few at a time. A
// damaged cell can come back with a row id that does not follow the last one (SQLite may report
// no error): read on from it and the walk would start over, for ever.
bool TTable::FillBatch(std::optional<int64_t> after) {
  // Without after, the batch starts at the first row; with it, at the first row id greater than
  // after.
  sqlite3_stmt* stmt = after ? forward_.get() : first_.get();
  sqlite3_reset(stmt);
  if (after) sqlite3_bind_int64(stmt, 1, *after);
  // batch_ only grows, so its entries and their strings are reused batch after batch.
  if (batch_.size() < kBatch) batch_.resize(kBatch);
  batchSize_ = 0;
  batchNext_ = 0;
  std::optional<int64_t> previous = after;
  std::size_t bytes = 0;
  int rc = SQLITE_DONE;
  // bytes is tested before each step, so a batch always takes at least one row and ends after the
  // row that reaches kBatchBytes. Only text and blob sizes count toward it.
  while (bytes < kBatchBytes && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto& [rowid, record] = batch_[batchSize_++];
    rowid = sqlite3_column_int64(stmt, 0);
    // A row id that is not above the one before it, or above after itself, means the order is
    // broken. The statement is reset and the batch dropped before the error is raised.
    if (previous && rowid <= *previous) {
      sqlite3_reset(stmt);
      DropBatch();
      FailDamaged("records out of order");
    }
    previous = rowid;
    sqlitedb::ReadRow(stmt, 1, record);
    for (const TValue& value : record)
      if (const auto* text = std::get_if<std::string>(&value))
        bytes += text->size();
      else if (const auto* blob = std::get_if<TBlob>(&value))
        bytes += blob->Bytes.size();
    CountRowRead();
  }
  sqlite3_reset(stmt);
  // A final SQLITE_ROW means the byte bound ended the batch with rows left over; the next
  // FillBatch reads them, starting after the last row id.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    DropBatch();
    sqlitedb::Fail(db_, "Cannot read table " + TableName);
  }
  return batchSize_ > 0;
}

bool TTable::ReadOne(sqlite3_stmt* stmt, TRecord& record) {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    // rowid_ moves only when a row is found; otherwise it keeps its value.
    rowid_ = sqlite3_column_int64(stmt, 0);
    sqlitedb::ReadRow(stmt, 1, record);
    CountRowRead();
  }
  sqlite3_reset(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) sqlitedb::Fail(db_, "Cannot read table " + TableName);
  return rc == SQLITE_ROW;
}

bool TTable::CursorFirst(TRecord& record) {
  if (server_) return server_->First(record);
  // The version is read before the first batch, so any write made during the walk changes it.
  const int64_t version = DataVersion();
  // An empty result still starts a walk of zero rows, so CheckWalkComplete can tell an unreadable
  // table from an empty one.
  if (!FillBatch(std::nullopt)) {
    walking_ = true;
    walked_ = 0;
    walkVersion_ = version;
    CheckWalkComplete();
    return false;
  }
  rowid_ = batch_[0].first;
  record = batch_[0].second;
  // With batchNext_ at 1, the next CursorNext takes the batch's second row.
  batchNext_ = 1;
  walking_ = true;
  walked_ = 1;
  walkVersion_ = version;
  return true;
}

bool TTable::CursorNext(TRecord& record) {
  if (server_) return server_->Next(record);
  // When the batch is used up, the next one starts after the current row id. The swap hands the
  // values over without copying and leaves the caller's old storage in the batch for reuse.
  if (batchNext_ >= batchSize_ && !FillBatch(rowid_)) {
    CheckWalkComplete();
    return false;
  }
  auto& [rowid, values] = batch_[batchNext_++];
  rowid_ = rowid;
  record.swap(values);
  ++walked_;
  return true;
}

bool TTable::CursorPrior(TRecord& record) {
  if (server_) return server_->Prior(record);
  // Moving back drops the batch, which also ends any walk, so a CursorNext after it reads a fresh
  // batch from the new position.
  const int64_t from = rowid_;
  sqlite3_bind_int64(backward_.get(), 1, from);
  DropBatch();
  const bool found = ReadOne(backward_.get(), record);
  // A row id that is not below the start means damage. rowid_ is put back first, so the cursor
  // stays where it was.
  if (found && rowid_ >= from) {
    rowid_ = from;
    FailDamaged("records out of order");
  }
  return found;
}

bool TTable::CursorLast(TRecord& record) {
  if (server_) return server_->Last(record);
  DropBatch();
  return ReadOne(last_.get(), record);
}

bool TTable::CursorCurrent(TRecord& record) {
  if (server_) return server_->Current(record);
  // rowid_ is set back to the position afterwards, so a current row that has gone leaves the
  // position unchanged.
  const int64_t at = rowid_;
  sqlite3_bind_int64(current_.get(), 1, at);
  const bool found = ReadOne(current_.get(), record);
  rowid_ = at;
  return found;
}

int64_t TTable::CursorPosition() const {
  return server_ ? server_->Position() : rowid_;
}

void TTable::CursorRefresh() {
  // Only the cached rows are dropped; the position stays, and the next move reads the file again.
  if (server_) server_->DropPage();
  DropBatch();
}

void TTable::CursorSeek(const TBookmarkData& bookmark) {
  if (server_) return server_->Seek(bookmark.Position);
  DropBatch();
  // A bookmark's position is the row id itself, and the next move starts from it.
  rowid_ = bookmark.Position;
}

// The stored values are kept before anything reads them (a read may convert a value in place),
// so that the post compares them with the file in their stored types. Without the hidden key a
// row id is handed out again once its record is gone: a stored record other than the one shown
// may be another record, and is not edited over.
void TTable::CursorBeginEdit(TRecord& record) {
  if (server_) {
    server_->SetPrefix(Prefix());
    return server_->BeginEdit(record);
  }
  sqlite3_stmt* stmt = current_.get();
  // current_ keeps the master filter, so a row that has left the filter is reported as deleted.
  sqlite3_bind_int64(stmt, 1, rowid_);
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) {
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) sqlitedb::Fail(db_, "Cannot read table " + TableName);
    throw EDatabaseError(Prefix() + dbconsts::SRecordDeleted);
  }
  FreeOriginals();
  // Column 0 is the row id, so originals_ gets one duplicated value per field; CursorPost checks
  // its size against columns_.size(). sqlite3_value_dup keeps each value in its stored type,
  // before the column reads in ReadRow can convert it.
  for (int i = 1; i < sqlite3_column_count(stmt); ++i) {
    sqlite3_value* value = sqlite3_value_dup(sqlite3_column_value(stmt, i));
    if (!value) {
      sqlite3_reset(stmt);
      FreeOriginals();
      throw EDatabaseError(Prefix() + "Out of memory");
    }
    originals_.push_back(value);
  }
  TRecord fresh;
  sqlitedb::ReadRow(stmt, 1, fresh);
  sqlite3_reset(stmt);
  // Without the hidden key, the row id may now name another record. The shown record is padded
  // with empty values or cut to the stored row's size, and any difference is reported as deleted.
  if (!rowId_.NeverReused) {
    TRecord shown = record;
    shown.resize(fresh.size());
    if (fresh != shown) {
      FreeOriginals();
      throw EDatabaseError(Prefix() + dbconsts::SRecordDeleted);
    }
  }
  // The edit starts from the stored values rather than the ones shown.
  record.swap(fresh);
}

namespace {

// Did the statement change exactly one row?
bool StepChangesOne(sqlite3* db, sqlite3_stmt* stmt, const std::string& what) {
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) sqlitedb::Fail(db, what);
  // sqlite3_changes counts the rows changed by the connection's most recent statement.
  return sqlite3_changes(db) == 1;
}

}  // namespace

void TTable::CursorBeginInsert() {
  if (server_) server_->BeginInsert();
}

void TTable::CursorPost(TRecord& record, const std::vector<bool>& changed, bool inserting) {
  if (server_) {
    server_->SetPrefix(Prefix());
    return server_->Post(record, changed, inserting);
  }
  // Columns whose changed flag is unset or missing are not written; the resize makes indexing by
  // column safe.
  record.resize(columns_.size());
  std::vector<std::size_t> written;
  for (std::size_t i = 0; i < columns_.size() && i < changed.size(); ++i)
    if (changed[i]) written.push_back(i);
  auto column = [&](std::size_t i) { return sqlitedb::Quote(sqlitedb::StoredName(columns_[i])); };
  const std::string table = sqlitedb::Quote(table_);
  DropBatch();
  if (inserting) {
    std::string names, places;
    for (std::size_t n = 0; n < written.size(); ++n) {
      names += (n ? ", " : "") + column(written[n]);
      places += (n ? ", ?" : "?") + std::to_string(n + 1);
    }
    // With no field changed, the row takes all its defaults. RETURNING gives the new row id, which
    // becomes the cursor position. Example: two changed fields give INSERT INTO "People" ("Name",
    // "Age") VALUES (?1, ?2) RETURNING "__RowKey".
    sqlitedb::TStatement insert(db_, (written.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                                      : "INSERT INTO " + table + " (" + names +
                                                            ") VALUES (" + places + ")") +
                                         " RETURNING " + rowId_.Name);
    for (std::size_t n = 0; n < written.size(); ++n)
      sqlitedb::BindValue(insert.get(), static_cast<int>(n + 1), record[written[n]]);
    int rc = sqlite3_step(insert.get());
    const bool inserted = rc == SQLITE_ROW;
    if (inserted) {
      rowid_ = sqlite3_column_int64(insert.get(), 0);
      // The second step finishes the statement; only SQLITE_DONE after it counts as success.
      rc = sqlite3_step(insert.get());
    }
    if (rc != SQLITE_DONE) sqlitedb::Fail(db_, "Cannot insert into table " + TableName);
    // A statement that finished without returning a row id failed without SQLite's message, so the
    // message is the layer's own.
    if (!inserted) throw EDatabaseError(Prefix() + "Cannot insert into table " + TableName);
    // ReadBack replaces the record with the stored row, so defaults and stored types show.
    ReadBack(record);
    return;
  }
  // An edit with nothing changed writes nothing and keeps its originals.
  if (written.empty()) return;
  // originals_ is filled by CursorBeginEdit and freed after a successful update, so a size
  // mismatch means no edit began.
  if (originals_.size() != columns_.size())
    throw EDatabaseError(Prefix() + "Dataset not in edit mode");
  // The row is updated only while it still holds every value the edit began from.
  std::string sql = "UPDATE " + table + " SET ";
  int place = 0;
  for (std::size_t n = 0; n < written.size(); ++n)
    sql += (n ? ", " : "") + column(written[n]) + " = ?" + std::to_string(++place);
  // Parameters are numbered in one run: written values first, then the row id, then one per column
  // for the originals. Example: changing A of the columns A, B, C gives SET "A" = ?1 WHERE id = ?2
  // AND "A" IS ?3 AND "B" IS ?4 AND "C" IS ?5.
  sql += " WHERE " + rowId_.Name + " = ?" + std::to_string(++place);
  for (std::size_t i = 0; i < columns_.size(); ++i)
    sql += " AND " + column(i) + " IS ?" + std::to_string(++place);
  // A field that is the row id (an INTEGER PRIMARY KEY) moves the record: the cursor follows.
  sql += " RETURNING " + rowId_.Name;
  sqlitedb::TStatement update(db_, sql);
  place = 0;
  for (std::size_t i : written) sqlitedb::BindValue(update.get(), ++place, record[i]);
  sqlite3_bind_int64(update.get(), ++place, rowid_);
  // originals_ was filled in the order of columns_, so it matches the IS conditions one for one.
  for (sqlite3_value* original : originals_) sqlite3_bind_value(update.get(), ++place, original);
  int rc = sqlite3_step(update.get());
  const bool updated = rc == SQLITE_ROW;
  if (updated) {
    rowid_ = sqlite3_column_int64(update.get(), 0);
    rc = sqlite3_step(update.get());
  }
  if (rc != SQLITE_DONE) sqlitedb::Fail(db_, "Cannot update table " + TableName);
  // When no row was updated, rowid_ still holds the old id. exists_, which ignores the filter,
  // tells a row that still exists but changed from one that was deleted.
  if (!updated) {
    sqlite3_bind_int64(exists_.get(), 1, rowid_);
    const int rc = sqlite3_step(exists_.get());
    sqlite3_reset(exists_.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
      sqlitedb::Fail(db_, "Cannot read table " + TableName);
    throw EDatabaseError(Prefix() +
                         (rc == SQLITE_ROW ? dbconsts::SRecordChanged : dbconsts::SRecordDeleted));
  }
  // The originals are freed only on success, so a failed post can be tried again against the same
  // originals.
  FreeOriginals();
  ReadBack(record);
}

// The record as the file now holds it: a value in the type its column gave it, defaults of the
// fields not written. What is shown then compares equal with what is stored.
void TTable::ReadBack(TRecord& record) {
  TRecord stored;
  // When the row no longer reads back, for instance because it left the master filter, the record
  // keeps the values that were posted.
  if (CursorCurrent(stored)) record.swap(stored);
}

// The record is deleted only while it is stored as shown: a record that another program changed
// (or one that took its row id) is not the one the user chose.
bool TTable::CursorDelete(TRecord& now) {
  if (server_) {
    server_->SetPrefix(Prefix());
    return server_->Delete(now);
  }
  {
    // The read and the delete run in one transaction or savepoint that holds the write lock, so no
    // other program can change the row between the comparison and the delete. Any exception before
    // Keep rolls the change back.
    TRecordChange change(db_, TableName);
    sqlite3_stmt* stmt = current_.get();
    sqlite3_bind_int64(stmt, 1, rowid_);
    TRecord stored;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) sqlitedb::ReadRow(stmt, 1, stored);
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
      sqlitedb::Fail(db_, "Cannot read table " + TableName);
    if (rc == SQLITE_DONE) throw EDatabaseError(Prefix() + dbconsts::SRecordDeleted);
    TRecord shown = now;
    // The rows are compared in their stored types, with the shown record fitted to the stored
    // row's size; a different row is reported as changed.
    shown.resize(stored.size());
    if (stored != shown) throw EDatabaseError(Prefix() + dbconsts::SRecordChanged);
    sqlitedb::TStatement remove(
        db_, "DELETE FROM " + sqlitedb::Quote(table_) + " WHERE " + rowId_.Name + " = ?1");
    sqlite3_bind_int64(remove.get(), 1, rowid_);
    if (!StepChangesOne(db_, remove.get(), "Cannot delete from table " + TableName))
      throw EDatabaseError(Prefix() + dbconsts::SRecordDeleted);
    change.Keep(TableName);
  }
  // The batch is dropped so that no read returns the removed row. The cursor then lands on the
  // next row or, at the end, on the one before; false means no row is left within the filter.
  DropBatch();
  return CursorNext(now) || CursorPrior(now);
}

TValue TTable::Lookup(const std::string& keyField, const TValue& key,
                      const std::string& resultField) {
  // A closed table or an unknown field answers an empty value instead of raising.
  if (!Active()) return {};
  const int keyColumn = FindColumn(columns_, keyField);
  const int resultColumn = FindColumn(columns_, resultField);
  if (keyColumn < 0 || resultColumn < 0) return {};
  if (server_) {
    const TValue found = server_->Lookup(keyColumn, key, resultColumn);
    CountRowRead();
    return found;
  }
  // A statement is prepared for each call. It ignores the master filter and uses =, so a NULL key
  // finds nothing, and LIMIT 1 takes the first match SQLite returns.
  sqlitedb::TStatement find(
      db_, "SELECT " + sqlitedb::Quote(sqlitedb::StoredName(columns_[resultColumn])) + " FROM " +
               sqlitedb::Quote(table_) + " WHERE " +
               sqlitedb::Quote(sqlitedb::StoredName(columns_[keyColumn])) + " = ?1 LIMIT 1");
  sqlitedb::BindValue(find.get(), 1, key);
  TRecord found;
  // No match gives an empty value.
  if (sqlite3_step(find.get()) != SQLITE_ROW) return {};
  sqlitedb::ReadRow(find.get(), 0, found);
  CountRowRead();
  return found.empty() ? TValue{} : found[0];
}

namespace {

int64_t Count(sqlite3* db, sqlite3_stmt* stmt, const std::string& table) {
  const int rc = sqlite3_step(stmt);
  // count(*) gives one row on success; any other result goes through Fail, so the 0 is never
  // returned.
  const int64_t count = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_reset(stmt);
  if (rc != SQLITE_ROW) sqlitedb::Fail(db, "Cannot read table " + table);
  return count;
}

}  // namespace

int64_t TTable::CursorRecordCount() {
  if (server_) return server_->RecordCount();
  return Count(db_, count_.get(), TableName);
}

int64_t TTable::CursorIndex() {
  if (server_) return server_->Index();
  // The current row's position among the filtered rows: with row ids 3, 7 and 9 and the cursor on
  // 9, the count is 2.
  sqlite3_bind_int64(index_.get(), 1, rowid_);
  return Count(db_, index_.get(), TableName);
}

void TTable::CursorReadRange(int64_t first, int64_t count, std::vector<TRecord>& records,
                             std::vector<int64_t>* positions) {
  if (server_) return server_->ReadRange(first, count, records, positions);
  sqlite3_stmt* stmt = range_.get();
  // ?1 is the LIMIT and ?2 the OFFSET. records and positions are appended to, not cleared, and
  // positions receives the row ids, which serve as bookmark positions.
  sqlite3_bind_int64(stmt, 1, count);
  sqlite3_bind_int64(stmt, 2, first);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (positions) positions->push_back(sqlite3_column_int64(stmt, 0));
    records.emplace_back();
    sqlitedb::ReadRow(stmt, 1, records.back());
    CountRowRead();
  }
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) sqlitedb::Fail(db_, "Cannot read table " + TableName);
}

bool TTable::CursorGotoIndex(int64_t index, TRecord& record) {
  if (server_) return server_->GotoIndex(index, record);
  // index is zero-based in row-id order; a row that is found becomes the cursor's position.
  sqlite3_bind_int64(atIndex_.get(), 1, index);
  DropBatch();
  return ReadOne(atIndex_.get(), record);
}

// Row ids in order from the first until one cannot be read or does not follow the one before.
int64_t TTable::CursorReadableCount() {
  if (server_) return server_->RecordCount();
  // This statement reads row ids only, so damaged field values do not stop it. The loop also ends
  // at the first step that returns no row, whether because the rows ran out or because of an
  // error.
  sqlitedb::TStatement ids(db_, "SELECT " + rowId_.Name + " FROM " + sqlitedb::Quote(table_) +
                                    " WHERE " + filter_ + " ORDER BY " + rowId_.Name);
  BindMasterFilter(ids.get());
  int64_t count = 0;
  int64_t previous = INT64_MIN;
  while (sqlite3_step(ids.get()) == SQLITE_ROW) {
    const int64_t rowid = sqlite3_column_int64(ids.get(), 0);
    if (count > 0 && rowid <= previous) break;
    previous = rowid;
    ++count;
  }
  return count;
}

}  // namespace qor
