// The progress window around a document of the engine's: when it shows, what it shows, and the
// three ways of pressing Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "dialogs/QorProgress.h"
#include "support/SpoolerDouble.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

using Clock = std::chrono::steady_clock;

QPushButton* CancelButton(QWidget* window) {
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text() == "Cancel") return button;
  return nullptr;
}

TEST(ProgressWindow, ShowsAfterHalfASecondAndCancelStopsTheDocument) {
  const struct {
    const char* how;
    void (*press)(QWidget* window);
  } presses[] = {
      {"mouse", [](QWidget* w) { QTest::mouseClick(CancelButton(w), Qt::LeftButton); }},
      {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
      {"Enter on the button", [](QWidget* w) { QTest::keyClick(CancelButton(w), Qt::Key_Return); }},
  };
  TempDir dir;
  TQorPrintSet settings;
  settings.Mode = qmFile;
  settings.FileName = dir.File("out.txt");
  TQorPrinter engine;
  int previousCalls = 0;
  engine.OnProgress = [&](const TQorProgress&) { ++previousCalls; };

  for (const auto& press : presses) {
    SCOPED_TRACE(press.how);
    previousCalls = 0;
    {
      TQorProgressWindow progress(1000000000, engine);  // more than half a second prints
      const Clock::time_point start = Clock::now();
      ASSERT_TRUE(engine.BeginDoc(&settings));
      long lines = 0;
      while (!progress.Window() && Clock::now() - start < std::chrono::seconds(5))
        engine.Print("line " + std::to_string(++lines));
      QDialog* window = progress.Window();
      ASSERT_NE(window, nullptr);
      EXPECT_GE(Clock::now() - start, TQorProgressWindow::ShowAfter);
      // The caller's own callback still hears of every line and page.
      EXPECT_EQ(previousCalls, lines + engine.Progress().Pages - 1);
      EXPECT_TRUE(window->isVisible());
      EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
      EXPECT_EQ(window->windowTitle(), "Printing");
      const QString of = QLocale().toString(qlonglong{1000000000}) + " lines";
      bool linesShown = false;
      for (QLabel* label : window->findChildren<QLabel*>())
        linesShown = linesShown || label->text().endsWith(" of " + of);
      EXPECT_TRUE(linesShown);

      press.press(window);
      EXPECT_TRUE(progress.Cancelled());
      EXPECT_TRUE(window->isVisible());  // until the document has ended
      EXPECT_THROW(engine.Print("one more"), EPrintCancelled);
      engine.Abort();
      EXPECT_FALSE(std::filesystem::exists(settings.FileName));
    }
    // Gone with the helper, and the caller's callback is back.
    for (QWidget* widget : QApplication::topLevelWidgets())
      EXPECT_NE(widget->windowTitle(), "Printing");
    ASSERT_TRUE(engine.OnProgress);
    previousCalls = 0;
    engine.OnProgress(TQorProgress{});
    EXPECT_EQ(previousCalls, 1);
  }
}

// Closed for a message about a failure, the window stays away for the rest of the document.
TEST(ProgressWindow, StaysClosedOnceClosed) {
  TempDir dir;
  TQorPrintSet settings;
  settings.Mode = qmFile;
  settings.FileName = dir.File("out.txt");
  settings.WithoutPages = true;
  TQorPrinter engine;
  TQorProgressWindow progress(0, engine);
  ASSERT_TRUE(engine.BeginDoc(&settings));
  const Clock::time_point start = Clock::now();
  while (!progress.Window() && Clock::now() - start < std::chrono::seconds(5)) engine.Print("x");
  ASSERT_NE(progress.Window(), nullptr);
  progress.Close();
  EXPECT_EQ(progress.Window(), nullptr);
  for (int i = 0; i < 1000; ++i) engine.Print("x");
  EXPECT_EQ(progress.Window(), nullptr);
  engine.EndDoc();
}

// A total that falls short of the lines printed is not shown as "1,200 of 10 lines": past it, the
// window counts the lines alone.
TEST(ProgressWindow, LinesBeyondTheTotalAreCountedAlone) {
  TempDir dir;
  TQorPrintSet settings;
  settings.Mode = qmFile;
  settings.FileName = dir.File("out.txt");
  TQorPrinter engine;
  const std::chrono::milliseconds showAfter = TQorProgressWindow::ShowAfter;
  TQorProgressWindow::ShowAfter = std::chrono::milliseconds(0);
  TQorProgressWindow progress(10, engine);
  ASSERT_TRUE(engine.BeginDoc(&settings));
  for (int i = 0; i < 1000 && !progress.Window(); ++i) engine.Print("x");
  TQorProgressWindow::ShowAfter = showAfter;
  ASSERT_NE(progress.Window(), nullptr);
  ASSERT_GT(engine.Progress().Lines, 10);
  const QString lines = QLocale().toString(qlonglong{engine.Progress().Lines}) + " lines";
  bool countedAlone = false;
  for (QLabel* label : progress.Window()->findChildren<QLabel*>()) {
    EXPECT_FALSE(label->text().contains(" of ")) << label->text().toStdString();
    countedAlone = countedAlone || label->text() == lines;
  }
  EXPECT_TRUE(countedAlone);
  engine.EndDoc();
}

// The progress window shown at once around a document of the engine's.
class ProgressAtTheEnd : public ::testing::Test {
 protected:
  ProgressAtTheEnd() : showAfter(TQorProgressWindow::ShowAfter) {
    TQorProgressWindow::ShowAfter = std::chrono::milliseconds(0);
  }
  ~ProgressAtTheEnd() override { TQorProgressWindow::ShowAfter = showAfter; }
  // Prints until the window is up.
  QDialog* PrintUntilShown(TQorProgressWindow& progress) {
    for (int i = 0; i < 100000 && !progress.Window(); ++i) engine.Print("x");
    return progress.Window();
  }

  std::chrono::milliseconds showAfter;
  TempDir dir;
  TQorPrinter engine;
};

// A Cancel given as the last lines went out (a click still among the window's events when the
// caller calls EndDoc) is honoured: EndDoc raises EPrintCancelled with the document open, and
// Abort keeps nothing of it.
TEST_F(ProgressAtTheEnd, CancelAsTheLastLinesGoOutIsHonoured) {
  TQorPrintSet settings;
  settings.Mode = qmFile;
  settings.FileName = dir.File("out.txt");
  TQorProgressWindow progress(0, engine);
  ASSERT_TRUE(engine.BeginDoc(&settings));
  QDialog* window = PrintUntilShown(progress);
  ASSERT_NE(window, nullptr);
  QPushButton* cancel = CancelButton(window);
  const QPoint middle = cancel->rect().center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(cancel, new QMouseEvent(type, middle, cancel->mapToGlobal(middle),
                                                        Qt::LeftButton, Qt::LeftButton, {}));
  EXPECT_THROW(engine.EndDoc(), EPrintCancelled);
  ASSERT_TRUE(engine.Printing());
  engine.Abort();
  EXPECT_FALSE(std::filesystem::exists(settings.FileName));
}

// A spooler that takes its time over the end of the job, as a server does for a printer that is
// off while the job is still being sent.
class TSlowEndSpooler : public TSpoolerDouble {
 public:
  std::atomic<bool> ending{false};
  bool End() override {
    ending = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ending = false;
    return TSpoolerDouble::End();
  }
};

// Once the document is being handed over, Cancel can no longer be honoured: it is disabled, the
// window says why, Escape does nothing, and the window goes on repainting until the job is
// handed over; the job is then printed whole, never cancelled.
TEST_F(ProgressAtTheEnd, WhileHandedOverCancelIsRefusedInSight) {
  auto* spooler = new TSlowEndSpooler;
  std::unique_ptr<TSpooler> previous = SetSpooler(std::unique_ptr<TSpooler>(spooler));
  TQorPrintSet settings;
  settings.Mode = qmText;
  TQorProgressWindow progress(0, engine);
  ASSERT_TRUE(engine.BeginDoc(&settings));
  QDialog* window = PrintUntilShown(progress);
  ASSERT_NE(window, nullptr);
  int ticks = 0, paints = 0;
  bool cancelEnabled = false, reasonShown = true;
  struct PaintCounter : QObject {
    int* paints;
    explicit PaintCounter(int* p) : paints(p) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++*paints;
      return false;
    }
  } counter(&paints);
  window->installEventFilter(&counter);
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (!spooler->ending) return;
    ++ticks;
    cancelEnabled = cancelEnabled || CancelButton(window)->isEnabled();
    auto* reason = window->findChild<QLabel*>("HandingOver");
    reasonShown = reasonShown && reason && reason->isVisible();
    QTest::keyClick(window, Qt::Key_Escape);
    window->update();
  });
  tick.start(20);
  engine.EndDoc();
  tick.stop();
  window->removeEventFilter(&counter);
  EXPECT_GE(ticks, 10);   // events went on flowing for the 0.8 s
  EXPECT_GE(paints, 10);  // and the window repainted
  EXPECT_FALSE(cancelEnabled);
  EXPECT_TRUE(reasonShown);
  EXPECT_FALSE(progress.Cancelled());
  EXPECT_EQ(spooler->calls.back(), "Close");
  EXPECT_EQ(std::count(spooler->calls.begin(), spooler->calls.end(), "Cancel"), 0);
  SetSpooler(std::move(previous));
}

}  // namespace
