// What a table view shows, printed: its columns as moved, hidden and sized there, its rows, its
// delegate's texts; a long report under the progress window, and the preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <filesystem>

#include "dialogs/PreviewPages.h"
#include "dialogs/PreviewWindow.h"
#include "dialogs/QorProgress.h"
#include "dialogs/TableViewReport.h"
#include "platform/system/CodePage.h"
#include "print/ModelReportFixture.h"
#include "support/PrinterDouble.h"
#include "support/ShownPreview.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

class TableViewReportTest : public ::testing::Test {
 protected:
  TableViewReportTest() : previousPages(SetSystemCodePages({1252, 850})) {
    FillPeople(model);
    view.setModel(&model);
    settings.Mode = qmFile;
    settings.WithoutPages = true;
    settings.FileName = dir.File("people.txt");
  }
  ~TableViewReportTest() override { SetSystemCodePages(previousPages); }

  // Makes the view show the column that many characters wide, as the grid report counts them.
  void ShowChars(int column, int chars) {
    const int unit = QFontMetrics(view.font()).horizontalAdvance(u'0');
    view.setColumnWidth(column, (chars - 1) * unit + unit / 2);
  }

  TCodePages previousPages;
  ScopedPrinterDouble printer;
  TempDir dir;
  QStandardItemModel model;
  QTableView view;
  TQorPrintSet settings;
  TQorPrinter engine;
};

// Column 3 (Note) is moved to the front, so the report follows the visual order Note, Id, Name.
// Column 2 is hidden and left out, and so is row 1. The separator is 8+1+6+1+12 = 28 dashes.
TEST_F(TableViewReportTest, TheReportShowsTheColumnsAndRowsAsTheViewShowsThem) {
  ShowChars(0, 6);
  ShowChars(1, 12);
  ShowChars(3, 8);
  view.horizontalHeader()->moveSection(3, 0);  // Note first
  view.setColumnHidden(2, true);               // no City
  view.setRowHidden(1, true);                  // no 22
  view.setLocale(
      QLocale(QLocale::German));  // its delegate writes numbers the German way, ungrouped
  // Row 2 becomes the second printed row because row 1 is hidden. Its Id is a double, so the
  // German-locale delegate writes it as "1234,5" with no grouping.
  model.item(2, 0)->setData(1234.5, Qt::DisplayRole);

  const qor::ModelReport report = qor::tableViewReport(view);
  EXPECT_EQ(report.headerLine(), "  Note  |  Id  |    Name    ");
  ASSERT_EQ(report.rowCount(), 2);
  // In the expected file bytes, ë is written as a single code-page byte and Ł becomes '?'. The
  // header and rows are padded to the widths set by ShowChars.
  EXPECT_EQ(report.rowLine(0), u"        |     1|Zo\u00eb \u0141ukasz  "_qs);
  EXPECT_EQ(report.rowLine(1), "line  br|1234,5|Ann         ");

  // With the fixture's file mode, the report is written to people.txt. A false result brings the
  // engine's last error into the failure message.
  ASSERT_TRUE(qor::printReport(report, settings, engine)) << engine.LastError();
  // The file begins with an empty line. Every line ends in CRLF, and the dash line sits between
  // the header and the rows.
  EXPECT_EQ(ReadFileBytes(settings.FileName), "\r\n  Note  |  Id  |    Name    \r\n" +
                                                  std::string(28, '-') +
                                                  "\r\n        |     1|Zo\xeb ?ukasz  \r\n"
                                                  "line  br|1234,5|Ann         \r\n");
}

// Cancel in the progress window of a report of 100,000 rows: nothing is left of the file.
TEST_F(TableViewReportTest, CancelInTheProgressWindowLeavesNothing) {
  // The model is large enough that printing is still running when the 5 ms timer fires.
  QStandardItemModel rows(100000, 2);
  for (int row = 0; row < rows.rowCount(); ++row) {
    rows.setItem(row, 0, new QStandardItem(QString::number(row + 1)));
    rows.setItem(row, 1, new QStandardItem(QStringLiteral("Person %1").arg(row + 1)));
  }
  view.setModel(&rows);
  const qor::ModelReport report = qor::tableViewReport(view);
  // ShowAfter is saved here and restored after the call. Zero makes the progress window appear at
  // once, so the timer can find it.
  const std::chrono::milliseconds previousShowAfter = TQorProgressWindow::ShowAfter;
  TQorProgressWindow::ShowAfter = std::chrono::milliseconds(0);

  QString told;
  QTimer cancel;
  // Each tick looks for a visible window titled "Printing". It keeps the last label text
  // containing " of " and clicks that window's Cancel button.
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || window->windowTitle() != "Printing") continue;
      for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text().contains(" of ")) told = label->text();
      for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == "Cancel") button->click();
    }
  });
  // The timer only fires if printReport lets the event loop run while it prints.
  cancel.start(5);
  EXPECT_THROW(qor::printReport(report, settings, engine), EPrintCancelled);
  TQorProgressWindow::ShowAfter = previousShowAfter;

  // The total of 100,002 lines is formatted with the default locale's group separators, as the
  // progress label shows it.
  EXPECT_TRUE(told.endsWith(" of " + QLocale().toString(100002) + " lines")) << told.toStdString();
  // After the cancel, the engine is no longer printing. It stopped before the last line, and the
  // partly written file was removed.
  EXPECT_FALSE(engine.Printing());
  EXPECT_LT(engine.Progress().Lines, 100002);
  EXPECT_FALSE(std::filesystem::exists(settings.FileName));
}

TEST_F(TableViewReportTest, ThePreviewShowsTheReportAndPrintsNothing) {
  // No column is moved or hidden here, so the preview shows model order with widths 4, 12, 6 and
  // 10. The dash line is 4+1+12+1+6+1+10 = 35 long.
  ShowChars(0, 4);
  ShowChars(1, 12);
  ShowChars(2, 6);
  ShowChars(3, 10);
  QStringList shown;
  // The callback runs while the preview is open. It keeps the lines of page 0, then closes the
  // window so previewReport can return.
  WhenPreviewShown([&](TPreviewWindow& preview) {
    shown = preview.Pages().PageLines(0);
    preview.CloseButton->click();
  });
  // The false result, together with the missing file, shows that a preview alone prints nothing.
  EXPECT_FALSE(qor::previewReport(qor::tableViewReport(view), settings, engine));
  // Texts longer than their column are cut, as in "a very lon". In the expected lines ë is kept,
  // while the other characters shown as '?' are kept as '?'.
  EXPECT_EQ(shown, QStringList({"", " Id |    Name    | City |   Note   ", QString(35, u'-'),
                                u"   1|Zo\u00eb ?ukasz  |????  |          "_qs,
                                "  22|?mega ??    |      |a very lon",
                                " 333|Ann         | Oslo |line  brea"}));
  EXPECT_FALSE(std::filesystem::exists(settings.FileName));
}

}  // namespace
