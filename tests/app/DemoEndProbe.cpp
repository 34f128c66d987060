// The demo program as its user runs it, up to a point where it writes "ready" and waits for its
// test to end it from outside (a signal, or its display taken away):
//   demo_end_probe FOLDER preview|report text|graphics|file [FILE]
// FOLDER holds the People.DB the program shows; "preview" waits with the preview of the grid
// report on the screen, "report" with the report under way in its progress window (text mode on
// the CUPS queue qor-socket, file mode into FILE).
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/Print.h"
#include "app/fPrint.h"
#include "dialogs/DiPrint.h"
#include "dialogs/QorProgress.h"
#include "platform/db/Session.h"
#include "platform/forms/Application.h"
#include "platform/printer/Printer.h"
#include "support/ShownPreview.h"

using namespace qor;

namespace {

bool ProgressShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "QorProgress" && w->isVisible()) return true;
  return false;
}

void ChooseQueue(const std::string& name) {
  const std::vector<std::string> printers = Printer().Printers();
  for (std::size_t i = 0; i < printers.size(); ++i)
    if (printers[i] == name) Printer().SetPrinterIndex(static_cast<int>(i));
}

}  // namespace

int main(int argc, char** argv) {
  TQtApplication application(argc, argv);
  if (argc < 4) return 2;
  const bool preview = !std::strcmp(argv[2], "preview");
  const int mode = !std::strcmp(argv[3], "text") ? 0 : !std::strcmp(argv[3], "graphics") ? 1 : 2;
  const QString file = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
  Session().ConfigMode = cmSession;
  Session().AddStandardAlias("QorExample", std::string(argv[1]) + "/", "PARADOX");
  Session().ConfigMode = cmAll;
  TQorProgressWindow::ShowAfter = std::chrono::milliseconds(0);

  auto* watch = new QTimer(&application);
  QObject::connect(watch, &QTimer::timeout, [watch, preview] {
    if (preview ? ShownPreview() == nullptr : !ProgressShown()) return;
    watch->stop();
    std::printf("ready\n");
    std::fflush(stdout);
  });
  QTimer::singleShot(0, [=] {
    if (!Form1) return;
    QTimer::singleShot(0, [=] {  // runs while the dialog is up
      TDialPrint& dialog = DialPrint();
      dialog.RadioGroupMode->SetItemIndex(mode);
      dialog.EditFilename->setText(file);
      watch->start(5);
      (preview ? dialog.PreviewBtn : dialog.OKBtn)->click();
    });
    if (mode == 0) ChooseQueue("qor-socket");
    Form1->Button1->click();
  });
  return RunProgram();
}
