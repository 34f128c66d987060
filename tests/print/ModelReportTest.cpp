// Item models printed as the grid report: cells fitted by characters, the lines of a report,
// and a report into a file through the engine.
#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QStandardItemModel>

#include "platform/system/CodePage.h"
#include "print/CellText.h"
#include "print/ModelReport.h"
#include "print/ModelReportFixture.h"
#include "support/PrinterDouble.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

using qor::TextEncoding;

TEST(CellTextTest, CellsAreFittedByCharactersNeverCutInsideOne) {
  const struct {
    const char16_t* text;
    int width;
    int alignment;
    const char16_t* fitted;
    int columns;  // of the text
  } cases[] = {
      {u"Zo\u00eb", 5, taRight, u"  Zo\u00eb", 3},
      {u"Zoe\u0308", 5, taLeft, u"Zo\u00eb  ", 3},          // composed first
      {u"abc", 6, taCenter, u" abc  ", 3},                  // the odd space at the right
      {u"abcdef", 4, taRight, u"abcd", 6},                  // cut at the right
      {u"\u6771\u4eac", 5, taCenter, u"\u6771\u4eac ", 4},  // wide: two columns each
      {u"\u6771\u4eac", 3, taRight, u"\u6771 ", 4},         // never half a wide character
      {u"a\U0001F44D\U0001F3FD", 2, taLeft, u"a ", 3},      // an emoji with its skin tone
      {u"\U0001F468\u200D\U0001F469\u200D\U0001F467x", 3, taLeft,
       u"\U0001F468\u200D\U0001F469\u200D\U0001F467x", 3},  // a family is one character
      {u"a\u200Bb", 3, taLeft, u"a\u200Bb ", 2},            // a zero-width space takes none
      {u"x", 0, taLeft, u"", 1},
      {u"", 3, taRight, u"   ", 0},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(qor::fitCell(text, c.width, c.alignment), QString::fromUtf16(c.fitted));
    EXPECT_EQ(qor::cellColumns(text), c.columns);
  }
  EXPECT_EQ(qor::cellLine(u"a\r\nb\tc\fd\u2028e"_qs), u"a  b c d e"_qs);
}

class ModelReportTest : public ::testing::Test {
 protected:
  ModelReportTest() : previousPages(SetSystemCodePages({1252, 850})) { FillPeople(model); }
  ~ModelReportTest() override { SetSystemCodePages(previousPages); }

  // The people's columns 4, 12, 6 and 10 characters wide.
  qor::ModelReport GivenWidths() {
    return qor::ModelReport(model,
                            {{0, {}, 4, -1}, {1, {}, 12, -1}, {2, {}, 6, -1}, {3, {}, 10, -1}});
  }

  TCodePages previousPages;
  QStandardItemModel model;
};

TEST_F(ModelReportTest, LinesShowEveryCellInItsColumnAsTheCodePagePrintsIt) {
  const qor::ModelReport report = GivenWidths();
  EXPECT_EQ(report.headerLine(), " Id |    Name    | City |   Note   ");
  EXPECT_EQ(report.dashLine(), QString(35, u'-'));
  ASSERT_EQ(report.rowCount(), 3);
  const struct {
    TextEncoding encoding;
    qor::Columns rule;
    const char16_t* rows[3];
  } cases[] = {
      {TextEncoding::Utf8,
       qor::Columns::Display,
       {u"   1|Zo\u00eb \u0141ukasz  |\u041a\u0438\u0457\u0432  |          ",
        u"  22|\u03a9mega \u6771\u4eac  |      |a very lon",  //
        u" 333|Ann         | Oslo |line  brea"}},
      // Cells are made what 1252 holds before they are fitted: "?" takes one column.
      // Text mode of a UTF-8 document: each character prints as one byte.
      {TextEncoding::Utf8,
       qor::Columns::OneEach,
       {u"   1|Zo\u00eb \u0141ukasz  |\u041a\u0438\u0457\u0432  |          ",
        u"  22|\u03a9mega \u6771\u4eac    |      |a very lon",  //
        u" 333|Ann         | Oslo |line  brea"}},
      {TextEncoding::Ansi,
       qor::Columns::Display,
       {u"   1|Zo\u00eb ?ukasz  |????  |          ",  //
        u"  22|?mega ??    |      |a very lon",       //
        u" 333|Ann         | Oslo |line  brea"}},
  };
  for (const auto& c : cases)
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(report.rowLine(row, c.encoding, c.rule), QString::fromUtf16(c.rows[row])) << row;
}

TEST_F(ModelReportTest, MeasuredColumnsTakeTheirWidestTextAndChosenRowsAndTextsApply) {
  qor::ModelReport report(model, {{3, u"Remark"_qs, 0, taRight}, {0, {}, 0, -1}});
  report.setRows({2, 0});
  report.setDisplayText([](const QModelIndex& index) { return index.data().toString() + "!"; });
  ASSERT_EQ(report.columns().size(), 2u);
  EXPECT_EQ(report.columns()[0].width, 12);  // "line  break!": the rows printed only
  EXPECT_EQ(report.columns()[1].width, 4);   // "333!"
  EXPECT_EQ(report.headerLine(), "   Remark   | Id ");
  EXPECT_EQ(report.rowLine(0), "line  break!|333!");
  EXPECT_EQ(report.rowLine(1), "           !|  1!");
}

// A model that hands its rows out two at a time, as a database query's model does.
class LazyModel : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex&) const override { return 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
  }
  bool canFetchMore(const QModelIndex& parent) const override {
    return !parent.isValid() && rows_ < 5;
  }
  void fetchMore(const QModelIndex& parent) override {
    const int more = std::min(2, 5 - rows_);
    beginInsertRows(parent, rows_, rows_ + more - 1);
    rows_ += more;
    endInsertRows();
  }

 private:
  int rows_ = 2;
};

TEST_F(ModelReportTest, RowsNotFetchedYetAreReportedToo) {
  LazyModel lazy;
  qor::ModelReport report(lazy);
  EXPECT_EQ(report.rowCount(), 5);
  EXPECT_EQ(report.rowLine(4), "4");
}

TEST_F(ModelReportTest, FileModeWritesTheReportUntilThePagesAreDone) {
  ScopedPrinterDouble printer;
  TempDir dir;
  TQorPrintSet settings;
  settings.Mode = qmFile;
  settings.FileName = dir.File("people.txt");
  settings.Title = "People";
  settings.Copies = 3;       // a file is written once
  settings.PageHeight = 60;  // title and two lines on the first page, three on the others
  const qor::ModelReport report = GivenWidths();
  TQorPrinter engine;
  const std::string header = " Id |    Name    | City |   Note   \r\n";
  const std::string dashes = std::string(35, '-') + "\r\n";
  const std::string page2 = "\f" + std::string(39, ' ') + "- 2 -\r\n";
  const struct {
    const char* pages;
    std::string bytes;
  } cases[] = {
      {"", "\r\nPeople\r\n" + header + dashes + page2 +
               "   1|Zo\xeb ?ukasz  |????  |          \r\n"
               "  22|?mega ??    |      |a very lon\r\n"
               " 333|Ann         | Oslo |line  brea\r\n\f"},
      {"1", "\r\nPeople\r\n" + header + dashes + "\f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pages);
    settings.PrintRange = *c.pages ? 1 : 0;
    settings.Pages = c.pages;
    ASSERT_TRUE(report.printDocuments(engine, settings)) << engine.LastError();
    EXPECT_EQ(ReadFileBytes(settings.FileName), c.bytes);
  }
  // The first row went to page 2, which is not printed; no row was asked for after it.
  EXPECT_EQ(engine.Progress().Lines, 3);
}

}  // namespace
