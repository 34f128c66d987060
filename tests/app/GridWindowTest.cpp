// The rows the grid shows, and its highlighted row, across a report however it ends and across
// the navigator's Refresh.
#include <QScrollBar>
#include <ostream>

#include "app/ProgressFixture.h"
#include "app/ReportFixture.h"
#include "platform/forms/DBNavigator.h"
#include "support/SpoolerDouble.h"

using namespace qor;

namespace {

// What the user sees of the grid's rows.
struct TShownRows {
  int top;          // the first row shown
  int left;         // the horizontal scrolling
  int highlighted;  // the selected row; -1 when not exactly one
  int64_t id;       // the dataset's current record
  bool operator==(const TShownRows&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TShownRows& s) {
  return out << "top row " << s.top << ", scrolled right " << s.left << ", highlighted row "
             << s.highlighted << ", Id " << s.id;
}

TShownRows Shown(TForm1& f) {
  QApplication::processEvents();
  const QModelIndexList selected = f.DBGrid1->selectionModel()->selectedRows();
  return {f.DBGrid1->rowAt(0), f.DBGrid1->horizontalScrollBar()->value(),
          selected.size() == 1 ? selected[0].row() : -1, f.Table1Id->AsInteger()};
}

// The user went down to row 120 (Id 121) with the navigator, which leaves it at the bottom of the
// rows shown, then scrolled up by one row and, past a widened Name column, a little to the right:
// the highlighted row is neither at the top nor in the middle, and only partly shown.
TShownRows StandInTheMiddleOfTheTable(TForm1& f) {
  f.DBGrid1->horizontalHeader()->resizeSection(1, 600);
  f.show();
  for (int i = 0; i < 120; ++i) f.DBNavigator1->Button(TDBNavigator::nbNext)->click();
  QScrollBar* vertical = f.DBGrid1->verticalScrollBar();
  vertical->setValue(vertical->value() - 1);
  f.DBGrid1->horizontalScrollBar()->setValue(1);  // by one column
  const TShownRows shown = Shown(f);
  EXPECT_GE(120 - shown.top, 4) << "too few rows shown to tell a scroll";
  EXPECT_LT(120 - shown.top, 20);
  EXPECT_EQ(shown.left, 1);
  EXPECT_EQ(shown.highlighted, 120);
  EXPECT_EQ(shown.id, 121);
  return shown;
}

enum class TEnding { ReportToAFile, ReportCancelled, ReportFailed, NavigatorRefresh };

class GridWindowTest : public ReportTest, public ::testing::WithParamInterface<TEnding> {
 protected:
  void ReportToAFile() {
    const std::string file = dir.File("report.txt");
    PrintGrid([&](TDialPrint& d) { d.EditFilename->setText(QString::fromStdString(file)); });
    EXPECT_NE(ReadFileBytes(file).find("|Person 300 "), std::string::npos);
  }
  void CancelInTheProgressWindow() {
    ScopedRecordingPrinter printer;
    ScopedShowAtOnce showAtOnce;
    TProgressWatch watch([](QWidget* window) {
      QPushButton* cancel = ButtonOf(window, "Cancel");
      if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
      return cancel != nullptr;
    });
    const std::string file = dir.File("report.txt");
    PrintGrid([&](TDialPrint& d) { d.EditFilename->setText(QString::fromStdString(file)); });
    EXPECT_TRUE(printer->Cancelled());
  }
  void FailInTextMode() {
    ScopedSpoolerDouble spooler;
    spooler->failWriteAt = 100;
    PrintGrid([](TDialPrint& d) {
      d.EditFilename->setText("");
      d.RadioGroupMode->SetItemIndex(0);
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Error"});
  }
};

TEST_P(GridWindowTest, TheGridShowsTheSameRowsAfterwards) {
  const bool cancelled = GetParam() == TEnding::ReportCancelled;
  TForm1& f = Open(cancelled ? 200000 : 300);  // a report long enough to be cancelled
  const TShownRows before = StandInTheMiddleOfTheTable(f);
  switch (GetParam()) {
    case TEnding::ReportToAFile:
      ReportToAFile();
      break;
    case TEnding::ReportCancelled:
      CancelInTheProgressWindow();
      break;
    case TEnding::ReportFailed:
      FailInTextMode();
      break;
    case TEnding::NavigatorRefresh:
      f.DBNavigator1->Button(TDBNavigator::nbRefresh)->click();
      break;
  }
  EXPECT_EQ(Shown(f), before);
  EXPECT_FALSE(f.Table1->ControlsDisabled());
}

std::string EndingName(const ::testing::TestParamInfo<TEnding>& info) {
  static const char* const names[] = {"ReportToAFile", "ReportCancelled", "ReportFailed",
                                      "NavigatorRefresh"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Endings, GridWindowTest,
                         ::testing::Values(TEnding::ReportToAFile, TEnding::ReportCancelled,
                                           TEnding::ReportFailed, TEnding::NavigatorRefresh),
                         EndingName);

}  // namespace
