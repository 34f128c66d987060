#include "platform/printer/CupsSpooler.h"

#include "platform/printer/Cups.h"
#include "platform/printer/CupsConnection.h"
#include "platform/printer/JobWatch.h"
#include "platform/printer/Printer.h"
#include "platform/system/BrokenPipe.h"
#include "platform/system/CodePage.h"
#include "platform/system/Waits.h"

struct TCupsSpooler::Printer {
  cups::TDest dest;
  int job = 0;              // the started job, 0 when none
  std::string title;        // its name once its document is whole
  bool inDocument = false;  // its document is being sent
};

TCupsSpooler::TCupsSpooler() {
  IgnoreBrokenPipeSignal();  // a server that goes away mid-document gives a write error
  cups::ResumeUnfinished();  // held jobs of documents an earlier run could not finish
}

TCupsSpooler::~TCupsSpooler() = default;

TCupsSpooler::Printer* TCupsSpooler::Find(TPrinterHandle handle) {
  const auto it = printers_.find(handle);
  return it == printers_.end() ? nullptr : it->second.get();
}

bool TCupsSpooler::OpenPrinter(const std::string& printerName, TPrinterHandle& handle) {
  if (printerName == kPrintToPdf) {
    lastError_ = "\"" + printerName + "\" is not a printer of the print server";
    return false;
  }
  auto printer = std::make_unique<Printer>();
  if (!printer->dest.Open(printerName.c_str())) {
    lastError_ = "printer \"" + printerName + "\" cannot be reached: " + printer->dest.error;
    return false;
  }
  handle = next_++;
  printers_[handle] = std::move(printer);
  return true;
}

bool TCupsSpooler::GetPrinter(TPrinterHandle handle, TPrinterInfo2& info) {
  Printer* printer = Find(handle);
  if (!printer) return false;
  if (!printer->dest.FetchInfo()) {
    lastError_ = "printer \"" + std::string(printer->dest.dest->name) +
                 "\" cannot be reached: " + printer->dest.error;
    return false;
  }
  info.PrinterName = printer->dest.dest->name;
  return true;
}

uint32_t TCupsSpooler::StartDocPrinter(TPrinterHandle handle, const TDocInfo1& docInfo) {
  Printer* printer = Find(handle);
  if (!printer || printer->job != 0) return 0;
  cups::TDest& d = printer->dest;
  const std::string name = d.dest->name;
  if (!d.FetchInfo()) {
    lastError_ = "printer \"" + name + "\" cannot be reached: " + d.error;
    return 0;
  }
  // The bytes go to the printer untouched (no filter runs for raw data): only a printer whose own
  // language they are prints them.
  const std::optional<bool> takesText = cups::TakesOwnLanguage(d);
  if (!takesText) {
    lastError_ = "printer \"" + name + "\" cannot be reached: " + d.error;
    return 0;
  }
  if (!*takesText) {
    lastError_ =
        "printer \"" + name +
        "\" cannot print text mode: it expects a page description, not ESC/P or plain text";
    return 0;
  }
  const char* title = docInfo.pDocName ? docInfo.pDocName : "";
  int job = 0;
  cups::SetWait(d.http, WaitBounds().answer);
  cups_option_t* options = nullptr;
  const int count = cups::AddHoldOption(0, &options);
  const ipp_status_t created = cupsCreateDestJob(
      d.http, d.dest, d.info, &job, cups::IncompleteJobName(title).c_str(), count, options);
  cupsFreeOptions(count, options);
  if (created != IPP_STATUS_OK || job <= 0) {
    lastError_ = "printer \"" + name + "\" refused the job: " +
                 (cups::Failed(d.http) ? cups::LastFailure() : cupsLastErrorString());
    return 0;
  }
  printer->job = job;
  printer->title = title;
  cups::SetWaitEach(d.http, WaitBounds().data);
  if (cupsStartDestDocument(d.http, d.dest, d.info, job, title, CUPS_FORMAT_RAW, 0, nullptr, 1) !=
      HTTP_STATUS_CONTINUE) {
    lastError_ = "printer \"" + name + "\" refused the document: " +
                 (cups::Failed(d.http) ? cups::LastFailure() : cupsLastErrorString());
    AbortPrinter(handle);
    return 0;
  }
  printer->inDocument = true;
  return static_cast<uint32_t>(job);
}

// A write that the server does not take in time is dropped by libcups with no error of its own;
// the connection remembers it, so every write looks there too.
bool TCupsSpooler::WritePrinter(TPrinterHandle handle, const void* data, uint32_t count,
                                uint32_t& written) {
  written = 0;
  Printer* printer = Find(handle);
  if (!printer || !printer->inDocument) return false;
  http_t* http = printer->dest.http;
  if (cupsWriteRequestData(http, static_cast<const char*>(data), count) != HTTP_STATUS_CONTINUE ||
      cups::Failed(http)) {
    lastError_ = cups::Failed(http) ? cups::LastFailure() : cupsLastErrorString();
    lastErrorCode_ = httpError(http);
    return false;
  }
  written = count;
  return true;
}

bool TCupsSpooler::EndDocPrinter(TPrinterHandle handle) {
  Printer* printer = Find(handle);
  if (!printer || !printer->inDocument) return false;
  cups::TDest& d = printer->dest;
  printer->inDocument = false;
  if (cups::Failed(d.http)) {
    lastError_ = cups::LastFailure();
    return false;
  }
  if (cupsFinishDestDocument(d.http, d.dest, d.info) != IPP_STATUS_OK || cups::Failed(d.http)) {
    lastError_ = cups::Failed(d.http) ? cups::LastFailure() : cupsLastErrorString();
    return false;
  }
  cups::SetWait(d.http, WaitBounds().answer);
  if (!cups::ReleaseJob(d.http, printer->job, printer->title, lastError_))
    return false;  // still held: abandoning the document cancels it
  const int job = printer->job;
  printer->job = 0;
  // The server holds the whole document: with an event loop to tell it, the job's end is told
  // later; otherwise it is waited for here a moment.
  if (cups::CanTellLater()) {
    cups::WatchJob(cups::ThisServer(), d.dest->name, job, printer->title);
    return true;
  }
  cups::SetWait(d.http, WaitBounds().answer + WaitBounds().jobState);
  lastError_ = cups::JobFailure(d.http, job);
  return lastError_.empty();
}

// The job is cancelled through a connection of its own, since the document's connection may be
// in the middle of sending it; that one is shut down, so nothing more reaches the job. A server
// that does not answer has the held job cancelled once it answers again.
bool TCupsSpooler::AbortPrinter(TPrinterHandle handle) {
  Printer* printer = Find(handle);
  if (!printer || printer->job == 0) return false;
  if (printer->inDocument) httpShutdown(printer->dest.http);
  printer->inDocument = false;
  const bool cancelled = cups::CancelJob(printer->dest.dest, printer->job, &lastError_);
  printer->job = 0;
  return cancelled;
}

// The server's reasons and the queue names are UTF-8; the engine's messages are in the ANSI page.
std::string TCupsSpooler::LastError() {
  return AnsiFromUtf8(lastError_);
}

bool TCupsSpooler::ClosePrinter(TPrinterHandle handle) {
  return printers_.erase(handle) == 1;
}
