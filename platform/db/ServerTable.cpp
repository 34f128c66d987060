/*
 * Implements TServerTable over a PostgreSQL connection. The constructor reads the table's columns
 * from pg_attribute, leaves out the hidden key column, and builds select_, which every read
 * extends with a WHERE clause built from the current filter. Next pages forward through FillPage
 * by reading up to kPage rows with keys above the last one seen. Prior, Last, Current and
 * GotoIndex each read one row through ReadOne and drop the page. key_ is the shared position:
 * reads set it, and Index, Prior, Post and Delete start from it.
 */
#include "platform/db/ServerTable.h"

#include <QString>

#include "platform/db/DBConsts.h"
#include "platform/db/DBError.h"
#include "platform/db/Sqlite.h"
#include "platform/system/CodePage.h"

namespace qor {

namespace pgdb {

namespace {

// The field a server column gives, from its type as the server formats it.
TFieldDef FieldDefOf(const std::string& name, const std::string& type) {
  // Types are compared in lower case. smallint becomes ftSmallint, integer and bigint both become
  // ftInteger with size 0, and every other type becomes a string field.
  const QString t = QString::fromStdString(type).toLower();
  if (t == "smallint") return {AnsiFromUtf8(name), TFieldType::ftSmallint, 0, name};
  if (t == "integer" || t == "bigint") return {AnsiFromUtf8(name), TFieldType::ftInteger, 0, name};
  // The size is 255 unless a character type carries a positive length. For example, "character
  // varying(40)" has open 17 and close 20, so the text between them is "40" and the size is 40.
  // "text" keeps 255.
  int size = 255;
  const qsizetype open = t.indexOf('('), close = t.indexOf(')');
  if ((t.startsWith("character varying") || t.startsWith("character")) && open > 0 &&
      close > open) {
    bool ok = false;
    const int n = t.mid(open + 1, close - open - 1).toInt(&ok);
    if (ok && n > 0) size = n;
  }
  return {AnsiFromUtf8(name), TFieldType::ftString, size, name};
}

// Place(3) gives "$3", the server's numbered parameter that Exec's params fill in order.
std::string Place(int n) {
  return "$" + std::to_string(n);
}

}  // namespace

TServerTable::TServerTable(const std::string& alias, const std::string& connection,
                           const std::string& tableName, std::function<void()> onRowRead)
    : connection_(alias, connection), onRowRead_(std::move(onRowRead)), name_(tableName) {
  // The quoted base name goes to to_regclass as a parameter. An unknown table then gives a null
  // oid and no rows rather than a server error.
  const std::string base = sqlitedb::BaseName(tableName);
  table_ = Quote(base);
  TResult info = connection_.Exec(
      "SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
      "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped "
      "ORDER BY a.attnum",
      {table_}, "Cannot read the fields of table " + tableName);
  // The key column is kept out of columns_, so field indexes count only the visible fields.
  bool keyed = false;
  for (int row = 0; row < info.Rows(); ++row) {
    const std::string name = info.Text(row, 0);
    if (sqlitedb::IsRowKey(name)) {
      keyed = true;
      continue;
    }
    columns_.push_back(FieldDefOf(name, info.Text(row, 1)));
  }
  // The checks run after the loop. Zero rows means to_regclass found no table.
  if (info.Rows() == 0)
    throw EDatabaseError("Table " + tableName + " not found in database " + alias);
  // Without the key column, rows can't be paged, positioned or matched on edit, so the table is
  // refused.
  if (!keyed)
    throw EDatabaseError("Table " + tableName + " of database " + alias + " has no " +
                         sqlitedb::kRowKey + " column to name its rows by");
  if (columns_.empty()) throw EDatabaseError("Table " + tableName + " has no fields");
  // The key is selected first, so column 0 of every result is the key and ReadRow starts at column
  // 1.
  select_ = "SELECT " + Quote(sqlitedb::kRowKey);
  for (std::size_t i = 0; i < columns_.size(); ++i) select_ += ", " + Column(i);
  select_ += " FROM " + table_;
}

void TServerTable::Create(const std::string& alias, const std::string& connection,
                          const std::string& tableName, const std::vector<TFieldDef>& fields) {
  if (fields.empty()) throw EDatabaseError("Table " + tableName + " has no fields");
  // The key is a bigserial primary key, so the server hands out keys from the sequence that Insert
  // later draws from. A field without a positive size, or of any type other than integer or
  // smallint, becomes varchar, 255 long by default.
  std::string sql = "CREATE TABLE " + Quote(sqlitedb::BaseName(tableName)) + " (" +
                    Quote(sqlitedb::kRowKey) + " bigserial PRIMARY KEY";
  for (const TFieldDef& def : fields) {
    sql += ", " + Quote(sqlitedb::StoredName(def)) + " ";
    switch (def.DataType) {
      case TFieldType::ftInteger:
        sql += "integer";
        break;
      case TFieldType::ftSmallint:
        sql += "smallint";
        break;
      default:
        sql += "varchar(" + std::to_string(def.Size > 0 ? def.Size : 255) + ")";
    }
  }
  // Uses a connection of its own that lasts only for this statement.
  TConnection(alias, connection).Exec(sql + ")", {}, "Cannot create table " + tableName);
}

void TServerTable::FailRecordGone() {
  // Looks the row up by key alone, without the filter or the old values. A row still present means
  // someone changed it (SRecordChanged); no row means it was deleted. Always throws.
  TResult exists =
      connection_.Exec("SELECT 1 FROM " + table_ + " WHERE " + Quote(sqlitedb::kRowKey) + " = $1",
                       {key_}, "Cannot read table " + name_);
  throw EDatabaseError(prefix_ +
                       (exists.Rows() ? dbconsts::SRecordChanged : dbconsts::SRecordDeleted));
}

void TServerTable::SetFilter(const std::vector<std::pair<int, TValue>>& equal, bool nothing) {
  filter_ = equal;
  nothing_ = nothing;
  // The cached rows may not pass the new filter, so the page is dropped.
  DropPage();
}

// The filter's condition with its values at $firstPlace on.
std::string TServerTable::Filter(int firstPlace) const {
  // Starting from FALSE makes the whole condition false whatever the pairs are. IS NOT DISTINCT
  // FROM lets a NULL value match a NULL column. For example, two pairs at firstPlace 2 give (TRUE
  // AND "a" IS NOT DISTINCT FROM $2 AND "b" IS NOT DISTINCT FROM $3).
  std::string condition = nothing_ ? "FALSE" : "TRUE";
  for (std::size_t n = 0; n < filter_.size(); ++n)
    condition += " AND " + Column(static_cast<std::size_t>(filter_[n].first)) +
                 " IS NOT DISTINCT FROM " + Place(firstPlace + static_cast<int>(n));
  return "(" + condition + ")";
}

std::vector<TValue> TServerTable::FilterParams(std::vector<TValue> params) const {
  // The filter values are appended after the given ones, so Filter must be called with firstPlace
  // equal to params.size() + 1.
  for (const auto& [column, value] : filter_) params.push_back(value);
  return params;
}

void TServerTable::DropPage() {
  page_.clear();
  // An empty page with pageNext_ at 0 makes the next call to Next refill from key_.
  pageNext_ = 0;
}

bool TServerTable::FillPage(std::optional<int64_t> after) {
  const std::string key = Quote(sqlitedb::kRowKey);
  // Rows come in key order, at most kPage (256) per page. With `after`, only keys greater than it
  // are read; without it, reading starts from the first row.
  const std::string limit = " ORDER BY " + key + " LIMIT " + std::to_string(kPage);
  TResult rows =
      after ? connection_.Exec(select_ + " WHERE " + key + " > $1 AND " + Filter(2) + limit,
                               FilterParams({*after}), "Cannot read table " + name_)
            : connection_.Exec(select_ + " WHERE " + Filter(1) + limit, FilterParams({}),
                               "Cannot read table " + name_);
  // The page is replaced only once the query has returned.
  DropPage();
  page_.resize(static_cast<std::size_t>(rows.Rows()));
  for (int row = 0; row < rows.Rows(); ++row) {
    page_[static_cast<std::size_t>(row)].first = rows.Integer(row, 0);
    rows.ReadRow(row, 1, page_[static_cast<std::size_t>(row)].second);
    // onRowRead_ is called once for each row read from the server.
    onRowRead_();
  }
  return !page_.empty();
}

bool TServerTable::First(TRecord& record) {
  if (!FillPage(std::nullopt)) return false;
  key_ = page_[0].first;
  record = page_[0].second;
  // The first row is consumed here, so Next continues from the page's second row.
  pageNext_ = 1;
  return true;
}

bool TServerTable::Next(TRecord& record) {
  // When the page is used up or was dropped, Next refills with keys above key_. After Seek or any
  // ReadOne-based move, it therefore continues from the current row. The values are swapped out,
  // so each page entry is read only once.
  if (pageNext_ >= page_.size() && !FillPage(key_)) return false;
  auto& [key, values] = page_[pageNext_++];
  key_ = key;
  record.swap(values);
  return true;
}

bool TServerTable::ReadOne(const std::string& sql, std::vector<TValue> params, TRecord& record) {
  // The page is dropped so that a later Next reads onward from the new key_. When no row is found,
  // key_ stays as it was.
  DropPage();
  TResult rows = connection_.Exec(sql, params, "Cannot read table " + name_);
  if (rows.Rows() == 0) return false;
  key_ = rows.Integer(0, 0);
  rows.ReadRow(0, 1, record);
  onRowRead_();
  return true;
}

bool TServerTable::Prior(TRecord& record) {
  const std::string key = Quote(sqlitedb::kRowKey);
  // Reads the nearest lower key that passes the filter.
  return ReadOne(
      select_ + " WHERE " + key + " < $1 AND " + Filter(2) + " ORDER BY " + key + " DESC LIMIT 1",
      FilterParams({key_}), record);
}

bool TServerTable::Last(TRecord& record) {
  return ReadOne(
      select_ + " WHERE " + Filter(1) + " ORDER BY " + Quote(sqlitedb::kRowKey) + " DESC LIMIT 1",
      FilterParams({}), record);
}

bool TServerTable::Current(TRecord& record) {
  // A row that the filter now excludes counts as not found. key_ ends where it began either way.
  const int64_t at = key_;
  const bool found =
      ReadOne(select_ + " WHERE " + Quote(sqlitedb::kRowKey) + " = $1 AND " + Filter(2),
              FilterParams({at}), record);
  key_ = at;
  return found;
}

int64_t TServerTable::RecordCount() {
  // Counts only the rows that pass the filter.
  TResult count = connection_.Exec("SELECT count(*) FROM " + table_ + " WHERE " + Filter(1),
                                   FilterParams({}), "Cannot read table " + name_);
  return count.Integer(0, 0);
}

int64_t TServerTable::Index() {
  // The number of filtered rows with a smaller key is the current row's 0-based index. For
  // example, with keys 3, 7 and 9 and key_ 9, the index is 2.
  TResult count = connection_.Exec("SELECT count(*) FROM " + table_ + " WHERE " +
                                       Quote(sqlitedb::kRowKey) + " < $1 AND " + Filter(2),
                                   FilterParams({key_}), "Cannot read table " + name_);
  return count.Integer(0, 0);
}

void TServerTable::ReadRange(int64_t first, int64_t count, std::vector<TRecord>& records,
                             std::vector<int64_t>* positions) {
  // The filter starts at $3 because $1 is the limit and $2 the offset. Results are appended and
  // the vectors are never cleared. For example, first 512 and count 256 read the third page of 256
  // rows.
  TResult rows = connection_.Exec(select_ + " WHERE " + Filter(3) + " ORDER BY " +
                                      Quote(sqlitedb::kRowKey) + " LIMIT $1 OFFSET $2",
                                  FilterParams({count, first}), "Cannot read table " + name_);
  for (int row = 0; row < rows.Rows(); ++row) {
    if (positions) positions->push_back(rows.Integer(row, 0));
    records.emplace_back();
    rows.ReadRow(row, 1, records.back());
    onRowRead_();
  }
}

bool TServerTable::GotoIndex(int64_t index, TRecord& record) {
  // Reads the row at the 0-based index in key order. Index 0 gives the same row as First.
  return ReadOne(select_ + " WHERE " + Filter(2) + " ORDER BY " + Quote(sqlitedb::kRowKey) +
                     " LIMIT 1 OFFSET $1",
                 FilterParams({index}), record);
}

void TServerTable::BeginEdit(TRecord& record) {
  // The edit starts from the stored row, not from the caller's copy. originals_ keeps it for
  // Post's match.
  TRecord fresh;
  if (!Current(fresh)) throw EDatabaseError(prefix_ + dbconsts::SRecordDeleted);
  originals_ = fresh;
  editing_ = true;
  record.swap(fresh);
}

void TServerTable::Post(TRecord& record, const std::vector<bool>& changed, bool inserting) {
  // The record is padded to the column count. Only change flags within both columns_ and `changed`
  // count.
  record.resize(columns_.size());
  std::vector<std::size_t> written;
  for (std::size_t i = 0; i < columns_.size() && i < changed.size(); ++i)
    if (changed[i]) written.push_back(i);
  DropPage();
  const std::string key = Quote(sqlitedb::kRowKey);
  std::vector<TValue> params;
  if (inserting) {
    Insert(record, written);
  } else {
    // An update with nothing changed returns without touching the server, and edit mode stays on.
    if (written.empty()) return;
    if (!editing_ || originals_.size() != columns_.size())
      throw EDatabaseError(prefix_ + "Dataset not in edit mode");
    // The row is updated only while it still holds every value the edit began from.
    std::string sql = "UPDATE " + table_ + " SET ";
    // For example, with three columns and columns 0 and 2 changed: SET "a" = $1, "c" = $2 WHERE
    // key = $3 AND each column IS NOT DISTINCT FROM $4 to $6.
    for (std::size_t n = 0; n < written.size(); ++n) {
      params.push_back(record[written[n]]);
      sql += (n ? ", " : "") + Column(written[n]) + " = " + Place(static_cast<int>(params.size()));
    }
    params.push_back(key_);
    sql += " WHERE " + key + " = " + Place(static_cast<int>(params.size()));
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      params.push_back(originals_[i]);
      sql +=
          " AND " + Column(i) + " IS NOT DISTINCT FROM " + Place(static_cast<int>(params.size()));
    }
    TResult updated =
        connection_.Exec(sql + " RETURNING " + key, params, "Cannot update table " + name_);
    if (updated.Rows() != 1) {
      // A post whose answer never came (the server froze, the connection was dropped) may
      // still have been made: a row holding exactly this edit is this post's, not another's.
      TRecord expected = originals_, stored;
      for (std::size_t i : written) expected[i] = record[i];
      if (!Current(stored) || stored != expected) FailRecordGone();
    }
    // Edit mode ends only after the update succeeds. A throw leaves originals_ in place, so the
    // post can be sent again.
    editing_ = false;
    originals_.clear();
  }
  TRecord stored;
  // The stored row is read back so the record shows what the server holds. If the filter now
  // excludes it, the record stays as posted.
  if (Current(stored)) record.swap(stored);
}

// The new row's key is drawn before it is stored and kept until it is: a statement whose answer
// never came (the server froze, the connection was dropped) may have stored the row all the same,
// and posting again must then give that row the values posted now instead of adding a second.
// A table whose key the server does not hand out from a sequence is inserted into as it is.
void TServerTable::Insert(const TRecord& record, const std::vector<std::size_t>& written) {
  const std::string key = Quote(sqlitedb::kRowKey);
  const std::string what = "Cannot insert into table " + name_;
  // The key is drawn once per new record, and a retry reuses it. pg_get_serial_sequence gives null
  // for a key without a sequence, which leaves insertKey_ empty so the insert relies on the column
  // default.
  if (!insertKey_) {
    TResult drawn = connection_.Exec("SELECT nextval(pg_get_serial_sequence($1, $2))",
                                     {table_, std::string(sqlitedb::kRowKey)}, what);
    if (drawn.Rows() == 1 && !drawn.IsNull(0, 0)) insertKey_ = drawn.Integer(0, 0);
    insertSent_ = false;
  }
  std::vector<TValue> params;
  std::string names, places;
  if (insertKey_) {
    params.push_back(*insertKey_);
    names = key;
    places = Place(1);
  }
  for (std::size_t i : written) {
    params.push_back(record[i]);
    names += (names.empty() ? "" : ", ") + Column(i);
    places += (places.empty() ? "" : ", ") + Place(static_cast<int>(params.size()));
  }
  // `again` is true only when a statement carrying the same drawn key has already gone out.
  const bool again = insertKey_ && insertSent_;
  insertSent_ = true;
  TResult inserted = connection_.Exec(
      (names.empty() ? "INSERT INTO " + table_ + " DEFAULT VALUES"
                     : "INSERT INTO " + table_ + " (" + names + ") VALUES (" + places + ")") +
          (again ? " ON CONFLICT (" + key + ") DO NOTHING" : "") + " RETURNING " + key,
      params, what);
  // On a retry, ON CONFLICT DO NOTHING returns no row when the earlier try did store the key. That
  // row is then updated to the values posted now. If the update finds no row, the row was deleted
  // in between.
  if (inserted.Rows() != 1 && again) {
    // Stored by the try whose answer was lost: it gets what is posted now.
    std::string sql = "UPDATE " + table_ + " SET " + key + " = $1";
    std::vector<TValue> values{*insertKey_};
    for (std::size_t i : written) {
      values.push_back(record[i]);
      sql += ", " + Column(i) + " = " + Place(static_cast<int>(values.size()));
    }
    inserted = connection_.Exec(sql + " WHERE " + key + " = $1 RETURNING " + key, values, what);
    if (inserted.Rows() != 1) throw EDatabaseError(prefix_ + dbconsts::SRecordDeleted);
  }
  // Reached when the insert returned no row and there was no earlier send to account for.
  if (inserted.Rows() != 1) throw EDatabaseError(what);
  key_ = inserted.Integer(0, 0);
  // Cleared only after success, so the next new record draws a fresh key.
  insertKey_.reset();
  insertSent_ = false;
}

// The row is deleted only while it is stored as shown: one statement that names every value.
bool TServerTable::Delete(TRecord& now) {
  DropPage();
  const std::string key = Quote(sqlitedb::kRowKey);
  // The key goes in $1 and each column's shown value in $2 onward. For example, three columns use
  // $2, $3 and $4.
  std::vector<TValue> params{key_};
  std::string sql = "DELETE FROM " + table_ + " WHERE " + key + " = $1";
  TRecord shown = now;
  shown.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    params.push_back(shown[i]);
    sql += " AND " + Column(i) + " IS NOT DISTINCT FROM " + Place(static_cast<int>(params.size()));
  }
  // A delete whose answer never came may have been made: its row found gone when the user
  // deletes again is this delete's, not another user's (keys are never handed out twice).
  const bool again = deleteSent_ == key_;
  // Set before Exec and reset after it returns. If Exec throws, the key stays, so deleting the
  // same key again counts as a retry.
  deleteSent_ = key_;
  TResult deleted =
      connection_.Exec(sql + " RETURNING " + key, params, "Cannot delete from table " + name_);
  deleteSent_.reset();
  // When no row was deleted, a retry whose row is now gone is taken as done by the lost try. A
  // first try, or a row still present, raises changed or deleted.
  if (deleted.Rows() != 1) {
    TRecord stored;
    if (!again || Current(stored)) FailRecordGone();
  }
  // Moves to the next row by key, or to the prior one when the deleted row was last. Returns false
  // when no row passes the filter.
  return Next(now) || Prior(now);
}

TValue TServerTable::Lookup(int keyColumn, const TValue& key, int resultColumn) {
  // Ignores the filter and has no ORDER BY, so with several matches it returns whichever row the
  // server gives first. With no match, it returns an empty value. The key column isn't selected,
  // so ReadRow starts at column 0.
  TResult found = connection_.Exec(
      "SELECT " + Column(static_cast<std::size_t>(resultColumn)) + " FROM " + table_ + " WHERE " +
          Column(static_cast<std::size_t>(keyColumn)) + " = $1 LIMIT 1",
      {key}, "Cannot read table " + name_);
  if (found.Rows() == 0) return {};
  TRecord record;
  found.ReadRow(0, 0, record);
  return record.empty() ? TValue{} : record[0];
}

}  // namespace pgdb

}  // namespace qor
