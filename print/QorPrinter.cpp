// The engine's state and its document operations: pages and lines laid out once for every
// output, the output chosen when the document opens.
#include <QString>
#include <chrono>
#include <exception>
#include <future>
#include <utility>

#include "platform/printer/Printer.h"
#include "platform/printer/Spooler.h"
#include "platform/system/CodePageEncoder.h"
#include "print/Int32.h"
#include "print/Messages.h"
#include "print/OpenDocuments.h"
#include "print/PageGeometry.h"
#include "print/PageSelection.h"
#include "print/QorOutputs.h"
#include "print/QorPrint.h"

using namespace qor;

namespace {

// Runs its action when the scope is left, on every path.
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F action) : action_(std::move(action)) {}
  ~ScopeExit() { action_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F action_;
};

// Every failure of an open document reaches the caller as EPrinterError, whichever layer raised
// it, so that one handler catches them all.
template <class F>
void AsPrinterError(F action) {
  try {
    action();
  } catch (const EPrinterError&) {
    throw;
  } catch (const EInOutError& error) {
    throw EPrinterError(error.what(), error.ErrorCode);
  }
}

}  // namespace

TQorPrinter::TQorPrinter() : OemBuffer(new char[255]), FLostCharacters(new QString) {}

TQorPrinter::~TQorPrinter() {
  // A destructor cannot reach an override: the unit's finalization ends an open document
  // through the virtual EndDoc first. This covers engines that callers free themselves.
  if (FPrinting) {
    try {
      TQorPrinter::EndDoc();
    } catch (...) {
    }
  }
  DocumentClosed(this);
}

void TQorPrinter::SetContext(const TPrintContext& context) {
  if (FPrinting) throw EPrinterError("SetContext while a document is open");
  FContext = context;
}

void TQorPrinter::SetTextEncoding(qor::TextEncoding encoding) {
  if (FPrinting) throw EPrinterError("SetTextEncoding while a document is open");
  FTextEncoding = encoding;
}

void TQorPrinter::SetFileCodePage(const std::string& codePage) {
  if (FPrinting) throw EPrinterError("SetFileCodePage while a document is open");
  FFileCodePage = codePage;
}

const QString& TQorPrinter::DocumentLostCharacters() const {
  return *FLostCharacters;
}

void TQorPrinter::SetMode(uint8_t value) {
  if (FPrinting) EndDoc();
  FMode = value;
}

// A page number that wrapped round to -2147483648 lies past every requested page, even though it
// compares below LastPage.
bool TQorPrinter::MorePages() const {
  return !FPageNoWrapped && LastPage >= PageNo;
}

void TQorPrinter::AdvancePageNo() {
  if (PageNo == INT32_MAX) FPageNoWrapped = true;
  PageNo = Add32(PageNo, 1);
}

TPageView TQorPrinter::View() const {
  return {LeftX, TopY, RightX, BottomY, PageEndY, TextX, CurY, PageNo, PageSelected, NumberText};
}

void TQorPrinter::ComputeGeometry() {
  if (!FOutput) return;
  const TPageGeometry g = ComputePageGeometry(FOutput->Unit(), Settings, FOutput->Device());
  LeftX = g.LeftX;
  TopY = g.TopY;
  RightX = g.RightX;
  BottomY = g.BottomY;
  PageEndY = g.PageEndY;
  PageNo = g.FirstPageNo;
  LineSpacing = g.LineSpacing;
  SetupString = g.SetupString;
  // The first page.
  FPageNoWrapped = false;
  TextX = LeftX;
  CurY = TopY;
  ParsePages();
  SelectPage();
  PageStarted = PageSelected;
}

void TQorPrinter::ParsePages() {
  LastPage = ParsePageList(Settings, PageList);
}

void TQorPrinter::SelectPage() {
  PageSelected = PageInList(Settings, PageList, LastPage, PageNo, FPageNoWrapped);
  if (PageSelected) FPageOutput = true;
}

bool TQorPrinter::BeginDoc(TQorPrintSet* settings) {
  // A refused call leaves the open document exactly as it was, settings included.
  if (!settings && FPrinting) throw EPrinterError("Double BeginDoc");
  // The open document ends under the settings it was opened with; only then do the new ones
  // take over.
  if (settings) SetMode(settings->Mode);
  Settings = settings;
  if (FPrinting) throw EPrinterError("Double BeginDoc");
  FPrinting = true;
  FLastError.clear();
  FCancelled = false;
  FPageOutput = false;
  FProgress = {1, 0};
  FLostCharacters->clear();
  try {
    // Refused before any output is opened: a file named in the settings is not even created.
    if (Settings)
      if (std::string why = NoRoomForText(*Settings, FContext.Printer()); !why.empty())
        throw EPrinterError(why);
    FOutput = MakeOutput(*this, FMode, Settings,
                         {{DeviceName, DeviceMode, PrinterHandle, PrinterInfo, DocInfo,
                           OemBuffer.get(), OemBufferSize},
                          OutFile});
    if (FOutput) {
      FOutput->SetText({FTextEncoding, FFileCodePage, FLostCharacters.get()});
      FOutput->Open();
      ComputeGeometry();
      if (FOutput->NeedsAPage() && !MorePages()) throw LibraryError(TQorText::NothingToPrint);
      TPageGeometry geometry;
      geometry.LineSpacing = LineSpacing;
      geometry.SetupString = SetupString;
      FOutput->BeginDocument(geometry);
      BeginPage();
      FOutput->Title(Settings ? std::function<void()>([this] { Print(Settings->Title); })
                              : std::function<void()>());
    }
  } catch (const std::exception& error) {
    FLastError = error.what();
    ReleaseAfterFailedBegin();
    FPrinting = false;
    return false;
  } catch (...) {
    FLastError = "Unknown error";
    ReleaseAfterFailedBegin();
    FPrinting = false;
    return false;
  }
  // From here on the caller's lines are counted and reported; the title was the engine's.
  FProgress.Lines = 0;
  FReporting = true;
  DocumentOpened(this, Settings, FOutput && FOutput->NeedsGui());
  return true;
}

// Whatever the failed opening had already taken is given back: the spooler job is cancelled,
// the printer job abandoned, the file closed.
void TQorPrinter::ReleaseAfterFailedBegin() {
  std::unique_ptr<TQorOutput> output = std::move(FOutput);
  if (!output) return;
  try {
    output->Release();
  } catch (...) {
    // The opening's own error is the one to report.
  }
}

void TQorPrinter::EndDoc() {
  // The last moment to stop the document: a Cancel given meanwhile is honoured as on any line.
  if (FPrinting && FReporting && OnProgress) {
    FProgress.Ending = true;
    ReportProgress();
  }
  CloseDocument(true);
}

// A step of ending the document that may wait on the print server. Reported on, it runs on a
// thread of its own while OnProgress hears about every 50 ms that the document is still being
// handed over; a failure of the callback is told once the step is done, never midway.
bool TQorPrinter::HandOver(const std::function<bool()>& step) {
  if (!FProgress.Ending || !OnProgress) return step();
  std::future<bool> done = std::async(std::launch::async, step);
  std::exception_ptr failure;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    if (failure) continue;
    try {
      OnProgress(FProgress);
    } catch (const EPrintCancelled&) {
      // Too late: the job is the server's.
    } catch (...) {
      failure = std::current_exception();
    }
  }
  const bool result = done.get();
  if (failure) std::rethrow_exception(failure);
  return result;
}

// The clean-up after a failure: it does what it can and raises nothing for an open document;
// what it could not do is kept in LastError.
void TQorPrinter::Abort() {
  if (!FPrinting) throw EPrinterError("EndDoc without BeginDoc");
  FLastError.clear();
  try {
    CloseDocument(false);
  } catch (const std::exception& error) {
    FLastError = error.what();
  } catch (...) {
    FLastError = "Unknown error";
  }
}

// Ends the open document: finished as printed, or abandoned; abandoned after the user stopped
// it, nothing of it is kept. The document counts as closed whatever the output answers.
void TQorPrinter::CloseDocument(bool finish) {
  if (!FPrinting) throw EPrinterError("EndDoc without BeginDoc");
  FReporting = false;
  std::unique_ptr<TQorOutput> output = std::move(FOutput);
  ScopeExit closed([this] {
    FPrinting = false;
    DocumentClosed(this);
  });
  // A job whose page list selected none of its pages would print an empty job or a blank sheet
  // on the printer: it is dropped, and the caller learns that nothing was printed.
  const bool nothing = finish && !FPageOutput && output && output->NeedsAPage();
  AsPrinterError([&] {
    if (!output) return;
    const THandOver handOver = [this](const std::function<bool()>& step) { return HandOver(step); };
    if (finish && !nothing)
      output->End(View(), handOver);
    else
      output->Abandon(View(),
                      nothing      ? TQorOutput::TAbandon::Empty
                      : FCancelled ? TQorOutput::TAbandon::Cancelled
                                   : TQorOutput::TAbandon::Failure,
                      handOver);
  });
  if (nothing) throw LibraryError(TQorText::NothingToPrint);
}

// Tells OnProgress how far the document has come; a cancellation it raises is remembered, so
// that Abort keeps nothing of the document.
void TQorPrinter::ReportProgress() {
  try {
    OnProgress(FProgress);
  } catch (const EPrintCancelled&) {
    FCancelled = true;
    throw;
  }
}

void TQorPrinter::NewPage() {
  AsPrinterError([this] {
    if (FOutput) TurnPage();
  });
  ++FProgress.Pages;
  if (FReporting && OnProgress) ReportProgress();
  if (FReporting && FOutput) FOutput->PageTurned();
}

// The page ends and the next begins; pages outside the page list are laid out alike but reach no
// output.
void TQorPrinter::TurnPage() {
  if (PageSelected) FinishPage();
  CurY = TopY;
  AdvancePageNo();
  SelectPage();
  if (PageSelected) {
    PageStarted = true;
    BeginPage();
  }
}

void TQorPrinter::BeginPage() {
  if (!FOutput || !PageSelected || !PageStarted) return;
  NumberText = PageNumberText(Settings, PageNo);
  if (FTextEncoding == qor::TextEncoding::Utf8) NumberText = qor::ValidUtf8(NumberText);
  FOutput->BeginPage(View(), NumberText);
}

void TQorPrinter::FinishPage() {
  if (FOutput) FOutput->EndPage(View());
}

void TQorPrinter::WriteRaw(const std::string& text) {
  if (FOutput) FOutput->WriteRaw(text);
}

void TQorPrinter::ReleaseSpooler() {
  if (FOutput) FOutput->ReleaseSpooler();
}

// Form feeds end pages and CR LF or LF CR pairs end lines. Walked in a loop rather than by
// recursion, so a text with a million line breaks needs no deeper stack than one with one.
void TQorPrinter::Print(const std::string& text) {
  if (!FPrinting) throw EPrinterError("Print without BeginDoc");
  // UTF-8 text is whole characters from here on: every output cuts and converts it safely.
  std::string valid;
  if (FTextEncoding == qor::TextEncoding::Utf8) valid = qor::ValidUtf8(text);
  AsPrinterError([this, &text, &valid] {
    std::string_view rest(FTextEncoding == qor::TextEncoding::Utf8 ? valid : text);
    for (;;) {
      const std::size_t formFeed = rest.find('\f');
      if (formFeed == std::string_view::npos) {
        PrintPart(rest);
        return;
      }
      PrintPart(rest.substr(0, formFeed));
      NewPage();
      if (formFeed + 1 == rest.size()) return;
      rest.remove_prefix(formFeed + 1);
    }
  });
}

// Text without form feeds. A CR LF pair ends a line wherever it stands; the part before the first
// one, and text without any, is split at LF CR pairs. A text that ends with a line break prints
// one empty line after it.
void TQorPrinter::PrintPart(std::string_view text) {
  for (;;) {
    const std::size_t crLf = text.find("\r\n");
    if (crLf == std::string_view::npos) {
      PrintLfCrLines(text);
      return;
    }
    PrintLfCrLines(text.substr(0, crLf));
    text.remove_prefix(crLf + 2);
    if (text.empty()) {
      PrintLine(text);
      return;
    }
  }
}

void TQorPrinter::PrintLfCrLines(std::string_view text) {
  for (;;) {
    const std::size_t lfCr = text.find("\n\r");
    if (lfCr == std::string_view::npos) {
      PrintLine(text);
      return;
    }
    PrintLine(text.substr(0, lfCr));
    text.remove_prefix(lfCr + 2);
    if (text.empty()) {
      PrintLine(text);
      return;
    }
  }
}

// Line placement: a line that does not fit below CurY goes on a new page; the advance runs on
// unselected pages too, so they break at the same lines.
void TQorPrinter::PrintLine(std::string_view line) {
  if (FOutput && !FOutput->Fits(View())) NewPage();
  if (FOutput) {
    if (PageSelected) FOutput->Line(View(), line);
    CurY = Add32(CurY, FOutput->Advance());
  }
  ++FProgress.Lines;
  if (FReporting && OnProgress) ReportProgress();
}
