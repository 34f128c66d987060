// Text mode: ESC/P bytes in the printer's OEM code page into a raw spooler job.
#include <algorithm>

#include "platform/printer/Printer.h"
#include "platform/system/CodePage.h"
#include "platform/system/CodePageEncoder.h"
#include "print/Int32.h"
#include "print/LinePageOutput.h"
#include "print/Messages.h"
#include "print/QorPrint.h"
#include "print/TextColumns.h"

namespace qor {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kReset[] = "\x1b@";

// The library's text, followed by the spooler's own reason when it gives one ("Error opening
// document print: printer "x" refused the job: ...").
EPrinterError SpoolerError(const std::string& reason, TQorText text) {
  const EPrinterError plain = LibraryError(text);
  return reason.empty() ? plain : EPrinterError(std::string(plain.what()) + ": " + reason);
}

}  // namespace

void TEscpOutput::BeginDocument(const TPageGeometry& geometry) {
  OpenJob();
  // UTF-8 text meets a code page here only: the one the printer names, else the locale's OEM page.
  if (Utf8()) {
    std::string page = records_.PrinterInfo ? records_.PrinterInfo->CodePage : std::string();
    if (page.empty()) page = "CP" + std::to_string(SystemCodePages().Oem);
    encoder_ = std::make_unique<qor::CodePageEncoder>(page);
    if (!encoder_->Valid())
      throw EPrinterError("printer \"" + records_.DeviceName + "\" prints in the code page \"" +
                          page + "\", which this system does not know");
  }
  // The setup codes are control bytes, not text: they go out untranslated.
  Send(geometry.SetupString.data(), geometry.SetupString.size());
}

void TEscpOutput::OpenJob() {
  std::string driver, port;
  THandle deviceMode = 0;
  device_.GetPrinter(records_.DeviceName, driver, port, deviceMode);
  records_.DeviceMode = deviceMode;
  records_.PrinterHandle = spooler_.OpenPrinter(records_.DeviceName);
  if (!records_.PrinterHandle)
    throw SpoolerError(spooler_.LastError(), TQorText::ErrorConnectingToPrinter);
  TSpoolerPrinter& printer = *records_.PrinterHandle;
  records_.PrinterInfo = std::make_unique<TPrinterInfo>();
  if (!printer.Confirm(*records_.PrinterInfo)) {
    const EPrinterError error =
        SpoolerError(printer.LastError(), TQorText::ErrorConnectingToPrinter);
    ReleaseSpooler();
    throw error;
  }
  records_.DocInfo = std::make_unique<TDocInfo>(TDocInfo{"QorPrint"});
  document_ = printer.StartRawDocument(*records_.DocInfo);
  if (!document_) {
    const EPrinterError error =
        SpoolerError(printer.LastError(), TQorText::ErrorOpeningDocumentPrint);
    ReleaseSpooler();
    throw error;
  }
}

// A failed write keeps the spooler's reason and error number, and marks the spooler as broken.
void TEscpOutput::Send(const char* data, std::size_t length) {
  if (!document_->Write(data, static_cast<uint32_t>(length))) {
    spoolerBroken_ = true;
    const EPrinterError error =
        SpoolerError(document_->LastError(), TQorText::ErrorPrintingDocument);
    throw EPrinterError(error.what(), document_->LastErrorCode());
  }
}

bool TEscpOutput::EndJob() {
  if (document_->End()) {
    document_.reset();
    return true;
  }
  return false;
}

bool TEscpOutput::CancelJob() {
  return document_ && document_->Cancel();
}

std::string TEscpOutput::JobError() const {
  return document_ ? document_->LastError() : std::string();
}

// A document that was never ended is cancelled, so no half job stays queued; then the printer is
// closed.
void TEscpOutput::ReleaseSpooler() {
  if (document_) {
    CancelJob();
    document_.reset();
  }
  records_.PrinterHandle.reset();
  records_.PrinterInfo.reset();
  records_.DocInfo.reset();
}

// Every byte of the text reaches the job, zero bytes included, converted to the OEM code page
// piece by piece through the OEM buffer.
void TEscpOutput::WriteRaw(const std::string& text) {
  if (encoder_) {
    const std::string& bytes = Encoded(text);
    Send(bytes.data(), bytes.size());
    return;
  }
  const std::size_t piece = static_cast<std::size_t>(records_.OemBufferSize);
  for (std::size_t done = 0; done < text.size(); done += piece) {
    const std::size_t length = std::min(piece, text.size() - done);
    CharToOemBuffA(text.data() + done, records_.OemBuffer, static_cast<uint32_t>(length));
    Send(records_.OemBuffer, length);
  }
}

int32_t TEscpOutput::Columns(std::string_view text) const {
  return Utf8() ? qor::CharacterCount(qor::ComposedUtf8(text)) : static_cast<int32_t>(text.size());
}

void TEscpOutput::Line(const TPageView& page, std::string_view text) {
  BodyLine(page, text);
}

// A body line of text mode: indented to LeftX, cut at RightX, ended by CR LF.
void TEscpOutput::BodyLine(const TPageView& page, std::string_view text) {
  line_.assign(page.LeftX > 1 ? static_cast<std::size_t>(page.LeftX) - 1 : 0, ' ');
  if (Utf8()) {  // cut after whole characters, each one column on the sheet
    line_.append(qor::ComposedUtf8(text));
    line_.resize(qor::FirstCharacters(line_, page.RightX).size());
  } else {
    line_.append(text);
    line_.resize(page.RightX <= 0 ? 0
                                  : std::min(line_.size(), static_cast<std::size_t>(page.RightX)));
  }
  Shown(line_);
  line_ += kLineEnd;
  WriteRaw(line_);
}

void TEscpOutput::End(const TPageView& page, const THandOver& handOver) {
  EndText(page, true, handOver);
}

void TEscpOutput::Abandon(const TPageView& page, TAbandon why, const THandOver& handOver) {
  // A spooler that failed a write takes nothing more: the job is cancelled, not ended.
  if (why != TAbandon::Failure || spoolerBroken_)
    CancelText();
  else
    EndText(page, false, handOver);
}

// Ends the document: the last page (unless abandoning), the reset line, and the end of the
// spooler document. The spooler is released on every path. The reset goes out as a line of the
// page the document ends on: it never changes the page, which at the end of a full page would
// finish the page a second time and begin a page that holds nothing but the reset.
void TEscpOutput::EndText(const TPageView& page, bool finishPage, const THandOver& handOver) {
  try {
    if (finishPage && page.PageSelected) FinishPage(page);
    if (page.PageSelected) BodyLine(page, kReset);
    const bool ended = handOver([this] { return EndJob(); });
    if (!ended) throw SpoolerError(JobError(), TQorText::ErrorClosingDocument);
  } catch (...) {
    ReleaseSpooler();
    throw;
  }
  ReleaseSpooler();
}

// Abandons a document the user stopped, or one the spooler failed: the spooler job is cancelled,
// so nothing of it prints. A job that could not be cancelled is reported.
void TEscpOutput::CancelText() {
  const bool cancelled = CancelJob();
  const std::string reason = cancelled ? std::string() : JobError();
  document_.reset();
  ReleaseSpooler();
  if (!cancelled) throw SpoolerError(reason, TQorText::ErrorClosingDocument);
}

}  // namespace qor
