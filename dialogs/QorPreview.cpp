#include "dialogs/QorPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include "dialogs/PreviewCapture.h"
#include "dialogs/PreviewWindow.h"
#include "platform/forms/Activation.h"

namespace qor {

namespace {

// While the document is produced, the window takes its events at page ends, no more often than
// this, so that producing stays fast and the window stays live.
constexpr qint64 kPumpEveryMs = 50;
// The window appears when the first page is complete, or after this long without one (a page
// list that starts far into the document).
constexpr qint64 kShowAfterMs = 300;

}  // namespace

bool QorPreview(const TQorPrintSet& settings, const std::function<void()>& printDocument) {
  // A window cannot be made without one: Qt would end the process.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw EPrinterError(
        "The print preview needs a QApplication object: create one in main before the preview");
  QElapsedTimer clock;
  clock.start();
  qint64 pumped = 0;
  bool shown = false, closedEarly = false;
  // Made before the window, so that it gives the keys back once the window is gone, however the
  // preview ends.
  TKeysReturn keysBack(QApplication::activeWindow());
  std::unique_ptr<TPreviewCapture> capture;
  std::unique_ptr<TPreviewWindow> window;

  auto pageEnd = [&] {
    const qint64 now = clock.elapsed();
    if (!window->isVisible()) {
      if (capture->Pages().Count() == 0 && now < kShowAfterMs) return;
      window->show();
      window->activateWindow();  // the keys go to the preview, also without a window manager
      shown = true;
    } else if (now - pumped < kPumpEveryMs) {
      return;
    }
    pumped = now;
    window->Refresh();
    QApplication::processEvents();
    if (!window->isVisible()) {
      closedEarly = true;
      throw EPrintCancelled();
    }
  };
  // A document abandoned after an error takes the window along, so that the message the
  // caller then shows does not stand over a window of dropped pages.
  auto abandoned = [&] {
    if (window) window->hide();
  };
  capture = std::make_unique<TPreviewCapture>(pageEnd, abandoned);
  window = std::make_unique<TPreviewWindow>(capture->Pages(), settings.PageWidth,
                                            settings.PageHeight, QApplication::activeWindow());
  window->setWindowModality(Qt::ApplicationModal);

  try {
    try {
      printDocument();
    } catch (const EPrintCancelled&) {
      if (!closedEarly) throw;
    }
  } catch (...) {
    // The caller's code failed with its document still open: the document is abandoned (which
    // takes the window along) while the window still exists, and the failure goes on to the
    // caller.
    capture->Restore();
    throw;
  }
  capture->Restore();
  // Closed while the document was produced (also after its last page): the user has decided.
  if (closedEarly || (shown && !window->isVisible())) return window->PrintChosen();
  // No document, or the caller abandoned it: the caller has told the user why.
  if (!capture->Ended()) return false;
  window->Refresh();
  ExecModal(*window);
  return window->PrintChosen();
}

}  // namespace qor
