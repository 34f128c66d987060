#pragma once

#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DBDataSet.h"
#include "DataSource.h"
#include "MasterLink.h"
#include "SqliteStatement.h"

namespace qor {

namespace pgdb {
class TServerTable;
}

/// @file
/// The table dataset, the source of a report's records (see examples/grid-report). The dataset
/// interface it inherits (Open, First, Next, Eof, FieldByName...) is in platform/db/DataSet.h.

/// A table file of the database's folder, in row order. Rows are read in small batches as the
/// cursor moves, never all at once; each posted change is one SQLite transaction, durable when
/// Post or Delete returns. A post writes only the fields given a value, and only while the stored
/// record is still the one the edit began from; a delete only while the record is as shown.
/// Another program's change in between is an error, never overwritten. Failures raise
/// EDatabaseError.
///
/// With MasterSource and MasterFields ("Prof" or "Prof;Country") the table shows only the records
/// whose fields of those names equal the master's current record's, and follows the master.
class TTable : public TDBDataSet {
  Q_OBJECT
  /// The master's data source, a property so that forms can bind it.
  Q_PROPERTY(TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)

 public:
  /// A closed table, owned by owner when one is given.
  explicit TTable(QObject* owner = nullptr);
  ~TTable() override;

  /// The table file's name in the database's folder, such as "People.DB".
  std::string TableName;
  /// The master's data source, or none.
  TDataSource* MasterSource() const { return master_.Source(); }
  /// Sets the master's data source; none shows every record.
  void SetMasterSource(TDataSource* source) { master_.SetSource(source); }
  /// The fields matched with the master's, separated by ";".
  std::string MasterFields;

  /// Creates the table file of TableName in the database's folder with these fields. Raises
  /// EDatabaseError when the file exists already or cannot be created.
  void CreateTable(const std::vector<TFieldDef>& fields);

  /// Starts one transaction for many posts (a bulk load, say): durable at Commit, gone at
  /// Rollback. Raises EDatabaseError on a closed table or when the table is locked.
  void StartTransaction();
  /// Makes the posts since StartTransaction durable. Raises EDatabaseError when that fails.
  void Commit();
  /// Drops the posts since StartTransaction, cancels a pending edit and reads the records again,
  /// on the current one when it is still there. Raises EDatabaseError when that fails.
  void Rollback();

  /// The value of resultField in the first record whose keyField equals key; empty when there is
  /// none, the table is closed or a field is unknown.
  TValue Lookup(const std::string& keyField, const TValue& key,
                const std::string& resultField) override;
  /// False for a closed table and for a table file that the user may not write (or its folder,
  /// where the journal goes).
  bool CanModify() const override { return Active() && !readOnly_; }

  /// @cond INTERNAL
 protected:
  std::vector<TFieldDef> OpenCursor() override;
  void CloseCursor() override;
  bool CursorFirst(TRecord& record) override;
  bool CursorLast(TRecord& record) override;
  bool CursorNext(TRecord& record) override;
  bool CursorPrior(TRecord& record) override;
  bool CursorCurrent(TRecord& record) override;
  int64_t CursorPosition() const override;
  void CursorSeek(const TBookmarkData& bookmark) override;
  void CursorBeginEdit(TRecord& record) override;
  void CursorBeginInsert() override;
  void CursorPost(TRecord& record, const std::vector<bool>& changed, bool inserting) override;
  bool CursorDelete(TRecord& now) override;
  void CursorRefresh() override;
  int64_t CursorRecordCount() override;
  int64_t CursorIndex() override;
  void CursorReadRange(int64_t first, int64_t count, std::vector<TRecord>& records,
                       std::vector<int64_t>* positions) override;
  bool CursorGotoIndex(int64_t index, TRecord& record) override;
  int64_t CursorReadableCount() override;

 private:
  static constexpr std::size_t kBatch = 256;
  static constexpr std::size_t kBatchBytes = std::size_t{1} << 20;

  // Reads the rows after `after` (from the first without one) into the batch; false when there
  // are none. Row ids must rise.
  bool FillBatch(std::optional<int64_t> after);
  void DropBatch();
  // Steps a one-row statement; on a row, the cursor moves there and its values are read.
  bool ReadOne(sqlite3_stmt* stmt, TRecord& record);
  // A walk from the first record that ends before the count of records, while no other program
  // wrote, has skipped records: the file is damaged.
  void CheckWalkComplete();
  int64_t DataVersion();
  [[noreturn]] void FailDamaged(const std::string& what);
  // The condition on the master's fields ("1" without a master) and its values.
  void BuildMasterFilter();
  void BindMasterFilter(sqlite3_stmt* stmt);
  void FreeOriginals();
  void ReadBack(TRecord& record);

  TMasterLink master_{[this] {
    if (!MasterFields.empty()) FollowMaster();
  }};
  // The table of a server database's alias; the SQLite members below are then unused.
  std::unique_ptr<pgdb::TServerTable> server_;
  std::vector<int> filterColumns_;  // of the master filter's values
  sqlite3* db_ = nullptr;
  std::string path_;
  std::string table_;
  bool readOnly_ = false;
  std::vector<TFieldDef> columns_;
  std::string filter_ = "1";
  TRecord filterValues_;
  sqlitedb::TRowId rowId_;
  sqlitedb::TStatement first_, forward_, backward_, last_, current_, exists_;
  sqlitedb::TStatement count_, index_, range_, atIndex_, version_;
  std::vector<sqlite3_value*> originals_;  // the stored values an edit began from
  int64_t rowid_ = 0;     // the cursor: the row id it stands on (the row may be gone)
  bool walking_ = false;  // every record from the first has been read, one after another
  int64_t walked_ = 0;
  int64_t walkVersion_ = 0;
  std::vector<std::pair<int64_t, TRecord>> batch_;  // rows following the one before batchNext_
  std::size_t batchNext_ = 0;
  std::size_t batchSize_ = 0;
  /// @endcond
};

}  // namespace qor
