#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Postgres.h"
#include "Record.h"

namespace qor {

// A table of a server database as TTable's cursor: rows named by the hidden key column
// (sqlitedb::kRowKey's name, a bigint the server hands out), read in keyset pages as the cursor
// moves, never all at once. Each change is a statement of its own that writes only the fields
// given and only while the stored row is still the one the edit began from. Internal to the
// database layer; failures raise EDatabaseError.
namespace pgdb {

class TServerTable {
 public:
  // Connects and reads the table's fields.
  TServerTable(const std::string& alias, const std::string& connection,
               const std::string& tableName, std::function<void()> onRowRead);
  // Creates the table with its hidden key; raises when it exists already.
  static void Create(const std::string& alias, const std::string& connection,
                     const std::string& tableName, const std::vector<TFieldDef>& fields);

  // The text put before the errors about a record (the dataset's name).
  void SetPrefix(const std::string& prefix) { prefix_ = prefix; }
  // Runs a statement of its own (BEGIN, COMMIT, ROLLBACK).
  void Run(const std::string& sql) { connection_.Exec(sql, {}, sql + " on table " + name_); }

  const std::vector<TFieldDef>& Columns() const { return columns_; }
  // Shows only the rows whose columns equal the values (a detail's master fields), or all; none
  // when `nothing` (a detail without a master record).
  void SetFilter(const std::vector<std::pair<int, TValue>>& equal, bool nothing);

  bool First(TRecord& record);
  bool Last(TRecord& record);
  bool Next(TRecord& record);
  bool Prior(TRecord& record);
  bool Current(TRecord& record);
  int64_t Position() const { return key_; }
  void Seek(int64_t position) {
    DropPage();
    key_ = position;
  }
  int64_t RecordCount();
  int64_t Index();
  void ReadRange(int64_t first, int64_t count, std::vector<TRecord>& records,
                 std::vector<int64_t>* positions);
  bool GotoIndex(int64_t index, TRecord& record);
  void BeginEdit(TRecord& record);
  // A new record begins: the key kept for an earlier one that was never stored is dropped.
  void BeginInsert() {
    insertKey_.reset();
    insertSent_ = false;
  }
  // Answers false when the row is gone or changed since BeginEdit (which it tells apart).
  void Post(TRecord& record, const std::vector<bool>& changed, bool inserting);
  bool Delete(TRecord& now);
  TValue Lookup(int keyColumn, const TValue& key, int resultColumn);
  void DropPage();

 private:
  static constexpr int kPage = 256;
  bool ReadOne(const std::string& sql, std::vector<TValue> params, TRecord& record);
  bool FillPage(std::optional<int64_t> after);
  std::string Column(std::size_t i) const { return Quote(columns_[i].StoredName); }
  std::vector<TValue> FilterParams(std::vector<TValue> params) const;
  std::string Filter(int firstPlace) const;

  [[noreturn]] void FailRecordGone();
  void Insert(const TRecord& record, const std::vector<std::size_t>& written);
  TConnection connection_;
  std::function<void()> onRowRead_;
  std::string prefix_;
  std::string table_;  // quoted
  std::string name_;   // as the user gave it
  std::vector<TFieldDef> columns_;
  std::string select_;  // SELECT key, columns FROM table
  std::vector<std::pair<int, TValue>> filter_;
  bool nothing_ = false;
  int64_t key_ = 0;
  TRecord originals_;  // the stored values an edit began from
  // The key drawn for the new record being posted, kept until it is stored; `insertSent_` once
  // a statement that stores it has gone out, whose answer may have been lost.
  std::optional<int64_t> insertKey_;
  bool insertSent_ = false;
  std::optional<int64_t> deleteSent_;  // the key of a delete whose answer did not come
  bool editing_ = false;
  std::vector<std::pair<int64_t, TRecord>> page_;
  std::size_t pageNext_ = 0;
};

}  // namespace pgdb

}  // namespace qor
