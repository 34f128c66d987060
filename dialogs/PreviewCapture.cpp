/*
 * Installs the preview as the engines' output route for the life of the capture: each document an
 * engine opens gets its output from MakePreviewOutput, sharing state_ and the one preview printer.
 * Restore removes the route and aborts a document that is still printing.
 */
#include "dialogs/PreviewCapture.h"

#include "dialogs/PreviewOutput.h"
#include "dialogs/PreviewPrinter.h"
#include "platform/printer/Printer.h"
#include "print/QorPrint.h"

namespace qor {

TPreviewCapture::TPreviewCapture(std::function<void()> onPageEnd, std::function<void()> onAbandon) {
  state_.onPageEnd = std::move(onPageEnd);
  state_.onAbandon = std::move(onAbandon);
  printer_ = std::make_unique<TPreviewPrinter>(Printer(), state_.pages);
  SetOutputRoute([this](TQorPrinter& engine, uint8_t mode, const TQorPrintSet* settings,
                        const TOutputRecords& records) {
    return MakePreviewOutput(state_, *printer_, engine, mode, settings, records);
  });
}

TPreviewCapture::~TPreviewCapture() {
  Restore();
}

void TPreviewCapture::Restore() {
  // restored_ makes a second call, such as the destructor's after an explicit Restore, do nothing.
  if (restored_) return;
  restored_ = true;
  // The route is cleared before the abort, so nothing opened afterwards reaches the preview.
  SetOutputRoute(nullptr);
  if (TQorPrinter* engine = state_.openEngine; engine && engine->Printing()) {
    try {
      engine->Abort();
    } catch (...) {
      // Nothing of the preview's document is kept in any case.
    }
  }
}

}  // namespace qor
