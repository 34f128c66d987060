// "Print Grid": the report through the dialog and the engine.
#include <QAbstractButton>

#include "app/ReportFixture.h"
#include "dialogs/PreviewPages.h"
#include "support/ShownPreview.h"
#include "support/SpoolerDouble.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

// Each expectation equals the pixel width divided by the character width, rounded down, plus one:
// 64/6 and 60/6 both round down to 10 and give 11, and 0 gives 1.
TEST(ReportColumns, WidthInCharacters) {
  EXPECT_EQ(ColumnChars(64, 6), 11);
  EXPECT_EQ(ColumnChars(0, 6), 1);
  EXPECT_EQ(ColumnChars(60, 6), 11);
}

// File mode writes a blank line, the title, the header, 37 dashes and one line per record from the
// first record, then ends the page with a form feed. The grid is left where it stood, with its
// controls enabled again.
TEST_F(ReportTest, FileModeWritesHeaderDashesAndRecords) {
  TForm1& f = Open(3);
  f.Table1->Next();  // the grid stands on Id 2
  const std::string file = dir.File("report.txt");
  PrintGrid([&](TDialPrint& d) { d.EditFilename->setText(QString::fromStdString(file)); });
  EXPECT_EQ(ReadFileBytes(file), "\r\nTest\r\n" + std::string(kHeader) + "\r\n" +
                                     std::string(37, '-') + "\r\n" + Row(1) + "\r\n" + Row(2) +
                                     "\r\n" + Row(3) + "\r\n\f");
  EXPECT_EQ(f.Table1Id->AsInteger(), 2);  // back on its record
  EXPECT_FALSE(f.Table1->ControlsDisabled());
  EXPECT_TRUE(messages.empty());
}

// "Preview" in the dialog shows the report's pages, leaves the grid on its record and writes no
// file; "Print" there confirms the dialog, and the report is printed.
TEST_F(ReportTest, PreviewShowsTheReportAndItsPrintConfirmsTheDialog) {
  TForm1& f = Open(3);
  f.Table1->Next();  // the grid stands on Id 2
  const std::string file = dir.File("report.txt");
  QStringList shown;
  // Runs once the click below has opened the modal dialog. It fills in the file name, registers
  // the preview handler and presses Preview; the handler reads page 0 and checks that nothing is
  // written yet before printing from the preview.
  QTimer::singleShot(0, [&] {
    DialPrint().EditFilename->setText(QString::fromStdString(file));
    WhenPreviewShown([&](TPreviewWindow& w) {
      shown = w.Pages().PageLines(0);
      EXPECT_EQ(f.Table1Id->AsInteger(), 2);
      EXPECT_FALSE(f.Table1->ControlsDisabled());
      EXPECT_FALSE(FileExists(file));
      w.PrintButton->click();
    });
    DialPrint().PreviewBtn->click();
  });
  form->show();
  // The checks after this line rely on the whole run, dialog and preview included, being over when
  // the click returns.
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  const QStringList expected{"",
                             "Test",
                             kHeader,
                             QString(37, '-'),
                             QString::fromStdString(Row(1)),
                             QString::fromStdString(Row(2)),
                             QString::fromStdString(Row(3))};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(ReadFileBytes(file), "\r\nTest\r\n" + std::string(kHeader) + "\r\n" +
                                     std::string(37, '-') + "\r\n" + Row(1) + "\r\n" + Row(2) +
                                     "\r\n" + Row(3) + "\r\n\f");
  EXPECT_EQ(f.Table1Id->AsInteger(), 2);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ReportTest, MovedAndResizedColumnsPrintAsShown) {
  TForm1& f = Open(1);
  // unit is the width of '0' in the grid's font, so a section 3 units wide gives 4 characters,
  // following the ColumnChars rule tested above.
  const int unit = QFontMetrics(f.font()).horizontalAdvance('0');
  QHeaderView* header = f.DBGrid1->horizontalHeader();
  header->moveSection(1, 0);           // Name first
  header->resizeSection(0, 3 * unit);  // Id: 4 characters
  const std::string file = dir.File("moved.txt");
  PrintGrid([&](TDialPrint& d) {
    d.EditFilename->setText(QString::fromStdString(file));
    d.CheckBoxWOPages->setChecked(true);
    d.MemoTitle->setPlainText("");
  });
  // 36 dashes = 12 for Name + 4 for Id + 3 × 3 + 6 for Paspor + 5 separators; the empty title
  // leaves the first line blank.
  EXPECT_EQ(ReadFileBytes(file), "\r\n    Name    | Id |Pro|Con|Cou|Paspor\r\n" +
                                     std::string(36, '-') +
                                     "\r\nPerson 1    |   1|  1|  1|  1|P-1   \r\n");
}

// The report's own data events (and the navigator's) leave the user's arrangement alone.
TEST_F(ReportTest, TheUsersColumnsStayAcrossReportsAndDataEvents) {
  TForm1& f = Open(2);
  const int unit = QFontMetrics(f.font()).horizontalAdvance('0');
  QHeaderView* header = f.DBGrid1->horizontalHeader();
  header->resizeSection(1, 20 * unit);  // Name: 21 characters
  header->moveSection(5, 0);            // Pasport first
  std::vector<std::string> outputs;
  for (const char* name : {"first.txt", "second.txt"}) {
    const std::string file = dir.File(name);
    PrintGrid([&](TDialPrint& d) { d.EditFilename->setText(QString::fromStdString(file)); });
    outputs.push_back(ReadFileBytes(file));
  }
  // Two runs must give the same bytes. After Edit, Cancel and Refresh, Name keeps its width,
  // Pasport stays in visual position 0 and the grid's column 0 follows it.
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_NE(outputs[0].find("|Person 1             |"), std::string::npos) << outputs[0];
  f.Table1->Edit();
  f.Table1->Cancel();
  f.Table1->Refresh();
  EXPECT_EQ(header->sectionSize(1), 20 * unit);
  EXPECT_EQ(header->logicalIndex(0), 5);
  EXPECT_EQ(f.DBGrid1->Columns(0).Title, "Pasport");
}

TEST_F(ReportTest, EmptyTablePrintsHeaderAndDashesOnly) {
  Open(0);
  const std::string file = dir.File("empty.txt");
  PrintGrid([&](TDialPrint& d) {
    d.EditFilename->setText(QString::fromStdString(file));
    d.CheckBoxWOPages->setChecked(true);
  });
  // With CheckBoxWOPages checked there is no leading blank line and no closing form feed, unlike
  // the paged output above.
  EXPECT_EQ(ReadFileBytes(file),
            "Test\r\n" + std::string(kHeader) + "\r\n" + std::string(37, '-') + "\r\n");
}

TEST_F(ReportTest, AnEndedPageRangeStopsReadingRecords) {
  TForm1& f = Open(5000);
  const std::string file = dir.File("range.txt");
  const uint64_t before = f.Table1->RowsRead();
  PrintGrid([&](TDialPrint& d) {
    d.EditFilename->setText(QString::fromStdString(file));
    d.EditPages->setText("1");
  });
  // 5000 records but only page 1: fewer than 1000 rows read shows that reading stopped at the end
  // of the range, and one form feed shows that one page was written.
  EXPECT_LT(f.Table1->RowsRead() - before, 1000u);  // one page, not 5000 records
  const std::string printed = ReadFileBytes(file);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 1);
}

TEST_F(ReportTest, CancelPrintsNothing) {
  Open(2);
  QTimer::singleShot(0, [] { DialPrint().CancelBtn->click(); });
  form->show();
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  EXPECT_TRUE(messages.empty());
  // Cancel in the dialog gives no message and no file named Printer in the working folder.
  EXPECT_FALSE(FileExists("Printer"));
}

TEST_F(ReportTest, ZeroCopiesPrintNothingAndRestoreThePosition) {
  TForm1& f = Open(3);
  f.Table1->Last();
  ScopedSpoolerDouble spooler;
  PrintGrid([](TDialPrint& d) {
    d.EditFilename->setText("");
    d.RadioGroupMode->SetItemIndex(0);
    // Zero copies must open no spooler document at all and still bring the grid back to record 3.
    d.SpinEditCopies->SetText("0");  // typed and confirmed at once
  });
  EXPECT_TRUE(spooler->calls.empty());
  EXPECT_EQ(f.Table1Id->AsInteger(), 3);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ReportTest, AnErrorInTheSecondCopyShowsErrorOnceAndStops) {
  TForm1& f = Open(3);
  f.Table1->Next();
  ScopedSpoolerDouble spooler;
  // With 8 writes a copy, the second copy makes writes 9 to 16, so write 11 is its third.
  spooler->failWriteAt = 11;  // the header of the second copy (8 writes a copy)
  PrintGrid([](TDialPrint& d) {
    d.EditFilename->setText("");
    d.RadioGroupMode->SetItemIndex(0);
    d.SpinEditCopies->SetValue(3);
    d.CheckBoxWOPages->setChecked(true);
  });
  EXPECT_EQ(messages, std::vector<std::string>{"Error"});
  // Two Starts, for the first copy and the failing second, and no third; the grid is back on Id 2
  // and the engine is no longer printing.
  EXPECT_EQ(std::count(spooler->calls.begin(), spooler->calls.end(), "Start"), 2);
  EXPECT_EQ(f.Table1Id->AsInteger(), 2);
  EXPECT_FALSE(QorPrinter().Printing());
}

// EndDoc fails after it has closed the document: the user hears "Error", not that there was
// no document to abandon.
TEST_F(ReportTest, AFailingEndShowsErrorOnce) {
  Open(2);
  ScopedSpoolerDouble spooler;
  spooler->fail.insert("End");
  PrintGrid([](TDialPrint& d) {
    d.EditFilename->setText("");
    d.RadioGroupMode->SetItemIndex(0);
  });
  EXPECT_EQ(messages, std::vector<std::string>{"Error"});
}

// A document that cannot start is not skipped in silence.
TEST_F(ReportTest, ARefusedDocumentIsReportedOnce) {
  Open(2);
  ScopedSpoolerDouble spooler;
  // With three copies asked for, a refused Open must still give one message, not one for each
  // copy.
  spooler->fail.insert("Open");
  PrintGrid([](TDialPrint& d) {
    d.EditFilename->setText("");
    d.RadioGroupMode->SetItemIndex(0);
    d.SpinEditCopies->SetValue(3);
  });
  EXPECT_EQ(messages, std::vector<std::string>{"Error connecting to printer"});
}

TEST_F(ReportTest, AClosedDataSetGoesToTheErrorDisplay) {
  TForm1& f = Open(2);
  f.Table1->Close();
  std::vector<std::string> shown;
  // The exception from the closed dataset must reach OnException exactly once. Clearing the
  // handler afterwards gives later tests the default again.
  Application().OnException = [&](const std::exception& e) { shown.push_back(e.what()); };
  PrintGrid([&](TDialPrint& d) { d.EditFilename->setText(QString::fromStdString(dir.File("x"))); });
  Application().OnException = nullptr;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("closed dataset"), std::string::npos);
  EXPECT_FALSE(f.Table1->ControlsDisabled());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
