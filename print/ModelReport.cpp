/*
 * Turns a Qt item model into fixed-width text lines and prints them. Columns are resolved lazily
 * and cached: null titles come from the model's header, and widths of 0 or less are measured over
 * the title and every row's cell. Each cell is found through the optional row list, made text by
 * the optional display function, reduced to what the engine's code page can print, and fitted with
 * fitCell. print writes the header, dashes and rows into a document that is already open, and
 * printDocuments opens and ends one document per copy. setRows and setDisplayText drop the cache
 * so that the next columns() measures again.
 */
#include "print/ModelReport.h"

#include <QAbstractItemModel>
#include <algorithm>
#include <climits>

#include "platform/system/CodePage.h"
#include "print/CellText.h"

namespace qor {
namespace {

// A role value may hold a Qt::Alignment or a plain int. Right or trailing is tested first, so
// AlignRight|AlignHCenter gives taRight.
int AlignmentOf(const QVariant& value) {
  const Qt::Alignment alignment = value.metaType() == QMetaType::fromType<Qt::Alignment>()
                                      ? value.value<Qt::Alignment>()
                                      : Qt::Alignment(value.toInt());
  if (alignment & (Qt::AlignRight | Qt::AlignTrailing)) return taRight;
  if (alignment & Qt::AlignHCenter) return taCenter;
  return taLeft;
}

// Text as an ANSI engine will print it: each character the code page lacks already replaced.
QString AsPrinted(const QString& text, TextEncoding encoding) {
  // True when every UTF-16 unit is below limit; empty text passes.
  auto below = [&text](char16_t limit) {
    return std::all_of(text.begin(), text.end(), [limit](QChar c) { return c.unicode() < limit; });
  };
  // ASCII is the same in every ANSI code page; below the combining marks text is composed.
  if (encoding == TextEncoding::Utf8 || below(0x80)) return text;
  // The round trip through ANSI replaces each character the code page lacks. NFC is applied only
  // when some unit is at or above 0x300, so that a decomposed "e" plus combining acute becomes one
  // precomposed character the code page may hold.
  return UnicodeFromAnsi(
      AnsiFromUnicode(below(0x300) ? text : text.normalized(QString::NormalizationForm_C)));
}

}  // namespace

// Without given columns, each model column gets a null title (header text), a measured width and
// per-cell alignment.
ModelReport::ModelReport(QAbstractItemModel& model, std::vector<ReportColumn> columns,
                         const QModelIndex& root)
    : model_(model), root_(root), wanted_(std::move(columns)) {
  while (model_.canFetchMore(root)) model_.fetchMore(root);
  if (wanted_.empty())
    for (int section = 0; section < model_.columnCount(root); ++section)
      wanted_.push_back({section, QString(), 0, -1});
}

// The cached widths were measured over the old rows.
void ModelReport::setRows(std::vector<int> rows) {
  rows_ = std::move(rows);
  columns_.reset();
}

void ModelReport::setDisplayText(DisplayText text) {
  displayText_ = std::move(text);
  columns_.reset();
}

int ModelReport::rowCount() const {
  return rows_ ? static_cast<int>(rows_->size()) : model_.rowCount(root_);
}

// Widths are measured on UTF-8 text and are at least 1, so a column whose title and cells are all
// empty still takes one cell.
const std::vector<ReportColumn>& ModelReport::columns() const {
  if (columns_) return *columns_;
  std::vector<ReportColumn> columns = wanted_;
  for (ReportColumn& column : columns) {
    if (column.title.isNull())
      column.title = model_.headerData(column.section, Qt::Horizontal).toString();
    column.title = cellLine(column.title);
    if (column.width > 0) continue;
    int widest = cellColumns(column.title);
    for (int position = 0; position < rowCount(); ++position)
      widest = std::max(widest, cellColumns(cellText(position, column, TextEncoding::Utf8)));
    column.width = std::max(widest, 1);
  }
  columns_ = std::move(columns);
  return *columns_;
}

QModelIndex ModelReport::indexAt(int position, const ReportColumn& column) const {
  // A stale entry of rows_ can name a row the model has dropped; the check below turns it into an
  // empty cell.
  const int row = rows_ ? (*rows_)[position] : position;
  // Rows or columns the model no longer has (it changed while the report ran) print empty.
  if (row < 0 || row >= model_.rowCount(root_) || column.section < 0 ||
      column.section >= model_.columnCount(root_))
    return {};
  return model_.index(row, column.section, root_);
}

QString ModelReport::cellText(int position, const ReportColumn& column,
                              TextEncoding encoding) const {
  const QModelIndex index = indexAt(position, column);
  if (!index.isValid()) return {};
  const QString text = displayText_ ? displayText_(index) : index.data().toString();
  return AsPrinted(cellLine(text), encoding);
}

Columns ModelReport::columnsOf(const TQorPrinter& printer) {
  // For ANSI engines, AsPrinted has already made cells as printed, so display columns match the
  // bytes.
  if (printer.TextEncoding() != TextEncoding::Utf8) return Columns::Display;
  // A printer's code page, or the one a file is written in, holds each character in one byte
  // ("東京" becomes "??"), whose columns an editor of that page shows one each.
  const bool codePage =
      printer.Mode() == qmText || (printer.Mode() == qmFile && !printer.FileCodePage().empty());
  return codePage ? Columns::OneEach : Columns::Display;
}

QString ModelReport::headerLine(TextEncoding encoding, Columns rule) const {
  QString line;
  bool first = true;
  for (const ReportColumn& column : columns()) {
    if (!first) line += u'|';
    first = false;
    line += fitCell(AsPrinted(column.title, encoding), column.width, taCenter, rule);
  }
  return line;
}

QString ModelReport::dashLine() const {
  // Starting at -1 counts one separator fewer than columns: widths 5 and 3 give -1 + 6 + 4 = 9,
  // which is 5 + "|" + 3. With no columns, -1 is clamped to 0.
  int64_t length = -1;
  for (const ReportColumn& column : columns()) length += int64_t{column.width} + 1;
  return QString(static_cast<qsizetype>(std::clamp<int64_t>(length, 0, INT_MAX)), u'-');
}

QString ModelReport::rowLine(int position, TextEncoding encoding, Columns rule) const {
  QString line;
  bool first = true;
  for (const ReportColumn& column : columns()) {
    if (!first) line += u'|';
    first = false;
    // A column's fixed alignment wins; otherwise each cell's own role decides.
    const int alignment = column.alignment >= 0
                              ? column.alignment
                              : AlignmentOf(indexAt(position, column).data(Qt::TextAlignmentRole));
    line += fitCell(cellText(position, column, encoding), column.width, alignment, rule);
  }
  return line;
}

void ModelReport::print(TQorPrinter& printer) const {
  const TextEncoding encoding = printer.TextEncoding();
  const Columns rule = columnsOf(printer);
  printer.Print(headerLine(encoding, rule));
  printer.Print(dashLine());
  // Stops early once the engine wants no more pages.
  for (int position = 0; position < rowCount() && printer.MorePages(); ++position)
    printer.Print(rowLine(position, encoding, rule));
}

bool ModelReport::printDocuments(TQorPrinter& printer, TQorPrintSet& settings) const {
  columns();  // measured before a document is open, not while a job waits at the printer
  const int copies = settings.Mode == qmText ? settings.Copies : 1;
  for (int copy = 0; copy < copies; ++copy) {
    // A refused BeginDoc stops the loop; copies already printed stay printed.
    if (!printer.BeginDoc(&settings)) return false;
    try {
      print(printer);
      printer.EndDoc();
    } catch (...) {
      // A document that EndDoc already closed needs no Abort.
      if (printer.Printing()) printer.Abort();
      throw;
    }
  }
  return true;
}

}  // namespace qor
