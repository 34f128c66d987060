#pragma once

/// @cond INTERNAL
// While an object of this class lives, the program's engine, spooler and printer object are the
// preview's: the document that a caller's printing code produces through QorPrinter() is caught
// page by page into TPreviewPages, and nothing of it reaches a printer, the spooler or the file
// its settings name. Text mode keeps the bytes the spooler would get, file mode the file's text,
// graphics mode the PDF the job would make, in chunks of a few pages so the first pages can be
// shown before the document is complete. Only the first document is caught; a further one
// (another copy) is refused. The program's own objects are given back when the object ends.

#include <functional>
#include <memory>

#include "PreviewPages.h"

class TQorPrinter;
class TSpooler;
class TPrinter;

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

  // Gives the program's own objects back (also done by the destructor); an open document is
  // abandoned first.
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
  };

 private:
  State state_;
  bool restored_ = false;
  std::unique_ptr<TQorPrinter> engine_;
  std::unique_ptr<TSpooler> spooler_;
  std::unique_ptr<TPrinter> printer_;
};
/// @endcond
