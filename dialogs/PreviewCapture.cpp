#include "dialogs/PreviewCapture.h"

#include <QString>

#include "dialogs/PreviewPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/printer/Spooler.h"
#include "platform/system/CodePage.h"
#include "print/QorPrint.h"

namespace {

// The spooler of text mode under the preview: it keeps the bytes and prints nothing.
class TPreviewSpooler : public TSpooler {
 public:
  explicit TPreviewSpooler(TPreviewPages& pages) : pages_(pages) {}
  bool OpenPrinter(const std::string&, TPrinterHandle& handle) override {
    handle = 1;
    return true;
  }
  bool GetPrinter(TPrinterHandle, TPrinterInfo2&) override { return true; }
  uint32_t StartDocPrinter(TPrinterHandle, const TDocInfo1&) override { return 1; }
  bool WritePrinter(TPrinterHandle, const void* data, uint32_t count, uint32_t& written) override {
    const bool kept = pages_.Append(static_cast<const char*>(data), count);
    written = kept ? count : 0;
    return kept;
  }
  bool EndDocPrinter(TPrinterHandle) override { return pages_.Flush(); }
  bool AbortPrinter(TPrinterHandle) override { return true; }
  bool ClosePrinter(TPrinterHandle) override { return true; }
  std::string LastError() override { return "the preview cannot keep its pages"; }

 private:
  TPreviewPages& pages_;
};

// The engine under the preview: the program's engine in every way, but that a file-mode document
// goes into the preview's folder, and that each change of page is told.
class TPreviewEngine : public TQorPrinter {
 public:
  explicit TPreviewEngine(TPreviewCapture::State& state) : state_(state) {}

  bool BeginDoc(TQorPrintSet* settings) override {
    // One document. A further BeginDoc meets the open document as on the program's engine (one
    // without settings is refused, one with settings ends it), and is then refused with a reason
    // the caller can show.
    if (Printing()) {
      if (!settings) throw EPrinterError("Double BeginDoc");
      EndDoc();
    }
    if (state_.started) {
      SetLastError("The print preview shows one copy of the document");
      return false;
    }
    const uint8_t mode = settings ? settings->Mode : Mode();
    state_.sheetWidthMm = settings ? settings->PageWidth : 210;
    state_.sheetHeightMm = settings ? settings->PageHeight : 297;
    const TPreviewPages::TKind kind = mode == qmText       ? TPreviewPages::TKind::Text
                                      : mode == qmGraphics ? TPreviewPages::TKind::Graphics
                                      : mode == qmFile     ? TPreviewPages::TKind::File
                                                           : TPreviewPages::TKind::None;
    state_.pages.Begin(kind, state_.sheetHeightMm);
    TQorPrintSet* used = settings;
    std::string defaultFileName = DefaultFileName;
    if (kind == TPreviewPages::TKind::File) {
      // The file the settings name is not touched: the document goes into the preview's folder.
      if (settings) {
        copy_ = *settings;
        copy_.FileName = AnsiFromUnicode(QString::fromStdString(state_.pages.StreamPath()));
        used = &copy_;
      } else {
        DefaultFileName = state_.pages.StreamPath();
      }
    }
    // Pages that the title fills are not told: BeginDoc would turn a cancellation into a
    // refusal, which the caller would report as an error.
    bool begun = false;
    beginning_ = true;
    try {
      begun = TQorPrinter::BeginDoc(used);
    } catch (...) {
      beginning_ = false;
      DefaultFileName = defaultFileName;
      throw;
    }
    beginning_ = false;
    DefaultFileName = defaultFileName;
    if (!begun) {
      state_.pages.Drop();
      return false;
    }
    state_.started = true;
    return true;
  }

  void NewPage() override {
    TQorPrinter::NewPage();
    state_.pages.Scan();
    if (state_.onPageEnd && !beginning_) state_.onPageEnd();
  }

  void EndDoc() override {
    const bool open = Printing();
    try {
      TQorPrinter::EndDoc();
    } catch (...) {
      if (open) Abandoned();
      throw;
    }
    state_.pages.Finish();
    state_.ended = true;
  }

  void Abort() override {
    const bool open = Printing();
    try {
      TQorPrinter::Abort();
    } catch (...) {
      if (open) Abandoned();
      throw;
    }
    if (open)
      Abandoned();
    else
      state_.pages.Drop();
  }

 private:
  void Abandoned() {
    state_.pages.Drop();
    if (state_.onAbandon) state_.onAbandon();
  }

  TPreviewCapture::State& state_;
  TQorPrintSet copy_;
  bool beginning_ = false;
};

}  // namespace

TPreviewCapture::TPreviewCapture(std::function<void()> onPageEnd, std::function<void()> onAbandon) {
  state_.onPageEnd = std::move(onPageEnd);
  state_.onAbandon = std::move(onAbandon);
  // The program's objects exist before they are set aside, so that they come back as they were.
  QorPrinter();
  Spooler();
  TPrinter& printer = Printer();
  printer_ = SetPrinter(std::make_unique<TPreviewPrinter>(printer, state_.pages));
  spooler_ = SetSpooler(std::make_unique<TPreviewSpooler>(state_.pages));
  engine_ = SetQorPrinter(std::make_unique<TPreviewEngine>(state_));
}

TPreviewCapture::~TPreviewCapture() {
  Restore();
}

void TPreviewCapture::Restore() {
  if (restored_) return;
  restored_ = true;
  TQorPrinter& engine = QorPrinter();
  if (engine.Printing()) {
    try {
      engine.Abort();
    } catch (...) {
      // Nothing of the preview's document is kept in any case.
    }
  }
  SetQorPrinter(std::move(engine_));
  SetSpooler(std::move(spooler_));
  SetPrinter(std::move(printer_));
}
