#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/QorProgress.h"
#include "print/QorPrint.h"

namespace qor {

// The program's engine as a subclass that records its document calls and forwards them.
class TRecordingPrinter : public TQorPrinter {
 public:
  std::vector<std::string> calls;
  bool BeginDoc(TQorPrintSet* settings) override {
    calls.push_back("BeginDoc");
    return TQorPrinter::BeginDoc(settings);
  }
  void EndDoc() override {
    calls.push_back("EndDoc");
    TQorPrinter::EndDoc();
  }
  void Abort() override {
    calls.push_back("Abort");
    TQorPrinter::Abort();
  }
};

// Installs a TRecordingPrinter as the program's engine for the test's time.
class ScopedRecordingPrinter {
 public:
  ScopedRecordingPrinter()
      : printer_(new TRecordingPrinter),
        previous_(SetQorPrinter(std::unique_ptr<TQorPrinter>(printer_))) {}
  ~ScopedRecordingPrinter() { SetQorPrinter(std::move(previous_)); }
  TRecordingPrinter* operator->() { return printer_; }

 private:
  TRecordingPrinter* printer_;
  std::unique_ptr<TQorPrinter> previous_;
};

// The progress window shows as soon as the document has begun: a report over this machine's
// table files is done in well under the usual half second.
class ScopedShowAtOnce {
 public:
  ScopedShowAtOnce() : previous_(TQorProgressWindow::ShowAfter) {
    TQorProgressWindow::ShowAfter = std::chrono::milliseconds(0);
  }
  ~ScopedShowAtOnce() { TQorProgressWindow::ShowAfter = previous_; }

 private:
  std::chrono::milliseconds previous_;
};

// The progress window as the user sees it: the visible window titled "Printing".
inline QWidget* VisibleProgressWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->windowTitle() == "Printing") return widget;
  return nullptr;
}

// Its button of that caption.
inline QPushButton* ButtonOf(QWidget* window, const QString& caption) {
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text() == caption) return button;
  return nullptr;
}

// Counts how often the progress window comes up while it lives.
class TProgressShows : public QObject {
 public:
  int shown = 0;
  TProgressShows() { qApp->installEventFilter(this); }
  ~TProgressShows() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->objectName() == "QorProgress") ++shown;
    return false;
  }
};

// Watches for the progress window while the test's report runs (the timer fires only while
// something processes events) and, once it shows, hands it to `act` at each tick until `act`
// answers true.
class TProgressWatch {
 public:
  explicit TProgressWatch(std::function<bool(QWidget*)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (done_) return;
      if (QWidget* window = VisibleProgressWindow()) {
        ++ticksShown_;
        done_ = act_(window);
      }
    });
    timer_.start(5);
  }
  bool Done() const { return done_; }
  int TicksShown() const { return ticksShown_; }

 private:
  std::function<bool(QWidget*)> act_;
  QTimer timer_;
  bool done_ = false;
  int ticksShown_ = 0;
};

}  // namespace qor
