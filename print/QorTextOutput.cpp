// Text mode (ESC/P bytes into the printer's spooler, OEM code page) and file mode (the same page
// layout as plain text in a file): every byte the two modes produce.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/printer/Printer.h"
#include "platform/system/CodePage.h"
#include "print/Int32.h"
#include "print/Messages.h"
#include "print/QorPrint.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kFormFeed[] = "\f";
constexpr char kReset[] = "\x1b@";

// The library's text, followed by the spooler's own reason when it gives one ("Error opening
// document print: printer "x" refused the job: ...").
EPrinterError SpoolerError(TSpooler& spooler, TQorText text) {
  const std::string reason = spooler.LastError();
  const EPrinterError plain = LibraryError(text);
  return reason.empty() ? plain : EPrinterError(std::string(plain.what()) + ": " + reason);
}

std::string LineEnds(int64_t count) {
  std::string result;
  if (count > 0) result.reserve(static_cast<std::size_t>(count) * 2);
  for (int64_t i = 0; i < count; ++i) result += kLineEnd;
  return result;
}

}  // namespace

void TQorPrinter::OpenSpoolerDocument() {
  std::string driver, port;
  THandle deviceMode = 0;
  Context().Printer().GetPrinter(DeviceName, driver, port, deviceMode);
  DeviceMode = deviceMode;
  TSpooler& spooler = Context().Spooler();
  TPrinterHandle handle = 0;
  if (!spooler.OpenPrinter(DeviceName, handle))
    throw SpoolerError(Context().Spooler(), TQorText::ErrorConnectingToPrinter);
  PrinterHandle = handle;
  PrinterInfo = std::make_unique<TPrinterInfo2>();
  if (!spooler.GetPrinter(PrinterHandle, *PrinterInfo)) {
    const EPrinterError error =
        SpoolerError(Context().Spooler(), TQorText::ErrorConnectingToPrinter);
    ReleaseSpooler();
    throw error;
  }
  DocInfo = std::make_unique<TDocInfo1>();
  DocInfo->pDocName = "QorPrint";
  if (spooler.StartDocPrinter(PrinterHandle, *DocInfo) == 0) {
    const EPrinterError error =
        SpoolerError(Context().Spooler(), TQorText::ErrorOpeningDocumentPrint);
    ReleaseSpooler();
    throw error;
  }
  FDocStarted = true;
}

// A failed write keeps the spooler's reason and error number, and marks the spooler as broken.
void TQorPrinter::SendToSpooler(const char* data, std::size_t length) {
  uint32_t written = 0;  // not compared: the spooler takes what it takes
  TSpooler& spooler = Context().Spooler();
  if (!spooler.WritePrinter(PrinterHandle, data, static_cast<uint32_t>(length), written)) {
    FSpoolerBroken = true;
    const EPrinterError error = SpoolerError(Context().Spooler(), TQorText::ErrorPrintingDocument);
    throw EPrinterError(error.what(), spooler.LastErrorCode());
  }
}

// A started document that was never ended normally is cancelled, so no half job stays queued.
void TQorPrinter::ReleaseSpooler() {
  if (Mode() != 0) return;
  TSpooler& spooler = Context().Spooler();
  if (FDocStarted) {
    spooler.AbortPrinter(PrinterHandle);
    FDocStarted = false;
  }
  if (PrinterHandle != 0) spooler.ClosePrinter(PrinterHandle);
  PrinterHandle = 0;
  PrinterInfo.reset();
  DocInfo.reset();
}

// The message names the file and the system's reason: "Error opening document file
// "/home/x/out.txt": Permission denied".
void TQorPrinter::OpenFile() {
  const std::string name =
      Settings && !Settings->FileName.empty() ? Settings->FileName : DefaultFileName;
  OutFile.Assign(name);
  if (const int error = OutFile.Rewrite(); error != 0)
    throw EPrinterError(std::string(LibraryError(TQorText::ErrorOpeningDocumentFile).what()) +
                        " \"" + name +
                        "\": " + AnsiFromUnicode(QString::fromLocal8Bit(std::strerror(error))));
}

// Every byte of the text reaches the output, zero bytes included; text mode converts it to the
// OEM code page piece by piece through OemBuffer.
void TQorPrinter::WriteRaw(const std::string& text) {
  switch (Mode()) {
    case 0: {
      const std::size_t piece = static_cast<std::size_t>(OemBufferSize);
      for (std::size_t done = 0; done < text.size(); done += piece) {
        const std::size_t length = std::min(piece, text.size() - done);
        CharToOemBuffA(text.data() + done, OemBuffer.get(), static_cast<uint32_t>(length));
        SendToSpooler(OemBuffer.get(), length);
      }
      break;
    }
    case 2: {
      int result = OutFile.Write(text);
      if (result == 0) result = OutFile.Flush();
      if (result != 0)
        throw EPrinterError(LibraryError(TQorText::ErrorSavingDocument).what(), result);
      break;
    }
    default:
      break;
  }
}

void TQorPrinter::PrintLineText(std::string_view line) {
  if (CurY >= BottomY) NewPage();
  if (PageSelected) WriteBodyLineText(line);
  CurY = Add32(CurY, 1);
}

// A body line of text mode: indented to LeftX, cut at RightX, ended by CR LF.
void TQorPrinter::WriteBodyLineText(std::string_view line) {
  FLine.assign(LeftX > 1 ? static_cast<std::size_t>(LeftX) - 1 : 0, ' ');
  FLine.append(line);
  FLine.resize(RightX <= 0 ? 0 : std::min(FLine.size(), static_cast<std::size_t>(RightX)));
  FLine += kLineEnd;
  WriteRaw(FLine);
}

// The reset goes out as a line of the page the document ends on. It never changes the page: at
// the end of a full page that would finish the page a second time and begin a page that holds
// nothing but the reset.
void TQorPrinter::WriteResetLine() {
  if (PageSelected) WriteBodyLineText(kReset);
  CurY = Add32(CurY, 1);
}

void TQorPrinter::PrintLineFile(std::string_view line) {
  if (CurY >= BottomY) NewPage();
  if (PageSelected) {
    FLine.assign(line);
    FLine += kLineEnd;
    WriteRaw(FLine);
  }
  CurY = Add32(CurY, 1);
}

void TQorPrinter::BeginPageText() {
  if (!PageSelected || !PageStarted) return;
  if (BuildNumberText())
    NumberText =
        FitText(" ", NumberPlace(static_cast<int32_t>(NumberText.size())), taCenter) + NumberText;
  if (Settings && Settings->WithoutPages) return;
  // The top margin: TopY - 1 line ends, the number on the second line (the first when TopY is 2).
  std::string margin;
  for (int64_t i = 0; i <= int64_t{TopY} - 2; ++i) {
    if (Settings && Settings->NumberAtTop && (i == 1 || TopY == 2)) margin += NumberText;
    margin += kLineEnd;
  }
  if (!margin.empty()) WriteRaw(margin);
}

void TQorPrinter::FinishPage() {
  if (Settings && Settings->WithoutPages) return;
  std::string end;
  if (Settings && !Settings->NumberAtTop && !NumberText.empty()) {
    end = LineEnds(int64_t{PageEndY} - 3 - CurY);
    end += NumberText;
  }
  end += kFormFeed;
  WriteRaw(end);
}

// Ends a text-mode document: the last page (unless abandoning), the reset line, and the end of
// the spooler document. The spooler is released on every path.
void TQorPrinter::EndText(bool finishPage) {
  try {
    if (finishPage && PageSelected) FinishPage();
    WriteResetLine();
    TSpooler& spooler = Context().Spooler();
    if (!HandOver([&] { return spooler.EndDocPrinter(PrinterHandle); }))
      throw SpoolerError(Context().Spooler(), TQorText::ErrorClosingDocument);
    FDocStarted = false;
  } catch (...) {
    ReleaseSpooler();
    throw;
  }
  ReleaseSpooler();
}

// Abandons a text-mode document the user stopped, or one the spooler failed: the spooler job is
// cancelled, so nothing of it prints. A job that could not be cancelled is reported.
void TQorPrinter::CancelText() {
  const bool cancelled = Context().Spooler().AbortPrinter(PrinterHandle);
  FDocStarted = false;
  ReleaseSpooler();
  if (!cancelled) throw SpoolerError(Context().Spooler(), TQorText::ErrorClosingDocument);
}

// Abandons a file-mode document the user stopped: the file goes.
void TQorPrinter::DiscardFile() {
  if (const int result = OutFile.Discard(); result != 0)
    throw EInOutError(SysErrorMessage(result), result);
}

void TQorPrinter::EndFile(bool finishPage) {
  try {
    if (finishPage && PageSelected) FinishPage();
  } catch (...) {
    OutFile.Close();
    throw;
  }
  if (const int result = OutFile.Close(); result != 0) {
    // The file was removed or replaced while it was written: what was written is nowhere.
    if (result == ENOENT)
      throw EInOutError(OutFile.FileName() + ": " + SysErrorMessage(result), result);
    throw EInOutError(SysErrorMessage(result), result);
  }
}
