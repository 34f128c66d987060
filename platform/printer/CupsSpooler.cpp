#include "platform/printer/CupsSpooler.h"

#include "platform/printer/Cups.h"
#include "platform/printer/CupsConnection.h"
#include "platform/printer/JobWatch.h"
#include "platform/printer/Printer.h"
#include "platform/printer/Reasons.h"
#include "platform/system/BrokenPipe.h"
#include "platform/system/CodePage.h"
#include "platform/system/Waits.h"

namespace qor {

namespace {

// Why a printer cannot be reached, in UTF-8 as the server's reason that ends it.
std::string Unreachable(const std::string& printer, const std::string& why) {
  return ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "printer \"%1\" cannot be reached: %2"),
                    Utf8Arg(printer), Utf8Arg(why));
}

// A raw job on a destination. It shares the destination's connection with its printer, so either
// may be released first.
class TCupsDocument : public TRawDocument {
 public:
  TCupsDocument(std::shared_ptr<cups::TDest> dest, int job, std::string title)
      : dest_(std::move(dest)), job_(job), title_(std::move(title)) {}
  ~TCupsDocument() override {
    if (job_ != 0) Cancel();
  }

  // Sends the document's header; answers the server's reason when it refuses it (the job is then
  // cancelled with the document).
  std::string Begin();
  bool Write(const void* data, uint32_t count) override;
  bool End() override;
  bool Cancel() override;
  uint32_t JobNumber() const override { return static_cast<uint32_t>(number_); }
  // The server's reasons are UTF-8; the engine's messages are in the ANSI page.
  std::string LastError() const override { return AnsiFromUtf8(lastError_); }
  int LastErrorCode() const override { return lastErrorCode_; }

 private:
  std::shared_ptr<cups::TDest> dest_;
  int job_;                  // the job while it is held, 0 once released or cancelled
  int number_ = job_;        // the job's number for good
  std::string title_;        // its name once its document is whole
  bool inDocument_ = false;  // its document is being sent
  std::string lastError_;
  int lastErrorCode_ = 0;
};

class TCupsPrinter : public TSpoolerPrinter {
 public:
  explicit TCupsPrinter(std::shared_ptr<cups::TDest> dest) : dest_(std::move(dest)) {}

  bool Confirm(TPrinterInfo& info) override;
  std::unique_ptr<TRawDocument> StartRawDocument(const TDocInfo& doc) override;
  std::string LastError() const override { return AnsiFromUtf8(lastError_); }

 private:
  std::shared_ptr<cups::TDest> dest_;
  bool started_ = false;  // a printer takes one document
  std::string lastError_;
};

bool TCupsPrinter::Confirm(TPrinterInfo& info) {
  if (!dest_->FetchInfo()) {
    lastError_ = Unreachable(dest_->dest->name, dest_->error);
    return false;
  }
  info.PrinterName = dest_->dest->name;
  // Set on the server with "lpadmin -p NAME -o qor-code-page-default=CP866", or per user in
  // lpoptions.
  const char* codePage =
      cupsGetOption("qor-code-page", dest_->dest->num_options, dest_->dest->options);
  info.CodePage = codePage ? codePage : "";
  return true;
}

std::unique_ptr<TRawDocument> TCupsPrinter::StartRawDocument(const TDocInfo& doc) {
  if (started_) return nullptr;
  cups::TDest& d = *dest_;
  const std::string name = d.dest->name;
  if (!d.FetchInfo()) {
    lastError_ = Unreachable(name, d.error);
    return nullptr;
  }
  // The bytes go to the printer untouched (no filter runs for raw data): only a printer whose own
  // language they are prints them.
  const std::optional<bool> takesText = cups::TakesOwnLanguage(d);
  if (!takesText) {
    lastError_ = Unreachable(name, d.error);
    return nullptr;
  }
  if (!*takesText) {
    lastError_ = ReasonUtf8(QT_TRANSLATE_NOOP("Platform",
                                              "printer \"%1\" cannot print text mode: it expects a "
                                              "page description, not ESC/P or plain text"),
                            Utf8Arg(name));
    return nullptr;
  }
  int job = 0;
  cups::SetWait(d.http, WaitBounds().answer);
  cups_option_t* options = nullptr;
  const int count = cups::AddHoldOption(0, &options);
  const ipp_status_t created = cupsCreateDestJob(
      d.http, d.dest, d.info, &job, cups::IncompleteJobName(doc.DocName).c_str(), count, options);
  cupsFreeOptions(count, options);
  if (created != IPP_STATUS_OK || job <= 0) {
    lastError_ = ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "printer \"%1\" refused the job: %2"),
                            Utf8Arg(name), Utf8Arg(cups::WhyFailed(d.http)));
    return nullptr;
  }
  started_ = true;
  auto document = std::make_unique<TCupsDocument>(dest_, job, doc.DocName);
  const std::string refused = document->Begin();
  if (!refused.empty()) {
    lastError_ =
        ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "printer \"%1\" refused the document: %2"),
                   Utf8Arg(name), Utf8Arg(refused));
    return nullptr;  // its job is cancelled with it
  }
  return document;
}

std::string TCupsDocument::Begin() {
  cups::TDest& d = *dest_;
  cups::SetWaitEach(d.http, WaitBounds().data);
  if (cupsStartDestDocument(d.http, d.dest, d.info, job_, title_.c_str(), CUPS_FORMAT_RAW, 0,
                            nullptr, 1) != HTTP_STATUS_CONTINUE)
    return cups::WhyFailed(d.http);
  inDocument_ = true;
  return {};
}

// A write that the server does not take in time is dropped by libcups with no error of its own;
// the connection remembers it, so every write looks there too.
bool TCupsDocument::Write(const void* data, uint32_t count) {
  if (!inDocument_) return false;
  http_t* http = dest_->http;
  if (cupsWriteRequestData(http, static_cast<const char*>(data), count) != HTTP_STATUS_CONTINUE ||
      cups::Failed(http)) {
    lastError_ = cups::WhyFailed(http);
    lastErrorCode_ = httpError(http);
    return false;
  }
  return true;
}

bool TCupsDocument::End() {
  if (!inDocument_) return false;
  cups::TDest& d = *dest_;
  inDocument_ = false;
  if (cups::Failed(d.http)) {
    lastError_ = cups::FailureOf(d.http);
    return false;
  }
  if (cupsFinishDestDocument(d.http, d.dest, d.info) != IPP_STATUS_OK || cups::Failed(d.http)) {
    lastError_ = cups::WhyFailed(d.http);
    return false;
  }
  cups::SetWait(d.http, WaitBounds().answer);
  if (!cups::ReleaseJob(d.http, job_, title_, lastError_))
    return false;  // still held: abandoning the document cancels it
  const int job = job_;
  job_ = 0;
  // The server holds the whole document: with an event loop to tell it, the job's end is told
  // later; otherwise it is waited for here a moment.
  if (cups::CanTellLater()) {
    cups::WatchJob(cups::ThisServer(), d.dest->name, job, title_);
    return true;
  }
  cups::SetWait(d.http, WaitBounds().answer + WaitBounds().jobState);
  lastError_ = cups::JobFailure(d.http, job);
  return lastError_.empty();
}

// The job is cancelled through a connection of its own, since the document's connection may be
// in the middle of sending it; that one is shut down, so nothing more reaches the job. A server
// that does not answer has the held job cancelled once it answers again.
bool TCupsDocument::Cancel() {
  if (job_ == 0) return false;
  if (inDocument_) httpShutdown(dest_->http);
  inDocument_ = false;
  const bool cancelled = cups::CancelJob(dest_->dest, job_, &lastError_);
  job_ = 0;
  return cancelled;
}

}  // namespace

TCupsSpooler::TCupsSpooler() {
  IgnoreBrokenPipeSignal();  // a server that goes away mid-document gives a write error
  cups::ResumeUnfinished();  // held jobs of documents an earlier run could not finish
}

TCupsSpooler::~TCupsSpooler() = default;

std::unique_ptr<TSpoolerPrinter> TCupsSpooler::OpenPrinter(const std::string& printerName) {
  if (printerName == kPrintToPdf) {
    lastError_ =
        ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "\"%1\" is not a printer of the print server"),
                   Utf8Arg(printerName));
    return nullptr;
  }
  auto dest = std::make_shared<cups::TDest>();
  if (!dest->Open(printerName.c_str())) {
    lastError_ = Unreachable(printerName, dest->error);
    return nullptr;
  }
  return std::make_unique<TCupsPrinter>(std::move(dest));
}

std::string TCupsSpooler::LastError() const {
  return AnsiFromUtf8(lastError_);
}

}  // namespace qor
