// The demo program as its user runs it, with a line on its standard output whenever what the
// keys reach changes: "windows=<the shown windows' titles> active=<the active window's title>
// focus=<the focused control's name>". A test drives it with real keys on an X display and reads
// these lines:   demo_keys_probe FOLDER
// FOLDER holds the People.DB the program shows; the report's progress window shows at once.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/Print.h"
#include "dialogs/QorProgress.h"
#include "platform/db/Session.h"
#include "platform/forms/Application.h"

using namespace qor;

namespace {

QString Title(const QWidget* window) {
  if (!window) return QStringLiteral("-");
  return window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
}

QString State() {
  QStringList shown;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isWindow() && !(w->windowType() == Qt::ToolTip)) shown << Title(w);
  std::sort(shown.begin(), shown.end());
  const QWidget* focus = QApplication::focusWidget();
  return QStringLiteral("windows=%1 active=%2 focus=%3")
      .arg(shown.join(u','), Title(QApplication::activeWindow()),
           focus ? (focus->objectName().isEmpty()
                        ? QString::fromLatin1(focus->metaObject()->className())
                        : focus->objectName())
                 : QStringLiteral("-"));
}

}  // namespace

int main(int argc, char** argv) {
  TQtApplication application(argc, argv);
  if (argc < 2) return 2;
  Session().ConfigMode = cmSession;
  Session().AddStandardAlias("QorExample", std::string(argv[1]) + "/", "PARADOX");
  Session().ConfigMode = cmAll;
  TQorProgressWindow::ShowAfter = std::chrono::milliseconds(0);  // also for a short report
  auto* watch = new QTimer(&application);
  QObject::connect(watch, &QTimer::timeout, [] {
    static QString last;
    const QString now = State();
    if (now == last) return;
    last = now;
    std::printf("%s\n", now.toUtf8().constData());
    std::fflush(stdout);
  });
  watch->start(20);
  return RunProgram();
}
