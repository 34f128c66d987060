// The grid report's preview over People.DB, as a user starts it: "Print Grid", the mode chosen in
// the print setup dialog, "Preview". Times the way from the click on "Preview" to the first page
// drawn in the preview window, or (whole) to the last page produced, or (zoom) to the first ten
// pages drawn at 400 % and scrolled through; then closes the preview and cancels the dialog.
//   PreviewBench FOLDER text|file|graphics [whole|zoom]
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "app/fPrint.h"
#include "bench/BenchSupport.h"
#include "data/QorDB.h"
#include "dialogs/DiPrint.h"
#include "dialogs/PreviewWindow.h"
#include "platform/db/Session.h"
#include "platform/forms/Application.h"
#include "platform/system/Finalization.h"

using namespace qor;

namespace {

TPreviewWindow* ShownPreview() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* preview = qobject_cast<TPreviewWindow*>(w); preview && preview->isVisible())
      return preview;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TQtApplication application(argc, argv);
  if (argc < 3) return 2;
  const char* modes[] = {"text", "graphics", "file"};
  int mode = -1;
  for (int i = 0; i < 3; ++i)
    if (!std::strcmp(argv[2], modes[i])) mode = i;
  const bool whole = argc > 3 && !std::strcmp(argv[3], "whole");
  const bool zoom = argc > 3 && !std::strcmp(argv[3], "zoom");
  if (mode < 0) return 2;
  Session().ConfigMode = cmSession;
  Session().AddStandardAlias("QorExample", std::string(argv[1]) + "/", "PARADOX");
  Session().ConfigMode = cmAll;
  Application().CreateForm(Form1);
  InitQorApp(true);
  const long rows = static_cast<long>(Form1->Table1->RecordCount());

  auto start = std::chrono::steady_clock::now();
  double seconds = -1;
  int pages = 0;
  std::function<void()> watch = [&] {
    TPreviewWindow* preview = ShownPreview();
    const bool shown = preview && preview->PageNumber->isEnabled();
    const bool done = shown && preview->PageCount->text().startsWith("of");
    if (shown && (!whole || done)) {
      preview->grab();  // the page drawn, as on the screen
      if (zoom) {
        preview->SetZoom(4);
        for (int page = 0; page < 10; ++page) {
          preview->ShowPage(page);
          QScrollBar* down = preview->Scroller->verticalScrollBar();
          for (int at = 0; at <= down->maximum(); at += down->pageStep()) {
            down->setValue(at);
            preview->grab();
          }
        }
      }
      seconds = Seconds(start);
      pages = preview->PageNumber->maximum();
      preview->CloseButton->click();
      return;
    }
    QTimer::singleShot(1, watch);
  };
  QTimer::singleShot(0, [&] {
    DialPrint().EditFilename->setText("");
    DialPrint().RadioGroupMode->SetItemIndex(mode);
    QTimer::singleShot(0, watch);
    start = std::chrono::steady_clock::now();
    DialPrint().PreviewBtn->click();
    DialPrint().CancelBtn->click();
  });
  Form1->Button1Click(Form1->Button1);
  if (seconds < 0) return 1;
  std::printf("preview of %ld rows, %s mode: %s after %.3f s (%d pages seen), %.1f MB peak\n", rows,
              modes[mode],
              whole  ? "last page"
              : zoom ? "ten pages at 400 %"
                     : "first page drawn",
              seconds, pages, PeakRssKb() / 1024.0);
  FinalizeUnits();
  return 0;
}
