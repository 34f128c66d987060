#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <optional>
#include <string>
#include <vector>

#include "../db/DataSource.h"

namespace qor {

// The rows of a dataset for a view, read in blocks as they are shown, never all at once. It
// follows the dataset's signals, which DisableControls holds back.
class TDataSetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TDataSetModel(QObject* parent = nullptr);
  void SetDataSource(TDataSource* source);
  TDataSet* DataSet() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  TField* Field(int column) const;
  // The row of the dataset's current record, as last told by the dataset; -1 when none.
  int CurrentRow() const { return currentRow_; }
  // The dataset's position of the record shown in the row (read when it was not yet); none when
  // it cannot be read.
  std::optional<int64_t> PositionOf(int row) const;
  // Counts and reads the rows again, as they are in the table now.
  void Reload() { Reset(); }
  // The bytes of text and binary values the rows read hold, however long the table's values.
  std::size_t CachedBytes() const;

  // A cell shows at most a line of its value: the rows read keep this many bytes of a longer text
  // or binary value, while the dataset's record, which edits and reports use, holds it whole.
  static constexpr std::size_t kCellBytes = 4096;
  // A read of rows takes as many as hold about this many bytes of values, at least one.
  static constexpr std::size_t kReadBytes = 1 << 20;

 signals:
  void CurrentRowChanged(int row);
  // Rows could not be read (such as a table another program is writing); sent once until the
  // next data event, which tries again.
  void ReadFailed(const std::string& message);

 private:
  static constexpr int kBlock = 128;
  void Reset();
  void Connect();
  void UpdateCurrentRow();
  // Does the row the dataset's record is counted at show another record, or other values of it
  // (another program added, removed or changed records since the rows were read)?
  bool CurrentRowStale() const;
  const TRecord* Row(int row) const;
  const TRecord* Cached(int row) const;  // never reads
  // Reads count rows from cacheFirst_ into the cache, in reads of readStep_ rows, cutting each
  // long value as soon as it is read so that only a read's rows are ever held whole.
  void ReadBlock(TDataSet* dataSet, int64_t count) const;
  // Tells the message once, after the event that found it, not from inside a paint.
  void ReportFailure(const std::string& message) const;

  QPointer<TDataSource> source_;
  QPointer<TDataSet> connected_;
  std::vector<QMetaObject::Connection> connections_;
  int rows_ = 0;
  int currentRow_ = -1;
  mutable int64_t cacheFirst_ = 0;
  mutable std::vector<TRecord> cache_;
  mutable std::vector<int64_t> positions_;  // of the cached rows' records
  // Rows per read, from the size of the rows last read; one until a row of the dataset is seen.
  mutable int64_t readStep_ = 1;
  mutable std::string readError_;  // why the last read failed; empty when it did not
  mutable bool reportPending_ = false;
  mutable std::string failure_;  // to be told; empty when told or reset since
};

// A column of the grid as it is shown now: in the order and width the user left it.
struct TColumn {
  int Width = 0;  // pixels
  std::string Title;
  TAlignment Alignment = TAlignment::taLeftJustify;
  TField* Field = nullptr;
};

// The data grid: one column per field of the dataset, titled with the field's label and as wide
// as its display width; columns can be moved and resized; cells take no typing.
class TDBGrid : public QTableView {
  Q_OBJECT
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)

 public:
  explicit TDBGrid(QWidget* parent = nullptr);

  TDataSource* DataSource() const { return source_; }
  void SetDataSource(TDataSource* source);
  bool ReadOnly = true;
  QFont TitleFont() const;
  void SetTitleFont(const QFont& font);

  int ColumnCount() const;
  TColumn Columns(int index) const;  // in the order shown

  TDataSetModel* Model() { return &model_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ApplyDefaultWidths();
  void FollowDataSet(int row);
  void CenterRow(int row);
  // Every data event resets the model, and with it the header: the widths and order the user
  // left are kept across it, and only a change of the dataset's fields starts them afresh.
  void SaveArrangement();
  void Arrange();
  std::vector<TField*> ModelFields() const;

  struct TArrangement {
    std::vector<TField*> fields;  // by logical column
    std::vector<int> widths;
    std::vector<int> visualIndexes;
  };
  std::vector<TField*> shownFields_;  // the fields the header's sections stand for
  TArrangement saved_;
  // Where the view stood before the last reset of the model, for the FollowDataSet that ends it.
  struct TViewBeforeReset {
    bool pending = false;
    int row = -1, column = 0, vertical = 0, horizontal = 0;
  };
  TViewBeforeReset beforeReset_;

  QPointer<TDataSource> source_;
  TDataSetModel model_;
  bool following_ = false;
};

}  // namespace qor
