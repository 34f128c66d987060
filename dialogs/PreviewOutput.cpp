/*
 * Builds the outputs that send a document opened during the preview into TPreviewPages instead of
 * a device. MakePreviewOutput picks the output for the document's mode and wraps it in
 * TPreviewOutput. Text mode uses a spooler that never opens, file mode keeps the file's text, and
 * graphics mode uses the ordinary graphics output on the preview printer. The wrapper forwards
 * every call, reports page turns to onPageEnd, marks the pages finished on a successful End, and
 * drops them through onAbandon when a document is abandoned or fails to end. The capture's State
 * is shared by reference, so a second document is refused while one is held.
 */
#include "dialogs/PreviewOutput.h"

#include "dialogs/PreviewPrinter.h"
#include "platform/system/CodePage.h"
#include "platform/system/CodePageEncoder.h"
#include "print/GraphicsOutput.h"
#include "print/Messages.h"
#include "print/QorPrint.h"

namespace qor {

namespace {

constexpr char kEscape = '\x1b';

// The spooler of text mode into the preview, which never opens it: the pages are kept instead.
class TNoSpooler : public TSpooler {
 public:
  std::unique_ptr<TSpoolerPrinter> OpenPrinter(const std::string&) override { return nullptr; }
};

// A function-local static: one instance, made on first use, shared by every text output and
// outliving them all.
TSpooler& NoSpooler() {
  static TNoSpooler spooler;
  return spooler;
}

constexpr char kCannotKeepPages[] = "the preview cannot keep its pages";

// Text mode into the preview: the bytes the spooler would get, and each line as the printer puts
// it on paper (its own commands print nothing).
class TPreviewEscpOutput : public TEscpOutput {
 public:
  TPreviewEscpOutput(const TQorPrintSet* settings, TPrinter& device, TEscpOutput::TRecords records,
                     TPreviewPages& pages)
      : TEscpOutput(settings, device, NoSpooler(), records), pages_(pages) {}

  void BeginDocument(const TPageGeometry& geometry) override {
    if (Utf8()) pages_.SetUtf8Lines();
    // CharsPer10Inches divided by 10 gives characters per inch. Line spacing is taken in 216ths of
    // an inch, so a spacing of 36 gives 216 / 36 = 6 lines per inch. A spacing of zero or less
    // falls back to 6. Without settings, pitch 1 is assumed.
    pages_.SetPitch(CharsPer10Inches(settings_ ? settings_->TextPitch : 1) / 10.0,
                    geometry.LineSpacing > 0 ? 216.0 / geometry.LineSpacing : 6);
    TEscpOutput::BeginDocument(geometry);
  }

 protected:
  void OpenJob() override {}
  // Every byte meant for the spooler goes into the page stream instead. A failed write raises the
  // document error followed by kCannotKeepPages.
  void Send(const char* data, std::size_t length) override {
    if (!pages_.Append(data, length))
      throw EPrinterError(AnsiFromUnicode(QorText(TQorText::ErrorPrintingDocument)) + ": " +
                          kCannotKeepPages);
  }
  // Ending the job succeeds only when both page files flush without error. Cancelling has nothing
  // to undo.
  bool EndJob() override { return pages_.Flush(); }
  bool CancelJob() override { return true; }
  std::string JobError() const override { return kCannotKeepPages; }
  // Escape sequences are removed from the shown line. ESC followed by 'P', 'M' or '3' drops three
  // bytes (ESC, the command and one parameter byte); any other ESC drops two. For example, "A",
  // ESC, "3", "$", "B" shows as "AB". A lone trailing ESC is dropped.
  void Shown(std::string_view line) override {
    shown_.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != kEscape) {
        shown_ += line[i];
        continue;
      }
      const char command = i + 1 < line.size() ? line[i + 1] : 0;
      i += command == 'P' || command == 'M' || command == '3' ? 2 : 1;
    }
    // As the printer prints it: what its code page lacks shows as it comes out.
    if (Utf8() && encoder_) shown_ = encoder_->Decode(Encoded(shown_));
    pages_.Line(shown_);
  }
  // A page ends at the current end of the byte stream.
  void PageEnded() override { pages_.EndPage(); }

 private:
  TPreviewPages& pages_;
  std::string shown_;
};

// File mode into the preview: the file's text, kept in the preview's folder, never in the file
// the settings name.
class TPreviewFileOutput : public TTextFileOutput {
 public:
  TPreviewFileOutput(const TQorPrintSet* settings, TPrinter& device, TTextFile& file,
                     TPreviewPages& pages)
      : TTextFileOutput(settings, device, file), pages_(pages) {}

  // The file the settings name is never opened. Pages use a fixed 10 characters and 3.6 lines per
  // inch.
  void Open() override {}
  void BeginDocument(const TPageGeometry&) override {
    if (Utf8()) pages_.SetUtf8Lines();
    pages_.SetPitch(10, 3.6);
  }
  // The file's text goes into the page stream; a failed write raises the saving error.
  void WriteRaw(const std::string& text) override {
    if (!pages_.Append(text.data(), text.size()))
      throw EPrinterError(AnsiFromUnicode(QorText(TQorText::ErrorSavingDocument)));
  }
  // A page still selected is finished before the flush. A flush failure throws, and
  // TPreviewOutput::End then drops the pages.
  void End(const TPageView& page, const THandOver&) override {
    if (page.PageSelected) FinishPage(page);
    if (!pages_.Flush())
      throw EPrinterError(AnsiFromUnicode(QorText(TQorText::ErrorSavingDocument)));
  }
  // There is no file here to remove or close, so abandoning and releasing do nothing.
  void Abandon(const TPageView&, TAbandon, const THandOver&) override {}
  void Release() override {}

 protected:
  void Shown(std::string_view line) override { pages_.Line(line); }
  void PageEnded() override { pages_.EndPage(); }

 private:
  TPreviewPages& pages_;
};

// Wraps the output of the document's mode: tells the preview of each change of page, of the
// document's end, and drops the pages of a document that was abandoned.
class TPreviewOutput : public TQorOutput {
 public:
  // Making the wrapper marks the document started and records the engine so that Restore can abort
  // it. The destructor clears that pointer again.
  TPreviewOutput(std::unique_ptr<TQorOutput> inner, TPreviewCapture::State& state,
                 TQorPrinter& engine)
      : inner_(std::move(inner)), state_(state) {
    state_.started = true;
    state_.openEngine = &engine;
  }
  ~TPreviewOutput() override { state_.openEngine = nullptr; }

  TPageUnit Unit() const override { return inner_->Unit(); }
  TPrinter& Device() override { return inner_->Device(); }
  bool NeedsAPage() const override { return inner_->NeedsAPage(); }
  bool NeedsGui() const override { return inner_->NeedsGui(); }
  void SetText(const qor::TextOptions& options) override { inner_->SetText(options); }
  void Open() override { inner_->Open(); }
  void BeginDocument(const TPageGeometry& geometry) override { inner_->BeginDocument(geometry); }
  void Title(const std::function<void()>& printTitle) override { inner_->Title(printTitle); }
  void BeginPage(const TPageView& page, std::string& numberText) override {
    inner_->BeginPage(page, numberText);
  }
  bool Fits(const TPageView& page) override { return inner_->Fits(page); }
  void Line(const TPageView& page, std::string_view text) override { inner_->Line(page, text); }
  int32_t Advance() override { return inner_->Advance(); }
  void EndPage(const TPageView& page) override { inner_->EndPage(page); }
  // This is not forwarded to the wrapped output. An EPrintCancelled raised by onPageEnd leaves
  // through here to the engine.
  void PageTurned() override {
    if (state_.onPageEnd) state_.onPageEnd();
  }
  // If the wrapped End throws, the pages are dropped and onAbandon runs before the error goes on.
  // Only a successful End marks the pages complete and sets ended.
  void End(const TPageView& page, const THandOver& handOver) override {
    try {
      inner_->End(page, handOver);
    } catch (...) {
      Abandoned();
      throw;
    }
    state_.pages.Finish();
    state_.ended = true;
  }
  // The pages are dropped, and onAbandon runs once, whether the wrapped Abandon returns or throws.
  void Abandon(const TPageView& page, TAbandon why, const THandOver& handOver) override {
    try {
      inner_->Abandon(page, why, handOver);
    } catch (...) {
      Abandoned();
      throw;
    }
    Abandoned();
  }
  // A document that failed to open is no document: a further one may still be shown.
  void Release() override {
    inner_->Release();
    state_.pages.Drop();
    // Clearing started lets MakePreviewOutput accept the next document.
    state_.started = false;
  }
  void WriteRaw(const std::string& text) override { inner_->WriteRaw(text); }
  void ReleaseSpooler() override { inner_->ReleaseSpooler(); }

 private:
  void Abandoned() {
    state_.pages.Drop();
    if (state_.onAbandon) state_.onAbandon();
  }

  std::unique_ptr<TQorOutput> inner_;
  TPreviewCapture::State& state_;
};

}  // namespace

// The sheet comes from the settings, or is 210 x 297 mm without them. Begin discards any pages
// held earlier before the mode's output is made.
std::unique_ptr<TQorOutput> MakePreviewOutput(TPreviewCapture::State& state,
                                              TPreviewPrinter& printer, TQorPrinter& engine,
                                              uint8_t mode, const TQorPrintSet* settings,
                                              const TOutputRecords& records) {
  // started stays true after End or Abandon; only Release clears it. A second copy of the document
  // is therefore refused.
  if (state.started) throw EPrinterError("The print preview shows one copy of the document");
  state.sheetWidthMm = settings ? settings->PageWidth : 210;
  state.sheetHeightMm = settings ? settings->PageHeight : 297;
  std::unique_ptr<TQorOutput> inner;
  switch (mode) {
    case qmText:
      state.pages.Begin(TPreviewPages::TKind::Text, state.sheetHeightMm);
      inner = std::make_unique<TPreviewEscpOutput>(settings, printer.Program(), records.escp,
                                                   state.pages);
      break;
    case qmGraphics:
      state.pages.Begin(TPreviewPages::TKind::Graphics, state.sheetHeightMm);
      // Graphics pages are drawn on the preview printer itself, not written through the page
      // stream.
      inner = std::make_unique<TGraphicsOutput>(settings, printer);
      break;
    case qmFile:
      state.pages.Begin(TPreviewPages::TKind::File, state.sheetHeightMm);
      inner = std::make_unique<TPreviewFileOutput>(settings, printer.Program(), records.file,
                                                   state.pages);
      break;
    default:
      // For any other mode, the pages are reset with no kind and no output is made; started is
      // left unchanged.
      state.pages.Begin(TPreviewPages::TKind::None, state.sheetHeightMm);
      return nullptr;
  }
  return std::make_unique<TPreviewOutput>(std::move(inner), state, engine);
}

}  // namespace qor
