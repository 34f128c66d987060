// "Print Grid" over a long table: the progress window, its Cancel, and what a cancelled report
// leaves behind.
#include <QPaintEvent>
#include <filesystem>

#include "app/ProgressFixture.h"
#include "app/ReportFixture.h"
#include "support/SpoolerDouble.h"

using namespace qor;

namespace {

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A user starts a report of 200,000 records to a file and presses Cancel as soon as the progress
// window is up: the document is abandoned (no file), the grid is back on its record, and the
// main window went on repainting while its controls stayed disabled and its input blocked.
TEST_F(ReportTest, CancelInTheProgressWindowAbandonsALongReport) {
  TForm1& f = Open(200000);
  for (int i = 0; i < 5; ++i) f.Table1->Next();  // the grid stands on Id 6
  const std::string file = dir.File("report.txt");
  ScopedRecordingPrinter printer;
  ScopedShowAtOnce showAtOnce;
  TPaintCounter painted;
  f.installEventFilter(&painted);

  int paintsWhenShown = -1, paintsAtCancel = -1;
  bool controlsDisabled = false, mainWindowBlocked = false;
  std::chrono::steady_clock::time_point started;
  std::chrono::milliseconds cancelledAfter{};
  TProgressWatch watch([&](QWidget* window) {
    if (paintsWhenShown < 0) {
      // Something uncovers the main window: it asks to be painted.
      paintsWhenShown = painted.paints;
      controlsDisabled = f.Table1->ControlsDisabled();
      mainWindowBlocked = QApplication::activeModalWidget() == window;
      f.update();
      return false;
    }
    paintsAtCancel = painted.paints;
    QPushButton* cancel = ButtonOf(window, "Cancel");
    if (!cancel) return false;
    QTest::mouseClick(cancel, Qt::LeftButton);
    cancelledAfter = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    return true;
  });
  PrintGrid([&](TDialPrint& d) {
    d.EditFilename->setText(QString::fromStdString(file));
    started = std::chrono::steady_clock::now();
  });
  f.removeEventFilter(&painted);

  ASSERT_TRUE(watch.Done());
  EXPECT_LT(cancelledAfter.count(), 1000);
  EXPECT_EQ(printer->calls, (std::vector<std::string>{"BeginDoc", "Abort"}));
  EXPECT_TRUE(printer->Cancelled());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(f.Table1Id->AsInteger(), 6);
  EXPECT_FALSE(f.Table1->ControlsDisabled());
  EXPECT_TRUE(controlsDisabled);
  EXPECT_TRUE(mainWindowBlocked);
  EXPECT_GT(paintsAtCancel, paintsWhenShown);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(VisibleProgressWindow(), nullptr);
  EXPECT_FALSE(printer->OnProgress);
}

// The window may stay up for the whole report: events processed meanwhile leave the report's
// records and their order alone.
TEST_F(ReportTest, AReportUnderTheProgressWindowPrintsEveryRecord) {
  constexpr int kRows = 20000;
  TForm1& f = Open(kRows);
  const std::string file = dir.File("report.txt");
  ScopedShowAtOnce showAtOnce;
  TProgressWatch watch([&](QWidget*) {
    f.update();
    return false;
  });
  PrintGrid([&](TDialPrint& d) {
    d.EditFilename->setText(QString::fromStdString(file));
    d.CheckBoxWOPages->setChecked(true);
  });
  EXPECT_GT(watch.TicksShown(), 0);
  const std::string text = ReadFileBytes(file);
  std::string expected = "Test\r\n" + std::string(kHeader) + "\r\n" + std::string(37, '-') + "\r\n";
  for (int i = 1; i <= kRows; ++i) expected += Row(i) + "\r\n";
  EXPECT_TRUE(text == expected) << "the report differs";
  EXPECT_TRUE(messages.empty());
}

// A failure in a long report is told once the progress window has gone.
TEST_F(ReportTest, AFailureInALongReportIsToldWithoutTheProgressWindow) {
  TForm1& f = Open(20000);
  ScopedSpoolerDouble spooler;
  spooler->failWriteAt = 5000;
  ScopedShowAtOnce showAtOnce;
  TProgressShows shows;
  std::vector<bool> windowUp;
  const TMessageHandler fixtures = SetShowMessageHandler(
      [&](const std::string&) { windowUp.push_back(VisibleProgressWindow() != nullptr); });
  PrintGrid([](TDialPrint& d) {
    d.EditFilename->setText("");
    d.RadioGroupMode->SetItemIndex(0);
  });
  SetShowMessageHandler(fixtures);
  EXPECT_EQ(shows.shown, 1);
  EXPECT_EQ(windowUp, std::vector<bool>{false});
  EXPECT_FALSE(f.Table1->ControlsDisabled());
}

// A report of a thousand records is over long before half a second: no window comes up.
TEST_F(ReportTest, AShortReportShowsNoProgressWindow) {
  Open(1000);
  TProgressShows shows;
  const std::string file = dir.File("report.txt");
  PrintGrid([&](TDialPrint& d) { d.EditFilename->setText(QString::fromStdString(file)); });
  EXPECT_EQ(shows.shown, 0);
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
