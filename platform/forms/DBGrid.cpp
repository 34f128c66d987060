#include "platform/forms/DBGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "platform/db/BusyWait.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DBError.h"
#include "platform/forms/Application.h"
#include "platform/system/CodePage.h"

namespace qor {

namespace {

const std::string* Bytes(const TValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return text;
  if (const auto* blob = std::get_if<TBlob>(&value)) return &blob->Bytes;
  return nullptr;
}

std::string* Bytes(TValue& value) {
  return const_cast<std::string*>(Bytes(std::as_const(value)));
}

// The bytes of a text or binary value (none for others).
std::size_t ValueBytes(const TValue& value) {
  const std::string* bytes = Bytes(value);
  return bytes ? bytes->size() : 0;
}

// The length a longer value is cut to: the cell's bound, back to the start of a UTF-8 character.
std::size_t CutLength(const std::string& bytes) {
  if (bytes.size() <= TDataSetModel::kCellBytes) return bytes.size();
  std::size_t length = TDataSetModel::kCellBytes;
  while (length > 0 && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80) --length;
  return length;
}

// Does the value cut for the cell show the whole one as cutting it would?
bool ShowsValue(const TValue& shown, const TValue& whole) {
  if (shown == whole) return true;
  if (shown.index() != whole.index()) return false;
  const std::string* cut = Bytes(shown);
  const std::string* full = Bytes(whole);
  return cut && cut->size() == CutLength(*full) && full->compare(0, cut->size(), *cut) == 0;
}

// The columns a lookup field finds its value by: these are kept whole, the lookup needs them.
std::vector<bool> KeyColumns(TDataSet* dataSet) {
  std::vector<bool> keys(static_cast<std::size_t>(std::max(0, dataSet->FieldCount())));
  for (int i = 0; i < dataSet->FieldCount(); ++i) {
    TField* field = dataSet->Fields(i);
    if (!field || field->FieldKind != TFieldKind::fkLookup) continue;
    TField* key = dataSet->FindField(field->KeyFields);
    if (key && key->Index() >= 0 && static_cast<std::size_t>(key->Index()) < keys.size())
      keys[static_cast<std::size_t>(key->Index())] = true;
  }
  return keys;
}

}  // namespace

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDataSetModel::SetDataSource(TDataSource* source) {
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  if (source_) connect(source_, &TDataSource::DataSetReplaced, this, [this] { Connect(); });
  Connect();
}

TDataSet* TDataSetModel::DataSet() const {
  return source_ ? source_->DataSet() : nullptr;
}

void TDataSetModel::Connect() {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  connected_ = DataSet();
  readStep_ = 1;
  if (connected_) {
    connections_.push_back(
        connect(connected_, &TDataSet::DataSetChanged, this, [this] { Reset(); }));
    connections_.push_back(connect(connected_, &TDataSet::StateChanged, this, [this] { Reset(); }));
    connections_.push_back(connect(connected_, &TDataSet::Scrolled, this, [this] {
      UpdateCurrentRow();
      if (CurrentRowStale()) return Reset();  // shows the table as it is now
      emit CurrentRowChanged(currentRow_);
    }));
    connections_.push_back(connect(connected_, &TDataSet::RecordChanged, this, [this] {
      const int row = CurrentRow();
      if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }));
  }
  Reset();
}

void TDataSetModel::Reset() {
  TBusyWaitScope busyWait;  // counting the rows and finding the current one wait once together
  beginResetModel();
  cache_.clear();
  positions_.clear();
  readError_.clear();
  failure_.clear();
  TDataSet* dataSet = DataSet();
  rows_ = 0;
  if (dataSet && dataSet->Active()) {
    const bool inserting = dataSet->State() == TDataSetState::dsInsert;
    int64_t count = 0;
    try {
      count = dataSet->RecordCount();
    } catch (const std::exception& error) {
      // A table that cannot be counted (damaged past its first rows, say) shows the records
      // that can be read, and the user is told why the others are missing.
      count = dataSet->ReadableRecordCount();
      ReportFailure(error.what());
    }
    rows_ = static_cast<int>(std::min<int64_t>(count + (inserting ? 1 : 0), INT32_MAX));
  }
  UpdateCurrentRow();
  endResetModel();
  emit CurrentRowChanged(currentRow_);
}

void TDataSetModel::UpdateCurrentRow() {
  TDataSet* dataSet = DataSet();
  currentRow_ = -1;
  if (!dataSet || !dataSet->Active()) return;
  try {
    const int64_t row = dataSet->RecNo();
    currentRow_ = row < rows_ ? static_cast<int>(row) : rows_ - 1;
  } catch (const std::exception&) {
    currentRow_ = -1;
  }
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  TDataSet* dataSet = DataSet();
  return parent.isValid() || !dataSet ? 0 : dataSet->FieldCount();
}

TField* TDataSetModel::Field(int column) const {
  TDataSet* dataSet = DataSet();
  return dataSet ? dataSet->Fields(column) : nullptr;
}

const TRecord* TDataSetModel::Row(int row) const {
  TDataSet* dataSet = DataSet();
  if (!dataSet || !dataSet->Active()) return nullptr;
  // The record being edited or inserted shows its edit buffer.
  if (dataSet->State() != TDataSetState::dsBrowse && row == CurrentRow())
    return &dataSet->ActiveRecord();
  // A read that failed (a table locked by another program waits up to 2 s first) is not tried
  // again for every cell: those rows stay blank until the next data event resets the model.
  if (!readError_.empty()) return Cached(row);
  if (!Cached(row)) {
    cacheFirst_ = std::max<int64_t>(0, row - kBlock / 4);
    // No further than the rows counted: past them may lie the damage that stopped the count.
    const int64_t count = std::min<int64_t>(kBlock, rows_ - cacheFirst_);
    try {
      ReadBlock(dataSet, count);
    } catch (const std::exception& error) {
      cache_.clear();
      positions_.clear();
      readError_ = error.what();
      ReportFailure(readError_);
    }
  }
  return Cached(row);
}

void TDataSetModel::ReadBlock(TDataSet* dataSet, int64_t count) const {
  cache_.clear();
  positions_.clear();
  const std::vector<bool> keys = KeyColumns(dataSet);
  std::vector<TRecord> records;
  std::vector<int64_t> positions;
  for (int64_t read = 0; read < count;) {
    const int64_t step = std::min(readStep_, count - read);
    dataSet->ReadRecords(cacheFirst_ + read, step, records, positions);
    std::size_t bytes = 0;
    for (TRecord& record : records) {
      for (std::size_t i = 0; i < record.size(); ++i) {
        bytes += sizeof(TValue) + ValueBytes(record[i]);
        std::string* value = Bytes(record[i]);
        if (value && (i >= keys.size() || !keys[i])) {
          value->resize(CutLength(*value));
          value->shrink_to_fit();
        }
      }
      cache_.push_back(std::move(record));
    }
    positions_.insert(positions_.end(), positions.begin(), positions.end());
    if (records.empty()) break;
    const std::size_t rowBytes = std::max<std::size_t>(1, bytes / records.size());
    readStep_ = std::clamp<int64_t>(static_cast<int64_t>(kReadBytes / rowBytes), 1, kBlock);
    if (static_cast<int64_t>(records.size()) < step) break;  // the table ended before the count
    read += step;
  }
}

std::size_t TDataSetModel::CachedBytes() const {
  std::size_t bytes = 0;
  for (const TRecord& record : cache_)
    for (const TValue& value : record) bytes += ValueBytes(value);
  return bytes;
}

void TDataSetModel::ReportFailure(const std::string& message) const {
  failure_ = message;
  if (reportPending_) return;
  reportPending_ = true;
  auto* self = const_cast<TDataSetModel*>(this);
  QMetaObject::invokeMethod(
      self,
      [self] {
        self->reportPending_ = false;
        if (self->failure_.empty()) return;  // a data event since has reset the model
        const std::string failure = std::exchange(self->failure_, {});
        if (self->rows_ > 0)
          emit self->dataChanged(self->index(0, 0),
                                 self->index(self->rows_ - 1, self->columnCount() - 1));
        emit self->ReadFailed(failure);
      },
      Qt::QueuedConnection);
}

std::optional<int64_t> TDataSetModel::PositionOf(int row) const {
  if (row < 0 || row >= rows_ || !Row(row)) return std::nullopt;
  const int64_t offset = row - cacheFirst_;
  if (offset < 0 || offset >= static_cast<int64_t>(positions_.size())) return std::nullopt;
  return positions_[static_cast<std::size_t>(offset)];
}

bool TDataSetModel::CurrentRowStale() const {
  TDataSet* dataSet = DataSet();
  if (!dataSet || currentRow_ < 0 || dataSet->State() != TDataSetState::dsBrowse) return false;
  const int64_t offset = currentRow_ - cacheFirst_;
  if (offset < 0 || offset >= static_cast<int64_t>(positions_.size())) return false;
  if (dataSet->CurrentPosition() != positions_[static_cast<std::size_t>(offset)]) return true;
  const TRecord& shown = cache_[static_cast<std::size_t>(offset)];
  const TRecord& record = dataSet->ActiveRecord();
  if (shown.size() != record.size()) return true;
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (!ShowsValue(shown[i], record[i])) return true;
  return false;
}

const TRecord* TDataSetModel::Cached(int row) const {
  const int64_t offset = row - cacheFirst_;
  return offset >= 0 && offset < static_cast<int64_t>(cache_.size()) ? &cache_[offset] : nullptr;
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  TField* field = Field(index.column());
  if (!field) return {};
  if (role == Qt::TextAlignmentRole) {
    const Qt::Alignment horizontal = field->Alignment == TAlignment::taRightJustify ? Qt::AlignRight
                                     : field->Alignment == TAlignment::taCenter ? Qt::AlignHCenter
                                                                                : Qt::AlignLeft;
    return QVariant::fromValue(horizontal | Qt::AlignVCenter);
  }
  // Rows that could not be read are greyed, with the reason on hover; asking never reads.
  if (!readError_.empty() && !Cached(index.row())) {
    if (role == Qt::BackgroundRole) return QPalette().brush(QPalette::Disabled, QPalette::Window);
    if (role == Qt::ToolTipRole) return UnicodeFromAnsi(readError_);
  }
  if (role != Qt::DisplayRole) return {};
  const TRecord* record = Row(index.row());
  return record ? UnicodeFromAnsi(field->DisplayTextOf(*record)) : QVariant();
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole && section == CurrentRow()) return QStringLiteral("\u25B8");
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  }
  TField* field = Field(section);
  if (!field) return {};
  if (role == Qt::DisplayRole) return UnicodeFromAnsi(field->DisplayLabel());
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

// The grid.

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
  setModel(&model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setFixedWidth(12);
  connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    SaveArrangement();
    beforeReset_ = {true, model_.CurrentRow(), std::max(0, currentIndex().column()),
                    verticalScrollBar()->value(), horizontalScrollBar()->value()};
  });
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] { Arrange(); });
  connect(&model_, &TDataSetModel::CurrentRowChanged, this,
          [this](int row) { FollowDataSet(row); });
  connect(&model_, &TDataSetModel::ReadFailed, this,
          [](const std::string& message) { Application().ShowException(EDatabaseError(message)); });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            TDataSet* dataSet = model_.DataSet();
            if (following_ || !current.isValid() || !dataSet || !dataSet->Active()) return;
            const int row = current.row();
            if (row == model_.CurrentRow()) return;
            // The move goes to the record the row shows, found by its position, not to whatever
            // record stands at that row number now.
            CallHandler([&] {
              const std::optional<int64_t> position = model_.PositionOf(row);
              if (!position) return dataSet->SetRecNo(row);
              if (dataSet->GotoPosition(*position)) return;
              // Another program deleted it: the rows shown are out of date and are read again,
              // as the table is now, before the user is told.
              model_.Reload();
              throw EDatabaseError(dbconsts::SRecordDeleted);
            });
            // A move the dataset refused (a busy table, a record gone) puts the current and
            // highlighted row back on the dataset's record, the one that edits and deletes act
            // on: now, and again once a mouse press has applied its own selection.
            if (model_.CurrentRow() != row) {
              FollowDataSet(model_.CurrentRow());
              QMetaObject::invokeMethod(
                  this, [this] { FollowDataSet(model_.CurrentRow()); }, Qt::QueuedConnection);
            }
          });
}

void TDBGrid::SetDataSource(TDataSource* source) {
  source_ = source;
  model_.SetDataSource(source);
}

QFont TDBGrid::TitleFont() const {
  return horizontalHeader()->font();
}
void TDBGrid::SetTitleFont(const QFont& font) {
  horizontalHeader()->setFont(font);
}

// Default widths: the field's display width in "0" characters of the grid's font, at least
// its title, and a little room.
void TDBGrid::ApplyDefaultWidths() {
  const QFontMetrics cells(font());
  const QFontMetrics titles(TitleFont());
  verticalHeader()->setDefaultSectionSize(cells.height() + 4);
  for (int column = 0; column < model_.columnCount(); ++column) {
    TField* field = model_.Field(column);
    if (!field) continue;
    const int width =
        std::max(field->DisplayWidth * cells.horizontalAdvance('0'),
                 titles.horizontalAdvance(
                     model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
    horizontalHeader()->resizeSection(column, width + 4);
  }
}

std::vector<TField*> TDBGrid::ModelFields() const {
  std::vector<TField*> fields;
  for (int column = 0; column < model_.columnCount(); ++column)
    fields.push_back(model_.Field(column));
  return fields;
}

void TDBGrid::SaveArrangement() {
  const QHeaderView* header = horizontalHeader();
  saved_ = {};
  if (static_cast<int>(shownFields_.size()) != header->count()) return;
  saved_.fields = shownFields_;
  for (int logical = 0; logical < header->count(); ++logical) {
    saved_.widths.push_back(header->sectionSize(logical));
    saved_.visualIndexes.push_back(header->visualIndex(logical));
  }
}

void TDBGrid::Arrange() {
  const std::vector<TField*> fields = ModelFields();
  const bool sameFields = !fields.empty() && fields == saved_.fields;
  shownFields_ = fields;
  if (!sameFields) return ApplyDefaultWidths();
  QHeaderView* header = horizontalHeader();
  verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
  const int count = static_cast<int>(fields.size());
  for (int logical = 0; logical < count; ++logical)
    header->resizeSection(logical, saved_.widths[logical]);
  for (int visual = 0; visual < count; ++visual) {
    const auto at = std::find(saved_.visualIndexes.begin(), saved_.visualIndexes.end(), visual);
    if (at == saved_.visualIndexes.end()) continue;
    const int logical = static_cast<int>(at - saved_.visualIndexes.begin());
    header->moveSection(header->visualIndex(logical), visual);
  }
}

// A data event that leaves the current record on its row (a refresh, a report that walked the
// records and came back) leaves the rows shown, the scrolling and the current cell as they were.
void TDBGrid::FollowDataSet(int row) {
  following_ = true;
  const TViewBeforeReset before = std::exchange(beforeReset_, {});
  TDataSet* dataSet = model_.DataSet();
  const bool centre = dataSet && dataSet->TakeCenterRequest();
  if (row >= 0 && before.pending && row == before.row && !centre) {
    setCurrentIndex(model_.index(row, std::min(before.column, model_.columnCount() - 1)));
    verticalScrollBar()->setValue(before.vertical);
    horizontalScrollBar()->setValue(before.horizontal);
  } else if (row >= 0) {
    const QModelIndex current = currentIndex();
    setCurrentIndex(model_.index(row, current.isValid() ? current.column() : 0));
    if (centre)
      CenterRow(row);
    else
      scrollTo(model_.index(row, 0));
  } else {
    clearSelection();
  }
  model_.headerDataChanged(Qt::Vertical, 0, std::max(0, model_.rowCount() - 1));
  following_ = false;
}

// The record window is the rows the grid shows whole; the current row goes
// (window size - 1) div 2 rows below its top, as far as the scroll range allows.
void TDBGrid::CenterRow(int row) {
  updateGeometries();
  const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
  const int window = std::max(1, viewport()->height() / rowHeight);
  const int top = std::max(0, row - (window - 1) / 2);
  verticalScrollBar()->setValue(
      verticalScrollMode() == QAbstractItemView::ScrollPerItem ? top : top * rowHeight);
}

int TDBGrid::ColumnCount() const {
  return model_.columnCount();
}

TColumn TDBGrid::Columns(int index) const {
  const QHeaderView* header = horizontalHeader();
  const int logical = header->logicalIndex(index);
  TColumn column;
  column.Field = model_.Field(logical);
  column.Width = header->sectionSize(logical);
  if (column.Field) {
    column.Title = column.Field->DisplayLabel();
    column.Alignment = column.Field->Alignment;
  }
  return column;
}

// The selected row looks the same with and without the focus: while the grid has it, a dotted
// frame inside the current row shows where the keys go.
void TDBGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const QModelIndex current = currentIndex();
  if (!hasFocus() || !current.isValid()) return;
  const int top = rowViewportPosition(current.row());
  const QRect row(0, top, viewport()->width(), rowHeight(current.row()));
  QPainter painter(viewport());
  const bool selected = selectionModel()->isRowSelected(current.row(), {});
  painter.setPen(
      QPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine));
  painter.drawRect(row.adjusted(1, 1, -2, -2));
}

void TDBGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  viewport()->update();
}

void TDBGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

}  // namespace qor
