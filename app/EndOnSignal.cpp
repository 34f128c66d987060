#include "app/EndOnSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>

#include "platform/forms/Application.h"

using namespace qor;

namespace {

// The handler only writes the signal's number into a pipe; the message loop reads it there.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t endingSignal = 0;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

// One window a tick, the innermost first, so that each closes into the state its caller expects:
// a window that waits in a loop of its own returns from it, one that is pumped by a long report
// is seen closed at the report's next line. With none left, the main window closes and the
// message loop ends.
void CloseNextWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
    return;
  }
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window != Application().MainForm()) window->close();
  if (TForm* main = Application().MainForm()) main->close();
  QCoreApplication::quit();
}

void BeginEnding(int number) {
  if (endingSignal != 0) return;
  endingSignal = number;
  // Whoever asks again does not want to wait for the windows.
  for (int each : kSignals) std::signal(each, SIG_DFL);
  auto* ticks = new QTimer(QCoreApplication::instance());
  QObject::connect(ticks, &QTimer::timeout, ticks, [] { CallHandler(CloseNextWindow); });
  ticks->start(20);
  CloseNextWindow();
}

}  // namespace

void EndProgramOnSignals() {
  if (signalPipe[0] >= 0) return;
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier =
      new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    unsigned char byte = 0;
    while (::read(signalPipe[0], &byte, 1) == 1) CallHandler([byte] { BeginEnding(byte); });
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kSignals) sigaction(number, &action, nullptr);
}

int EndingSignal() {
  return endingSignal;
}
