// The engine's state and its document operations, shared by the three output modes.
#include <chrono>
#include <exception>
#include <future>
#include <utility>

#include "platform/printer/Printer.h"
#include "print/Int32.h"
#include "print/Messages.h"
#include "print/OpenDocuments.h"
#include "print/QorPrint.h"

namespace {

constexpr uint8_t kTextMode = 0;
constexpr uint8_t kGraphicsMode = 1;
constexpr uint8_t kFileMode = 2;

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

TQorPrinter::TQorPrinter() : OemBuffer(new char[255]) {}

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
  FSpoolerBroken = false;
  FProgress = {1, 0};
  try {
    // Refused before any output is opened: a file named in the settings is not even created.
    if (Settings)
      if (std::string why = NoRoomForText(*Settings); !why.empty()) throw EPrinterError(why);
    switch (FMode) {
      case kTextMode:
        ComputeGeometry();
        if (!MorePages()) throw LibraryError(TQorText::NothingToPrint);
        OpenSpoolerDocument();
        // The setup codes are control bytes, not text: they go out untranslated.
        SendToSpooler(SetupString.data(), SetupString.size());
        BeginPage();
        if (Settings) Print(Settings->Title);
        break;
      case kGraphicsMode:
        ComputeGeometry();
        if (!MorePages()) throw LibraryError(TQorText::NothingToPrint);
        BeginGraphics();
        break;
      case kFileMode:
        OpenFile();
        ComputeGeometry();
        if (MorePages()) BeginPage();
        if (Settings) Print(Settings->Title);
        break;
      default:
        break;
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
  DocumentOpened(this, Settings);
  return true;
}

// Whatever the failed opening had already taken is given back: the spooler job is cancelled,
// the printer job abandoned, the file closed.
void TQorPrinter::ReleaseAfterFailedBegin() {
  try {
    switch (FMode) {
      case kTextMode:
        ReleaseSpooler();
        break;
      case kGraphicsMode:
        // Only a job this engine started: the printer object may be printing another engine's.
        if (FJobStarted) Context().Printer().Abort();
        FJobStarted = false;
        break;
      case kFileMode:
        if (OutFile.IsOpen()) OutFile.Close();
        break;
      default:
        break;
    }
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
  ScopeExit closed([this] {
    FPrinting = false;
    DocumentClosed(this);
  });
  const bool discard = !finish && FCancelled;
  // A job whose page list selected none of its pages would print an empty job or a blank sheet
  // on the printer: it is dropped, and the caller learns that nothing was printed.
  const bool nothing = finish && !FPageOutput && (FMode == kTextMode || FMode == kGraphicsMode);
  // A spooler that failed a write takes nothing more: the job is cancelled, not ended.
  const bool cancelJob = discard || nothing || (!finish && FSpoolerBroken);
  AsPrinterError([this, finish, discard, nothing, cancelJob] {
    switch (FMode) {
      case kTextMode:
        if (cancelJob)
          CancelText();
        else
          EndText(finish);
        break;
      case kGraphicsMode:
        FJobStarted = false;
        if (finish && !nothing)
          Context().Printer().EndDoc();
        else
          Context().Printer().Abort();
        break;
      case kFileMode:
        if (discard)
          DiscardFile();
        else
          EndFile(finish);
        break;
      default:
        break;
    }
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
    switch (FMode) {
      case kTextMode:
      case kFileMode:
        NewPageText();
        break;
      case kGraphicsMode:
        NewPageGraphics();
        break;
      default:
        break;
    }
  });
  ++FProgress.Pages;
  if (FReporting && OnProgress) ReportProgress();
}

void TQorPrinter::NewPageText() {
  if (PageSelected) FinishPage();
  CurY = TopY;
  AdvancePageNo();
  SelectPage();
  if (PageSelected) {
    PageStarted = true;
    BeginPage();
  }
}

// Form feeds end pages and CR LF or LF CR pairs end lines. Walked in a loop rather than by
// recursion, so a text with a million line breaks needs no deeper stack than one with one.
void TQorPrinter::Print(const std::string& text) {
  if (!FPrinting) throw EPrinterError("Print without BeginDoc");
  AsPrinterError([this, &text] {
    std::string_view rest(text);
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

void TQorPrinter::PrintLine(std::string_view line) {
  switch (FMode) {
    case kTextMode:
      PrintLineText(line);
      break;
    case kGraphicsMode:
      PrintLineGraphics(line);
      break;
    case kFileMode:
      PrintLineFile(line);
      break;
    default:
      break;
  }
  ++FProgress.Lines;
  if (FReporting && OnProgress) ReportProgress();
}

void TQorPrinter::BeginPage() {
  switch (FMode) {
    case kTextMode:
    case kFileMode:
      BeginPageText();
      break;
    case kGraphicsMode:
      BeginPageGraphics();
      break;
    default:
      break;
  }
}
