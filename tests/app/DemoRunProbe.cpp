// The demo program as it runs, closed by its user as soon as its window is up: the whole run
// from start-up through the message loop to the end of every unit. Built next to the demo, so
// that it finds the demo's table in its own folder.
#include <QTimer>

#include "app/Print.h"
#include "platform/forms/Application.h"

using namespace qor;

int main(int argc, char** argv) {
  TQtApplication application(argc, argv);
  QTimer::singleShot(0, [] {
    if (TForm* main = Application().MainForm()) main->close();
  });
  return RunProgram();
}
