#pragma once

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "DBDataSet.h"
#include "DataSource.h"
#include "MasterLink.h"

namespace qor {

class TServerQuery;

// SQL over the table files of the database's folder: a table is named by its file name without
// extension (SELECT * FROM People). Parameters (:Name) take the values of the same-named fields
// of the dataset behind DataSource, and the query runs again whenever that dataset's current
// record changes. The result is read when the query opens and is read-only. On a server
// database's alias the SQL is the server's own, and its result is held by the server and read a
// page at a time. Rows that carry
// their table's hidden key (SELECT * does) are found again by it after a refresh; a plain SELECT
// of one table's rows carries the row id for that without naming it.
class TQuery : public TDBDataSet {
  Q_OBJECT
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)

 public:
  explicit TQuery(QObject* owner = nullptr);
  ~TQuery() override;

  std::string SQL;
  TDataSource* DataSource() const { return master_.Source(); }
  void SetDataSource(TDataSource* source) { master_.SetSource(source); }

  TValue Lookup(const std::string& keyField, const TValue& key,
                const std::string& resultField) override;

 protected:
  std::vector<TFieldDef> OpenCursor() override;
  void CloseCursor() override;
  bool CursorFirst(TRecord& record) override;
  bool CursorLast(TRecord& record) override;
  bool CursorNext(TRecord& record) override;
  bool CursorPrior(TRecord& record) override;
  bool CursorCurrent(TRecord& record) override;
  int64_t CursorPosition() const override { return index_; }
  void CursorSeek(const TBookmarkData& bookmark) override;
  void CursorMark(TBookmarkData& bookmark) override;
  int64_t CursorRecordCount() override;
  int64_t CursorIndex() override { return index_; }
  void CursorReadRange(int64_t first, int64_t count, std::vector<TRecord>& records,
                       std::vector<int64_t>* positions) override;
  bool CursorGotoIndex(int64_t index, TRecord& record) override { return At(index, record); }

 private:
  bool At(int64_t index, TRecord& record);

  const TRecord* KeyAt(int64_t index);

  TMasterLink master_{[this] { FollowMaster(); }};
  std::vector<TRecord> rows_;
  std::vector<TRecord> keys_;  // of each row, when the result carries keys
  int64_t index_ = 0;          // the cursor: a row number, which may be past the last row
  // The result on a server database, in place of rows_ and keys_.
  std::unique_ptr<qor::TServerQuery> server_;
  TRecord serverKey_;
};

}  // namespace qor
