/*
 * Holds the current record of a dataset, together with its bof/eof flags, edit state and fields,
 * while an engine subclass supplies storage through the virtual Cursor operations. Moves read into
 * scratch_ and swap it into record_ only on success, so a failed read keeps the record that is
 * shown. Edit and Insert keep a copy of the record in saved_ for Cancel, and SetFieldValue marks
 * columns in assigned_, which Post uses to write only what was given. Every change reaches the
 * controls through Notify, which emits a signal or, while the controls are disabled, only notes
 * that a DataSetChanged is owed.
 */
#include "platform/db/DataSet.h"

#include <QString>
#include <memory>

#include "platform/system/CodePage.h"

namespace qor {

TDataSet::TDataSet(QObject* owner) : TComponent(owner) {}

// Error texts begin with "name: " so the failing dataset can be told apart; an unnamed dataset
// adds nothing.
std::string TDataSet::Prefix() const {
  return objectName().isEmpty() ? std::string() : objectName().toStdString() + ": ";
}

TDataSet::~TDataSet() {
  // Engines close their cursors in their own destructors; here only the fields are let go.
  for (TField* field : persistent_) field->Bind(-1);
  // Persistent fields are only unbound here; only the fields this dataset made itself are deleted.
  FreeDefaultFields();
}

void TDataSet::SetActive(bool active) {
  if (active)
    Open();
  else
    Close();
}

// Does nothing when already active. If binding the fields or reading the first record throws, the
// default fields are freed and the cursor is closed before rethrowing, so the dataset stays
// inactive.
void TDataSet::Open() {
  if (Active()) return;
  try {
    const std::vector<TFieldDef> columns = OpenCursor();
    try {
      BindFields(columns);
      hasRecord_ = CursorFirst(record_);
    } catch (...) {
      FreeDefaultFields();
      CloseCursor();
      throw;
    }
  } catch (...) {
    // Told to the controls, so that a user can try again (a table locked at start-up).
    if (!openFailed_) {
      // Signalled only on the first failure in a row, so repeated retries do not signal again.
      openFailed_ = true;
      Notify(Change::State);
    }
    throw;
  }
  openFailed_ = false;
  // bof_ is set even when a record was read: the first record is the start.
  bof_ = true;
  eof_ = !hasRecord_;
  modified_ = false;
  SetState(TDataSetState::dsBrowse);
  Notify(Change::Data);
}

void TDataSet::Close() {
  if (openFailed_) {  // closed on purpose now: nothing to try again
    openFailed_ = false;
    Notify(Change::State);
  }
  // The failure flag above is cleared even when the dataset is already inactive.
  if (!Active()) return;
  CloseCursor();
  shownPosition_.reset();  // reopened, its records may be others: a bookmark's record is centred
  hasRecord_ = false;
  eof_ = bof_ = true;
  modified_ = false;
  record_.clear();
  // Persistent fields stay in persistent_ for the next Open; only their column binding goes.
  for (TField* field : persistent_) field->Bind(-1);
  FreeDefaultFields();
  fields_.clear();
  columns_.clear();
  SetState(TDataSetState::dsInactive);
  Notify(Change::Data);
}

// Persistent fields, when a form declares them, are the dataset's only fields, each bound to its
// column by name; otherwise a field is made for every column.
void TDataSet::BindFields(const std::vector<TFieldDef>& columns) {
  fields_.clear();
  columns_ = columns;
  // Without persistent fields, field i is bound to column i; for example, the columns Id and Name
  // give fields bound to 0 and 1.
  if (persistent_.empty()) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      TField* field = CreateField(this, columns[i]);
      defaults_.push_back(field);
      field->SetDataSet(this);
      field->Bind(static_cast<int>(i));
    }
    fields_ = defaults_;
    return;
  }
  for (TField* field : persistent_) {
    if (field->FieldKind == TFieldKind::fkLookup) {
      // A lookup field has no column of its own and is bound to -1.
      field->Bind(-1);
    } else {
      const int column = FindColumn(columns, field->FieldName);
      // A missing column throws, and Open's handler then closes the cursor.
      if (column < 0) throw EDatabaseError(Prefix() + "Field '" + field->FieldName + "' not found");
      field->Bind(column);
    }
    fields_.push_back(field);
  }
}

void TDataSet::FreeDefaultFields() {
  std::vector<TField*> fields;
  // defaults_ is emptied before any field is deleted, and each field is cut from the dataset
  // before its delete.
  fields.swap(defaults_);
  for (TField* field : fields) {
    field->SetDataSet(nullptr);
    delete field;
  }
}

void TDataSet::AttachField(TField* field) {
  // A field this dataset made itself never becomes persistent. A field attached while active joins
  // fields_ at once, but it is bound to a column only by the next Open.
  if (std::find(defaults_.begin(), defaults_.end(), field) != defaults_.end()) return;
  persistent_.push_back(field);
  if (Active()) fields_.push_back(field);
}

void TDataSet::DetachField(TField* field) {
  // Removes the field from both lists without deleting it.
  persistent_.erase(std::remove(persistent_.begin(), persistent_.end(), field), persistent_.end());
  fields_.erase(std::remove(fields_.begin(), fields_.end(), field), fields_.end());
}

TField* TDataSet::Fields(int index) const {
  // An index out of range gives nullptr instead of throwing.
  return index >= 0 && index < FieldCount() ? FieldList()[static_cast<std::size_t>(index)]
                                            : nullptr;
}

TField* TDataSet::FindField(const std::string& name) const {
  if (Active()) {  // the field of the very column first, of two the ANSI page cannot tell apart
    const int column = FindColumn(columns_, name);
    for (TField* field : FieldList())
      if (column >= 0 && field->Index() == column && field->FieldKind == TFieldKind::fkData)
        return field;
  }
  // Otherwise the names are compared without regard to case, and the first match wins; this also
  // finds lookup fields and fields of an inactive dataset.
  const QString wanted = QString::fromStdString(name);
  for (TField* field : FieldList())
    if (wanted.compare(QString::fromStdString(field->FieldName), Qt::CaseInsensitive) == 0)
      return field;
  return nullptr;
}

TField* TDataSet::FieldByName(const std::string& name) const {
  if (TField* field = FindField(name)) return field;
  throw EDatabaseError(Prefix() + "Field '" + name + "' not found");
}

void TDataSet::CheckActive() const {
  if (!Active())
    throw EDatabaseError(Prefix() + "Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckEditable() const {
  CheckActive();
  // Checked after CheckActive, so a closed dataset reports that it is closed rather than
  // read-only.
  if (!CanModify()) throw EDatabaseError(Prefix() + "Cannot modify a read-only dataset");
}

void TDataSet::DoBeforeScroll() {
  if (BeforeScroll) BeforeScroll(this);
}

void TDataSet::DoAfterScroll() {
  if (AfterScroll) AfterScroll(this);
}

// CheckBrowseMode posts or cancels a pending edit first. toEnd is true for Next: a successful step
// clears both flags, and a failed one sets eof_ and keeps record_. For example, Next on the last
// record finds no record, so eof_ becomes true and the same record stays shown. The scroll events
// fire in both cases.
void TDataSet::Move(bool (TDataSet::*step)(TRecord&), bool toEnd) {
  CheckBrowseMode();
  DoBeforeScroll();
  if ((this->*step)(scratch_)) {
    record_.swap(scratch_);
    hasRecord_ = true;
    (toEnd ? bof_ : eof_) = false;
    (toEnd ? eof_ : bof_) = false;
  } else {
    (toEnd ? eof_ : bof_) = true;
  }
  Notify(Change::Scroll);
  DoAfterScroll();
}

void TDataSet::First() {
  CheckBrowseMode();
  DoBeforeScroll();
  // Unlike Move, bof_ becomes true even when a record is read, and eof_ only when the dataset is
  // empty.
  hasRecord_ = CursorFirst(record_);
  bof_ = true;
  eof_ = !hasRecord_;
  Notify(Change::Scroll);
  DoAfterScroll();
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  hasRecord_ = CursorLast(record_);
  eof_ = true;
  // The mirror of First: eof_ is always set, and bof_ only when there is no record.
  bof_ = !hasRecord_;
  Notify(Change::Scroll);
  DoAfterScroll();
}

void TDataSet::Next() {
  CheckActive();
  // At the end nothing happens at all: no post of a pending edit and no scroll events.
  if (eof_) return;
  Move(&TDataSet::CursorNext, true);
}

void TDataSet::Prior() {
  CheckActive();
  if (bof_) return;
  Move(&TDataSet::CursorPrior, false);
}

void TDataSet::Insert() {
  CheckEditable();
  CheckBrowseMode();
  DoBeforeScroll();
  // The engine is told before the buffer is replaced, and saved_ keeps the current record for
  // Cancel.
  CursorBeginInsert();
  saved_ = record_;
  savedHasRecord_ = hasRecord_;
  // The empty buffer covers every column any field is bound to; for example, three fields with one
  // bound to column 5 give six empty values.
  record_.assign(std::max<std::size_t>(record_.size(), static_cast<std::size_t>(FieldCount())),
                 TValue{});
  for (TField* field : fields_)
    if (field->Index() >= static_cast<int>(record_.size())) record_.resize(field->Index() + 1);
  assigned_.assign(record_.size(), false);
  modified_ = false;
  SetState(TDataSetState::dsInsert);
  Notify(Change::Record);
  DoAfterScroll();
}

void TDataSet::Append() {
  Insert();
}

void TDataSet::Edit() {
  CheckEditable();
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
  // With no current record, as in an empty dataset, Edit becomes Insert.
  if (!hasRecord_) return Insert();
  CursorBeginEdit(record_);  // the edit starts from what is stored now
  saved_ = record_;
  savedHasRecord_ = hasRecord_;
  assigned_.assign(record_.size(), false);
  modified_ = false;
  SetState(TDataSetState::dsEdit);
  Notify(Change::Record);
}

void TDataSet::SetFieldValue(int index, TValue value) {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
    throw EDatabaseError(Prefix() + "Dataset not in edit or insert mode");
  // Both buffers grow as needed. Marking the column as assigned is what makes Post write it.
  if (static_cast<std::size_t>(index) >= record_.size()) record_.resize(index + 1);
  record_[index] = std::move(value);
  if (static_cast<std::size_t>(index) >= assigned_.size()) assigned_.resize(index + 1, false);
  assigned_[index] = true;
  modified_ = true;
  Notify(Change::Record);
}

namespace {

// Fields take text in the ANSI page: a stored text given back as it is shown is no change.
bool SameAsShown(const TValue& value, const TValue& stored) {
  if (value == stored) return true;
  const auto* text = std::get_if<std::string>(&value);
  const auto* storedText = std::get_if<std::string>(&stored);
  // Two texts also count as equal when AnsiFromUtf8 gives the same bytes for both.
  return text && storedText && AnsiFromUtf8(*text) == AnsiFromUtf8(*storedText);
}

}  // namespace

// Only the fields given a new value are written, so a stored text that the ANSI page cannot show
// is never replaced by what it is shown as. A record that cannot be written stays in the edit
// buffer, still in edit or insert state.
void TDataSet::Post() {
  // Outside edit or insert state this does nothing.
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  const bool inserting = state_ == TDataSetState::dsInsert;
  std::vector<bool> changed(record_.size(), false);
  bool anyChanged = false;
  for (std::size_t i = 0; i < record_.size() && i < assigned_.size(); ++i) {
    // When inserting, every assigned column is written. When editing, an assigned column is
    // written only if it lies beyond the saved record or differs from it as shown; for example, a
    // Name set back to its own text leaves anyChanged false, and CursorPost is not called.
    changed[i] =
        assigned_[i] && (inserting || i >= saved_.size() || !SameAsShown(record_[i], saved_[i]));
    anyChanged = anyChanged || changed[i];
  }
  // An insert is always posted, even with nothing assigned.
  if (inserting || anyChanged) CursorPost(record_, changed, inserting);
  hasRecord_ = true;
  eof_ = bof_ = false;
  modified_ = false;
  SetState(TDataSetState::dsBrowse);
  Notify(Change::Data);
}

void TDataSet::Cancel() {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  // bof_ and eof_ are left as they were before the edit began.
  record_ = saved_;
  hasRecord_ = savedHasRecord_;
  modified_ = false;
  SetState(TDataSetState::dsBrowse);
  Notify(Change::Data);
}

void TDataSet::Delete() {
  CheckEditable();
  // Deleting an unposted insert only cancels it; an edit is dropped before the stored record is
  // deleted.
  if (state_ == TDataSetState::dsInsert) return Cancel();
  if (state_ == TDataSetState::dsEdit) Cancel();
  if (!hasRecord_)
    throw EDatabaseError(Prefix() + "Cannot perform this operation on an empty dataset");
  DoBeforeScroll();
  // The engine answers whether a record is current afterwards; if none is, both bof_ and eof_ are
  // set.
  hasRecord_ = CursorDelete(record_);
  eof_ = bof_ = !hasRecord_;
  Notify(Change::Data);
  DoAfterScroll();
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  // modified_ is set only by SetFieldValue. A Post that throws leaves the edit state in place and
  // stops the caller's move.
  if (modified_)
    Post();
  else
    Cancel();
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  CursorRefresh();
  Resync(0);
}

void TDataSet::Resync(TResyncMode mode) {
  CheckActive();
  if (mode & rmCenter) centerRequested_ = true;
  // If the current record is gone, rmExact throws; otherwise the next record and then the previous
  // one are tried. For example, a last record deleted elsewhere gives the one before it.
  if (CursorCurrent(scratch_)) {
    record_.swap(scratch_);
    hasRecord_ = true;
  } else if (mode & rmExact) {
    throw EDatabaseError(Prefix() + "Record not found");
  } else if (CursorNext(scratch_) || CursorPrior(scratch_)) {
    record_.swap(scratch_);
    hasRecord_ = true;
  } else {
    hasRecord_ = false;
  }
  eof_ = bof_ = !hasRecord_;
  Notify(Change::Data);
}

bool TDataSet::TakeCenterRequest() {
  // Reading the request clears it, so each request is answered once.
  const bool requested = centerRequested_;
  centerRequested_ = false;
  return requested;
}

int64_t TDataSet::RecordCount() {
  return Active() ? CursorRecordCount() : 0;
}

int64_t TDataSet::RecNo() {
  if (!Active() || !hasRecord_) return -1;
  // While inserting, this is CursorIndex if a record was current before the insert, and 0 if the
  // dataset was empty.
  if (state_ == TDataSetState::dsInsert) return savedHasRecord_ ? CursorIndex() : 0;
  return CursorIndex();
}

void TDataSet::ReadRecords(int64_t first, int64_t count, std::vector<TRecord>& records) {
  // The outputs are always cleared; a negative first or a count of zero or less reads nothing.
  records.clear();
  if (Active() && count > 0 && first >= 0) CursorReadRange(first, count, records, nullptr);
}

void TDataSet::ReadRecords(int64_t first, int64_t count, std::vector<TRecord>& records,
                           std::vector<int64_t>& positions) {
  records.clear();
  positions.clear();
  if (Active() && count > 0 && first >= 0) CursorReadRange(first, count, records, &positions);
}

std::optional<int64_t> TDataSet::CurrentPosition() const {
  // A record being inserted has no position yet.
  if (!Active() || !hasRecord_ || state_ == TDataSetState::dsInsert) return std::nullopt;
  return CursorPosition();
}

void TDataSet::SetRecNo(int64_t index) {
  CheckBrowseMode();
  DoBeforeScroll();
  // An index the cursor cannot reach leaves record_ and the flags unchanged, yet the scroll events
  // still fire.
  if (CursorGotoIndex(index, scratch_)) {
    record_.swap(scratch_);
    hasRecord_ = true;
    bof_ = eof_ = false;
  }
  Notify(Change::Scroll);
  DoAfterScroll();
}

bool TDataSet::GotoPosition(int64_t position) {
  CheckBrowseMode();
  DoBeforeScroll();
  // The shown record is marked first so the cursor can be put back if the position holds no record
  // or reading it throws. In both of those cases BeforeScroll has already run but no scroll
  // notification follows.
  const std::unique_ptr<TBookmarkData> here(GetBookmark());
  TBookmarkData there;
  there.Position = position;
  CursorSeek(there);
  bool found = false;
  try {
    found = CursorCurrent(scratch_);
  } catch (...) {
    if (here) CursorSeek(*here);
    throw;
  }
  if (!found) {
    if (here) CursorSeek(*here);
    return false;
  }
  record_.swap(scratch_);
  hasRecord_ = true;
  bof_ = eof_ = false;
  Notify(Change::Scroll);
  DoAfterScroll();
  return true;
}

int64_t TDataSet::ReadableRecordCount() {
  try {
    // Any standard exception from the engine reads as zero records.
    return Active() ? CursorReadableCount() : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

TBookmark TDataSet::GetBookmark() {
  if (!Active() || !hasRecord_) return nullptr;
  // The caller owns the bookmark and gives it back to FreeBookmark. With nothing shown the result
  // is nullptr.
  auto* bookmark = new TBookmarkData{CursorPosition(), record_, {}, {}, {}};
  CursorMark(*bookmark);
  return bookmark;
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
  if (!bookmark) return;
  CheckBrowseMode();
  DoBeforeScroll();
  // A bookmark that cannot be reached (its record deleted meanwhile) leaves the cursor on the
  // record the dataset shows, so that moves, edits and the grid's row still mean that record.
  const std::unique_ptr<TBookmarkData> here(GetBookmark());
  try {
    InternalGotoBookmark(bookmark);
    // rmExact makes a vanished record throw instead of moving to a neighbour; rmCenter asks the
    // controls to centre its row.
    Resync(rmExact | rmCenter);
  } catch (...) {
    if (here) CursorSeek(*here);
    throw;
  }
  DoAfterScroll();
}

void TDataSet::InternalGotoBookmark(TBookmark bookmark) {
  CheckActive();
  CursorSeek(*bookmark);
}

void TDataSet::FreeBookmark(TBookmark bookmark) {
  delete bookmark;
}

void TDataSet::DisableControls() {
  // Calls nest. Only the first one records the shown position, and only in browse state on a
  // record.
  if (disableCount_++ == 0 && Active() && hasRecord_ && state_ == TDataSetState::dsBrowse)
    shownPosition_ = CursorPosition();
}

void TDataSet::EnableControls() {
  // Unmatched calls are ignored, and only the call that matches the first DisableControls does
  // anything.
  if (disableCount_ == 0) return;
  if (--disableCount_ > 0) return;
  // Back on the record the controls still show (a report that walked the records and returned):
  // centring it would scroll their rows for no move the user can see.
  if (centerRequested_ && shownPosition_ && Active() && hasRecord_ &&
      CursorPosition() == *shownPosition_)
    centerRequested_ = false;
  shownPosition_.reset();
  // Every change made while disabled, whatever its kind, collapses into one DataSetChanged.
  if (changedWhileDisabled_) {
    changedWhileDisabled_ = false;
    emit DataSetChanged();
  }
}

void TDataSet::Notify(Change change) {
  if (disableCount_ > 0) {
    changedWhileDisabled_ = true;
    return;
  }
  switch (change) {
    case Change::Data:
      emit DataSetChanged();
      break;
    case Change::Scroll:
      centerRequested_ = false;  // a request is for the re-read that follows the Resync only
      emit Scrolled();
      break;
    case Change::Record:
      emit RecordChanged();
      break;
    case Change::State:
      emit StateChanged();
      break;
  }
}

void TDataSet::SetState(TDataSetState state) {
  // Setting the same state again sends no signal.
  if (state_ == state) return;
  state_ = state;
  Notify(Change::State);
}

TValue TDataSet::Lookup(const std::string&, const TValue&, const std::string&) {
  // The base class finds nothing and answers with an empty value.
  return {};
}

void TDataSet::CursorBeginEdit(TRecord&) {}

void TDataSet::CursorPost(TRecord&, const std::vector<bool>&, bool) {
  // The base class is read-only: Post throws here before its state changes, so the edit stays in
  // the buffer.
  throw EDatabaseError(Prefix() + "Cannot modify a read-only dataset");
}

bool TDataSet::CursorDelete(TRecord&) {
  throw EDatabaseError(Prefix() + "Cannot modify a read-only dataset");
}

}  // namespace qor
