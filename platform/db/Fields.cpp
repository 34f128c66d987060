/*
 * Fields read and write their dataset's current record through the dataset. Value indexes
 * ActiveRecord by the bound column, and the setters check length or range and then hand the value
 * to SetFieldValue. ValueText turns every stored value into ANSI text. Lookup fields have no
 * column: they take this dataset's key value and ask LookupDataSet for the result. CreateField
 * makes a field for a column, and FindColumn matches a field name to a column.
 */
#include "platform/db/Fields.h"

#include <sqlite3.h>

#include <charconv>

#include "platform/db/DataSet.h"
#include "platform/system/CodePage.h"

namespace qor {

namespace {

// Returned by reference for unbound fields and missing columns, so Value never hands back a
// temporary.
const TValue kNull;

TAlignment DefaultAlignment(TFieldType type) {
  return type == TFieldType::ftString ? TAlignment::taLeftJustify : TAlignment::taRightJustify;
}

// 11 fits -2147483648 (ten digits and a sign), and 6 fits -32768; string fields use their size.
int DefaultDisplayWidth(TFieldType type, int size) {
  switch (type) {
    case TFieldType::ftInteger:
      return 11;
    case TFieldType::ftSmallint:
      return 6;
    default:
      return size;
  }
}

}  // namespace

TField::TField(QObject* owner, TFieldType dataType, int size)
    : TComponent(owner),
      DataType(dataType),
      Size(size),
      Alignment(DefaultAlignment(dataType)),
      DisplayWidth(DefaultDisplayWidth(dataType, size)) {}

// Leaves the dataset's field list before the field is destroyed.
TField::~TField() {
  SetDataSet(nullptr);
}

void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet_ == dataSet) return;
  if (dataSet_) dataSet_->DetachField(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->AttachField(this);
}

const TValue& TField::Value() const {
  // Null when the field is unbound, or when its column lies past the end of the record (for
  // example, an empty record).
  if (!dataSet_ || index_ < 0) return kNull;
  const TRecord& record = dataSet_->ActiveRecord();
  return static_cast<std::size_t>(index_) < record.size() ? record[index_] : kNull;
}

bool TField::IsNull() const {
  // A lookup field has no stored value, so it counts as null when the text it looks up is empty.
  if (FieldKind == TFieldKind::fkLookup) return AsString().empty();
  return std::holds_alternative<std::monostate>(Value());
}

namespace {

// A value as ANSI text: numbers as the engine writes them, text and bytes in the ANSI page.
std::string ValueText(const TValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return AnsiFromUtf8(*text);
  if (const auto* number = std::get_if<int64_t>(&value)) {
    // The longest int64 text, -9223372036854775808, is 20 characters, so 24 is enough.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, *number).ptr;
    return std::string(buffer, end);
  }
  if (const auto* real = std::get_if<double>(&value)) {
    char buffer[32];
    sqlite3_snprintf(sizeof buffer, buffer, "%!.15g", *real);
    return buffer;
  }
  // Blob bytes go through the same ANSI conversion as text.
  if (const auto* blob = std::get_if<TBlob>(&value)) return AnsiFromUtf8(blob->Bytes);
  return {};
}

}  // namespace

std::string TField::AsString() const {
  if (FieldKind == TFieldKind::fkLookup)
    return dataSet_ ? DisplayTextOf(dataSet_->ActiveRecord()) : "";
  return ValueText(Value());
}

std::string TField::DisplayTextOf(const TRecord& record) const {
  if (FieldKind == TFieldKind::fkLookup) {
    if (!dataSet_ || !LookupDataSet || !LookupDataSet->Active()) return {};
    // KeyFields is looked up as a single field name of this dataset; its value in the given record
    // is the key sent to LookupDataSet.
    TField* key = dataSet_->FindField(KeyFields);
    if (!key || key->Index() < 0 || static_cast<std::size_t>(key->Index()) >= record.size())
      return {};
    return ValueText(
        LookupDataSet->Lookup(LookupKeyFields, record[key->Index()], LookupResultField));
  }
  // Reads the given record rather than the current one, so a grid can draw rows other than the
  // current row.
  if (index_ < 0 || static_cast<std::size_t>(index_) >= record.size()) return {};
  return ValueText(record[index_]);
}

int64_t TField::AsInteger() const {
  const TValue& value = Value();
  if (const auto* number = std::get_if<int64_t>(&value)) return *number;
  // Null reads as 0. Any other non-integer goes through its text, so "12" converts, but the double
  // 1.5 becomes "1.5", parsing stops at the '.', and the call raises.
  if (std::holds_alternative<std::monostate>(value)) return 0;
  const std::string text = ValueText(value);
  int64_t result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (error != std::errc() || end != text.data() + text.size())
    throw EDatabaseError("'" + text + "' is not a valid integer value");
  return result;
}

void TField::SetAsString(const std::string& value) {
  if (!dataSet_ || index_ < 0) throw EDatabaseError("Field '" + FieldName + "' has no dataset");
  if (DataType == TFieldType::ftString) {
    // The length is checked on the ANSI bytes before they are converted to UTF-8: with Size 20, a
    // value of 21 bytes raises.
    if (Size > 0 && static_cast<int>(value.size()) > Size)
      throw EDatabaseError("Value of field '" + FieldName + "' is longer than " +
                           std::to_string(Size) + " characters");
    dataSet_->SetFieldValue(index_, Utf8FromAnsi(value));
    return;
  }
  // For a numeric field, an empty string clears it to null.
  if (value.empty()) return dataSet_->SetFieldValue(index_, std::monostate{});
  int64_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The whole string must parse: "12a" raises. SetAsInteger then checks the range.
  if (error != std::errc() || end != value.data() + value.size())
    throw EDatabaseError("'" + value + "' is not a valid integer value");
  SetAsInteger(number);
}

void TField::SetAsInteger(int64_t value) {
  if (!dataSet_ || index_ < 0) throw EDatabaseError("Field '" + FieldName + "' has no dataset");
  // String fields get the decimal text, so their length limit still applies.
  if (DataType == TFieldType::ftString) return SetAsString(std::to_string(value));
  // Smallint allows -32768..32767 and integer allows -2147483648..2147483647; for example, 40000
  // stored into a smallint raises.
  const int64_t low = DataType == TFieldType::ftSmallint ? INT16_MIN : INT32_MIN;
  const int64_t high = DataType == TFieldType::ftSmallint ? INT16_MAX : INT32_MAX;
  if (value < low || value > high)
    throw EDatabaseError(std::to_string(value) + " is not a valid value for field '" + FieldName +
                         "'. The allowed range is " + std::to_string(low) + " to " +
                         std::to_string(high));
  dataSet_->SetFieldValue(index_, value);
}

void TField::Clear() {
  if (!dataSet_ || index_ < 0) throw EDatabaseError("Field '" + FieldName + "' has no dataset");
  dataSet_->SetFieldValue(index_, std::monostate{});
}

std::string TField::DisplayText() const {
  return AsString();
}

TField* CreateField(QObject* owner, const TFieldDef& def) {
  TField* field = nullptr;
  // Only string fields receive the column's size; the numeric fields use their fixed widths.
  switch (def.DataType) {
    case TFieldType::ftInteger:
      field = new TIntegerField(owner);
      break;
    case TFieldType::ftSmallint:
      field = new TSmallintField(owner);
      break;
    case TFieldType::ftString:
      field = new TStringField(owner, def.Size);
      break;
  }
  field->FieldName = def.Name;
  return field;
}

int FindColumn(const std::vector<TFieldDef>& columns, const std::string& name) {
  const QString wanted = UnicodeFromAnsi(name);
  // The first pass compares the Unicode form of the name with each column's StoredName (or its
  // converted Name when no StoredName is set). This lets a name pick the column actually stored
  // under it, ahead of others that look the same in ANSI.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const TFieldDef& column = columns[i];
    const QString stored = column.StoredName.empty() ? UnicodeFromAnsi(column.Name)
                                                     : QString::fromStdString(column.StoredName);
    if (wanted.compare(stored, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  // Fallback: compares the raw ANSI bytes with each column's Name.
  const QString ansi = QString::fromStdString(name);
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (ansi.compare(QString::fromStdString(columns[i].Name), Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  return -1;
}

}  // namespace qor
