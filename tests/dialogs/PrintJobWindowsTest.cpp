// The preview and the progress window of a qor::PrintJob, on the offscreen platform: the job's
// pages shown and nothing written, an early close, Cancel, and a program that stays live while a
// long job runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "dialogs/JobPreview.h"
#include "dialogs/QorProgress.h"
#include "platform/system/CodePage.h"
#include "support/ShownPreview.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

class PrintJobWindows : public ::testing::Test {
 protected:
  PrintJobWindows() : previousPages(SetSystemCodePages({1252, 850})) {}
  ~PrintJobWindows() override { SetSystemCodePages(previousPages); }

  TempDir dir;
  TCodePages previousPages;
  TQorPrintSet settings;
};

// Three pages in file mode (37 lines a page), two in graphics mode.
void Report(qor::PrintJob& job) {
  for (int i = 1; i <= 40; ++i) job.print(QStringLiteral("Line %1").arg(i));
  job.print("\fLast line");
}

TEST_F(PrintJobWindows, PreviewShowsOneCopyAndWritesNothing) {
  settings.Copies = 3;  // the preview shows one copy
  struct Case {
    const char* what;
    qor::Destination destination;
    bool print;
    const char* pages;
  } cases[] = {
      {"text file", qor::Destination::textFile(QString::fromStdString(dir.File("a.txt"))), true,
       "of 3"},
      {"PDF file", qor::Destination::pdfFile(QString::fromStdString(dir.File("a.pdf"))), false,
       "of 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString shown;
    WhenPreviewShown([&](TPreviewWindow& w) {
      shown = w.PageCount->text();
      (c.print ? w.PrintButton : w.CloseButton)->click();
    });
    EXPECT_EQ(qor::preview(settings, c.destination, "Staff", Report), c.print);
    EXPECT_EQ(shown.toStdString(), c.pages);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(PrintJobWindows, ClosingThePreviewStopsTheCallersCode) {
  int lines = 0;
  WhenPreviewShown([](TPreviewWindow& w) { w.CloseButton->click(); }, false);
  const bool print =
      qor::preview(settings, qor::Destination::textFile(QString::fromStdString(dir.File("a"))),
                   "Endless", [&](qor::PrintJob& job) {
                     for (;;) {
                       job.print("line");
                       ++lines;
                     }
                   });
  EXPECT_FALSE(print);
  EXPECT_GT(lines, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A long job on the GUI thread: the progress window keeps the program's event loop answering
// (a timer fires meanwhile), and its Cancel stops the job, leaving no file.
TEST_F(PrintJobWindows, ProgressWindowKeepsTheProgramLiveAndCancels) {
  const std::string path = dir.File("long.txt");
  qor::PrintJob job(settings, qor::Destination::textFile(QString::fromStdString(path)), "Long");
  const std::chrono::milliseconds showAfter = TQorProgressWindow::ShowAfter;
  TQorProgressWindow::ShowAfter = std::chrono::milliseconds(0);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(5);
  bool cancelled = false;
  {
    TQorProgressWindow progress(job);
    const auto start = std::chrono::steady_clock::now();
    try {
      while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        job.print("A line of a long report");
        if (ticks > 2 && progress.Window()) {
          for (QPushButton* button : progress.Window()->findChildren<QPushButton*>())
            if (button->text() == "Cancel") button->click();
        }
      }
    } catch (const qor::PrintException& error) {
      cancelled = error.code() == qor::PrintError::Cancelled;
    }
  }
  TQorProgressWindow::ShowAfter = showAfter;
  EXPECT_GT(ticks, 2);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(job.isActive());
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
