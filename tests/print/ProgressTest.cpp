// The engine's progress reports, and a document the progress callback stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/CodePage.h"
#include "print/EngineProbe.h"
#include "support/PrinterDouble.h"
#include "support/SpoolerDouble.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

using Report = std::pair<int64_t, int64_t>;  // pages, lines

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() : previousPages(SetSystemCodePages({1252, 850})) {
    settings.FileName = dir.File("out.txt");
    // 60 mm high: in file mode the first page holds the two title lines and one line, later
    // pages three lines.
    settings.PageHeight = 60;
    settings.Title = "Title\r\nover two lines";
  }
  ~ProgressTest() override { SetSystemCodePages(previousPages); }
  int Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

  TCodePages previousPages;
  ScopedPrinterDouble printer;
  ScopedSpoolerDouble spooler;
  TempDir dir;
  TQorPrintSet settings;
  TEngineProbe engine;
};

// Each line reports after it is out, each change of page as it happens; the title is the
// engine's and is not counted. EndDoc reports once more, marked as the end, before it ends
// anything.
TEST_F(ProgressTest, ReportsEachLineAndPageOfTheCallersText) {
  settings.Mode = qmFile;
  std::vector<Report> reports;
  std::vector<bool> ending;
  engine.OnProgress = [&](const TQorProgress& p) {
    reports.emplace_back(p.Pages, p.Lines);
    ending.push_back(p.Ending);
  };
  ASSERT_TRUE(engine.BeginDoc(&settings));
  EXPECT_TRUE(reports.empty());
  engine.Print("a\r\nb");
  engine.Print("c");
  engine.Print("d\fe");
  engine.EndDoc();
  const std::vector<Report> expected = {{1, 1}, {2, 1}, {2, 2}, {2, 3},
                                        {2, 4}, {3, 4}, {3, 5}, {3, 5}};
  EXPECT_EQ(reports, expected);
  EXPECT_EQ(ending, (std::vector<bool>{false, false, false, false, false, false, false, true}));

  // The next document counts from the start again.
  reports.clear();
  ending.clear();
  ASSERT_TRUE(engine.BeginDoc(&settings));
  engine.Print("x");
  engine.EndDoc();
  EXPECT_EQ(reports, (std::vector<Report>{{1, 1}, {1, 1}}));
  EXPECT_EQ(ending, (std::vector<bool>{false, true}));
}

// Stopped by its callback, a document stays open and in order until the caller abandons it;
// Abort then leaves no file, no job and no printed sheet. An Abort after a failure keeps to what
// it always did.
TEST_F(ProgressTest, ACancelledDocumentLeavesNothingBehind) {
  for (const uint8_t mode : {qmText, qmGraphics, qmFile}) {
    SCOPED_TRACE(static_cast<int>(mode));
    settings.Mode = mode;
    for (const bool cancel : {true, false}) {
      spooler->calls.clear();
      printer->calls.clear();
      engine.OnProgress = [cancel](const TQorProgress& p) {
        if (cancel && p.Lines == 3) throw EPrintCancelled();
      };
      ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
      engine.Print("1");
      engine.Print("2");
      if (cancel) {
        EXPECT_THROW(engine.Print("3"), EPrintCancelled);
        EXPECT_TRUE(engine.Printing());
        EXPECT_TRUE(engine.Cancelled());
        EXPECT_EQ(engine.Progress().Lines, 3);
      }
      engine.Abort();
      EXPECT_FALSE(engine.Printing());
      switch (mode) {
        case qmText:
          EXPECT_EQ(Count(spooler->calls, "Cancel"), cancel ? 1 : 0);
          EXPECT_EQ(Count(spooler->calls, "End"), cancel ? 0 : 1);
          EXPECT_EQ(spooler->openHandles, 0);
          break;
        case qmGraphics:
          EXPECT_EQ(printer->calls.back().call, "Abort");
          break;
        case qmFile:
          EXPECT_EQ(std::filesystem::exists(settings.FileName), !cancel);
          break;
      }
    }
  }
}

// A job the spooler could not cancel may still print: Abort, the clean-up, raises nothing but
// says so in LastError, not a quiet success.
TEST_F(ProgressTest, AJobThatCannotBeCancelledIsReported) {
  struct TStubbornSpooler : TSpoolerDouble {
    bool Cancel() override {
      TSpoolerDouble::Cancel();
      return false;
    }
  };
  TSpoolerDouble* stubborn = new TStubbornSpooler;
  std::unique_ptr<TSpooler> previous = SetSpooler(std::unique_ptr<TSpooler>(stubborn));
  settings.Mode = qmText;
  engine.OnProgress = [](const TQorProgress&) { throw EPrintCancelled(); };
  ASSERT_TRUE(engine.BeginDoc(&settings));
  EXPECT_THROW(engine.Print("1"), EPrintCancelled);
  EXPECT_NO_THROW(engine.Abort());
  EXPECT_EQ(engine.LastError(), "Error closing document");
  EXPECT_FALSE(engine.Printing());
  EXPECT_EQ(stubborn->openHandles, 0);
  SetSpooler(std::move(previous));
}

}  // namespace
