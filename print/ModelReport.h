#pragma once

/// @file
/// Any Qt item model printed as the grid report prints a grid: a header line of column titles,
/// a line of dashes and one fixed-width line per row, the cells separated by "|".
///
/// @code
/// qor::ModelReport report(model);                // every column, widths measured from the data
/// TQorPrintSet settings;
/// settings.Mode = qmFile;
/// settings.FileName = "people.txt";
/// if (!report.printDocuments(QorPrinter(), settings)) fail(QorPrinter().LastError());
/// @endcode

#include <QModelIndex>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "CellText.h"
#include "QorPrint.h"
#include "TextEncoding.h"

class QAbstractItemModel;

namespace qor {

/// A column of a model report.
struct ReportColumn {
  /// The model's column it shows.
  int section = 0;
  /// Its title in the header line; null: the model's horizontal header (Qt::DisplayRole).
  QString title;
  /// Its width in columns of the line (see cellColumns); 0 or less: measured, the widest of its
  /// title and its cells.
  int width = 0;
  /// Where its cells stand: taLeft, taRight or taCenter; -1: as each cell's
  /// Qt::TextAlignmentRole says (right for AlignRight or AlignTrailing, centre for AlignHCenter,
  /// left otherwise). Titles are always centred.
  int alignment = -1;
};

/// The lines of a report over the rows of a model, made as they are printed, so that a model of
/// any length costs no more memory than its row list.
///
/// Every line is as long as the header: the sum of the widths plus one "|" between neighbouring
/// columns. Cells are fitted by fitCell (cut at the right, never inside a character; a wide
/// character takes two columns); their line breaks, tabs and other control characters print as
/// spaces. For an engine that reads ANSI text (TQorPrinter's default), each cell is first made
/// what that code page will print ("Łukasz" becomes "?ukasz" in code page 1252, "東京" becomes
/// "??") and then fitted, so that the printed bytes keep their columns. The report reads the model
/// as it prints: keep the model until then. printReport (ModelReportJob.h) prints it into a
/// qor::PrintJob.
class ModelReport {
 public:
  /// How a cell becomes text; the default takes Qt::DisplayRole as QVariant::toString does.
  using DisplayText = std::function<QString(const QModelIndex&)>;

  /// A report over the rows of model under root (top-level rows by default), with the given
  /// columns, or every column of the model when none are given. Rows the model has not fetched
  /// yet (canFetchMore) are fetched first: the report covers every row.
  explicit ModelReport(QAbstractItemModel& model, std::vector<ReportColumn> columns = {},
                       const QModelIndex& root = QModelIndex());

  /// Prints only these rows of the root, in this order (a view's visible rows, say); all rows
  /// when not called.
  void setRows(std::vector<int> rows);
  /// Makes each cell's text with text instead of Qt::DisplayRole's (a view's delegate, say).
  void setDisplayText(DisplayText text);

  /// The columns as printed: titles and widths resolved (measured once, on first use, over the
  /// rows then in the report).
  const std::vector<ReportColumn>& columns() const;
  /// The rows the report prints.
  int rowCount() const;
  /// The lines the report prints: the rows, the header and the dashes.
  int64_t lineCount() const { return int64_t{rowCount()} + 2; }

  /// The header line: each title centred in its column.
  QString headerLine(TextEncoding encoding = TextEncoding::Utf8,
                     Columns rule = Columns::Display) const;
  /// The dashes under the header, as long as it.
  QString dashLine() const;
  /// The line of the report's row at position (0 for its first row).
  QString rowLine(int position, TextEncoding encoding = TextEncoding::Utf8,
                  Columns rule = Columns::Display) const;
  /// How the engine's open document counts the columns of a line: one each in text mode of a
  /// UTF-8 document (each character prints as one byte of the printer's code page) and in file
  /// mode of one written in a code page (SetFileCodePage), as shown otherwise.
  static Columns columnsOf(const TQorPrinter& printer);

  /// Prints the report into the engine's open document: the header, the dashes and a line per
  /// row while the engine wants more pages (MorePages). Raises what the engine raises.
  void print(TQorPrinter& printer) const;
  /// Prints the report as whole documents on the engine with these settings: in text mode as many
  /// as settings.Copies (the engine prints one per BeginDoc), else one. Each: BeginDoc, print,
  /// EndDoc; after a failure of an open document it is abandoned (Abort) and the error raised
  /// again (EPrintCancelled when the user stopped it). Answers false, with the reason in the
  /// engine's LastError, when BeginDoc refused a document; true when every one was printed.
  bool printDocuments(TQorPrinter& printer, TQorPrintSet& settings) const;

 private:
  QModelIndex indexAt(int position, const ReportColumn& column) const;
  QString cellText(int row, const ReportColumn& column, TextEncoding encoding) const;

  QAbstractItemModel& model_;
  QPersistentModelIndex root_;
  std::vector<ReportColumn> wanted_;
  std::optional<std::vector<int>> rows_;
  DisplayText displayText_;
  mutable std::optional<std::vector<ReportColumn>> columns_;
};

}  // namespace qor
