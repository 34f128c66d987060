#pragma once

/// @cond INTERNAL
// The preview as an output of the engine. While a TPreviewCapture lives, every engine that opens
// a document (the program's, one fetched before the preview, one the caller made) prints it into
// the preview's pages through the same page layout that would print it: text mode as the bytes
// the spooler would get, file mode as the file's text, both with the lines as the sheet shows
// them, graphics mode as the PDF the job would make, in chunks of a few pages so the first pages
// can be shown before the document is complete. Nothing reaches a printer, the spooler or the
// file the settings name. Only the first document is caught; a further one (another copy) is
// refused.

#include <functional>
#include <memory>

#include "PreviewPages.h"

class TQorPrinter;

namespace qor {

class TPrinter;
class TPreviewPrinter;

class TPreviewCapture {
 public:
  // onPageEnd runs after each change of page; it may raise EPrintCancelled to stop the document.
  // onAbandon runs when the document is abandoned (Abort, or an EndDoc that failed) and its
  // pages are dropped, before the caller's code goes on to tell the user why.
  explicit TPreviewCapture(std::function<void()> onPageEnd,
                           std::function<void()> onAbandon = nullptr);
  ~TPreviewCapture();
  TPreviewCapture(const TPreviewCapture&) = delete;
  TPreviewCapture& operator=(const TPreviewCapture&) = delete;

  // Ends the capture (also done by the destructor): a document still open is abandoned first,
  // and engines print to their own outputs again.
  void Restore();

  TPreviewPages& Pages() { return state_.pages; }
  // The sheet of the document, in millimetres and in its orientation: the settings' paper, A4
  // portrait for a document without settings.
  double SheetWidthMm() const { return state_.sheetWidthMm; }
  double SheetHeightMm() const { return state_.sheetHeightMm; }
  // True once the document was ended by EndDoc.
  bool Ended() const { return state_.ended; }

  struct State {
    TPreviewPages pages;
    std::function<void()> onPageEnd;
    std::function<void()> onAbandon;
    bool started = false;
    bool ended = false;
    double sheetWidthMm = 210, sheetHeightMm = 297;
    TQorPrinter* openEngine = nullptr;  // the engine whose document is open in the preview
  };

 private:
  State state_;
  bool restored_ = false;
  std::unique_ptr<TPreviewPrinter> printer_;
};
/// @endcond

}  // namespace qor
