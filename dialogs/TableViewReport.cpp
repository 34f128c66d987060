/*
 * Builds a ModelReport from what a QTableView shows, then prints it or previews it.
 * tableViewReport takes the visible columns and rows in on-screen order through ShownSections,
 * sizes each column from its header width, and installs a text function that asks the view's
 * delegate. printReport runs printDocuments under a TQorProgressWindow that lives for the call.
 * previewReport runs one copy inside QorPreview and aborts any open document on failure before the
 * error moves on.
 */
#include "dialogs/TableViewReport.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "dialogs/QorPreview.h"
#include "dialogs/QorProgress.h"

namespace qor {
namespace {

// The sections of a header that show, in the order they show.
std::vector<int> ShownSections(const QHeaderView& header) {
  std::vector<int> sections;
  // Walking visual positions gives the on-screen order, and logicalIndex maps each back to the
  // model's section number, so moved sections print where the user put them.
  for (int visual = 0; visual < header.count(); ++visual) {
    const int logical = header.logicalIndex(visual);
    if (!header.isSectionHidden(logical)) sections.push_back(logical);
  }
  return sections;
}

}  // namespace

ModelReport tableViewReport(QTableView& view) {
  QAbstractItemModel* model = view.model();
  if (!model) throw EPrinterError("The table view has no model to print");
  const QModelIndex root = view.rootIndex();
  while (model->canFetchMore(root)) model->fetchMore(root);

  const QHeaderView& columns = *view.horizontalHeader();
  // The max keeps the divisor at least 1. For example, an 85-pixel section with a 7-pixel "0"
  // gives 85 / 7 = 12, plus one, so 13 characters.
  const int unit = std::max(1, QFontMetrics(view.font()).horizontalAdvance(u'0'));
  std::vector<ReportColumn> shown;
  for (int section : ShownSections(columns))
    shown.push_back({section, QString(), columns.sectionSize(section) / unit + 1, -1});
  ModelReport report(*model, std::move(shown), root);

  const QHeaderView& rows = *view.verticalHeader();
  // A row list is set only when the vertical header has moved or hidden rows; otherwise it is left
  // unset.
  if (rows.sectionsMoved() || rows.sectionsHidden()) report.setRows(ShownSections(rows));
  // The view writes numbers in its locale without group separators.
  QLocale locale = view.locale();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // The view is captured by reference, so it must outlive every print of the report, while the
  // locale is captured by value.
  report.setDisplayText([&view, locale](const QModelIndex& index) {
    const auto* delegate = qobject_cast<QStyledItemDelegate*>(view.itemDelegateForIndex(index));
    const QVariant value = index.data();
    // Without a QStyledItemDelegate the value's own toString is printed.
    return delegate ? delegate->displayText(value, locale) : value.toString();
  });
  return report;
}

bool printReport(const ModelReport& report, TQorPrintSet& settings, TQorPrinter& printer) {
  TQorProgressWindow progress(report.lineCount(), printer);
  return report.printDocuments(printer, settings);
}

bool previewReport(const ModelReport& report, TQorPrintSet& settings, TQorPrinter& printer) {
  return QorPreview(settings, [&] {
    if (!printer.BeginDoc(&settings)) throw EPrinterError(printer.LastError());
    try {
      report.print(printer);
      printer.EndDoc();
    } catch (...) {
      // The open document is abandoned before rethrowing, so QorPreview sees the failure with
      // nothing left open.
      if (printer.Printing()) printer.Abort();
      throw;
    }
  });
}

}  // namespace qor
