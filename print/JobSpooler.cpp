// Copies of a raw document: its bytes are kept in a temporary file while they are sent, and sent
// again for each further copy when the document ends, so that memory stays flat for any length.
#include "print/JobSpooler.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system/CodePage.h"

namespace qor {

class JobSpooler::Document : public TRawDocument {
 public:
  Document(std::unique_ptr<TRawDocument> inner, JobSpooler& spooler)
      : inner_(std::move(inner)), spooler_(spooler) {
    if (spooler_.copies_ > 1) kept_ = std::tmpfile();
  }
  ~Document() override {
    if (kept_) std::fclose(kept_);
  }

  bool Write(const void* data, uint32_t count) override {
    if (!inner_->Write(data, count)) return false;
    if (spooler_.copies_ > 1 && !Keep(data, count)) return false;
    return true;
  }

  bool End() override {
    for (int copy = 2; copy <= spooler_.copies_; ++copy)
      if (!SendKeptAgain()) return false;
    if (!inner_->End()) return false;
    spooler_.ended_.push_back(static_cast<int>(inner_->JobNumber()));
    return true;
  }

  bool Cancel() override { return inner_->Cancel(); }
  uint32_t JobNumber() const override { return inner_->JobNumber(); }
  // A spooler's reasons are in the ANSI page.
  std::string LastError() const override {
    return error_.empty() ? inner_->LastError() : AnsiFromUtf8(error_);
  }
  int LastErrorCode() const override { return errorCode_ ? errorCode_ : inner_->LastErrorCode(); }

 private:
  // The reason in the user's language, what taking the system's words as %1; kept in UTF-8, as
  // it may be made on the thread that hands the document over.
  bool Fail(const char* what) {
    errorCode_ = errno ? errno : EIO;
    error_ = QCoreApplication::translate("PrintJob", what)
                 .arg(QString::fromLocal8Bit(std::strerror(errorCode_)))
                 .toStdString();
    return false;
  }
  bool Keep(const void* data, uint32_t count) {
    if (!kept_ || std::fwrite(data, 1, count, kept_) != count)
      return Fail(QT_TRANSLATE_NOOP("PrintJob", "cannot keep the document for its copies: %1"));
    return true;
  }
  bool SendKeptAgain() {
    const char* const cannotRead =
        QT_TRANSLATE_NOOP("PrintJob", "cannot read the document back for its copies: %1");
    if (!kept_ || std::fflush(kept_) != 0 || std::fseek(kept_, 0, SEEK_SET) != 0)
      return Fail(cannotRead);
    char buffer[65536];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, kept_))
      if (!inner_->Write(buffer, static_cast<uint32_t>(n))) return false;
    if (std::ferror(kept_)) return Fail(cannotRead);
    return std::fseek(kept_, 0, SEEK_END) == 0 ||
           Fail(QT_TRANSLATE_NOOP("PrintJob", "cannot read the document back: %1"));
  }

  std::unique_ptr<TRawDocument> inner_;
  JobSpooler& spooler_;
  std::FILE* kept_ = nullptr;
  std::string error_;  // UTF-8
  int errorCode_ = 0;
};

class JobSpooler::Printer : public TSpoolerPrinter {
 public:
  Printer(std::unique_ptr<TSpoolerPrinter> inner, JobSpooler& spooler)
      : inner_(std::move(inner)), spooler_(spooler) {}
  bool Confirm(TPrinterInfo& info) override { return inner_->Confirm(info); }
  std::unique_ptr<TRawDocument> StartRawDocument(const TDocInfo& doc) override {
    std::unique_ptr<TRawDocument> started = inner_->StartRawDocument(doc);
    if (!started) return nullptr;
    return std::make_unique<Document>(std::move(started), spooler_);
  }
  std::string LastError() const override { return inner_->LastError(); }

 private:
  std::unique_ptr<TSpoolerPrinter> inner_;
  JobSpooler& spooler_;
};

std::unique_ptr<TSpoolerPrinter> JobSpooler::OpenPrinter(const std::string& printerName) {
  std::unique_ptr<TSpoolerPrinter> opened = Spooler().OpenPrinter(printerName);
  if (!opened) {
    lastError_ = Spooler().LastError();
    return nullptr;
  }
  lastError_.clear();
  return std::make_unique<Printer>(std::move(opened), *this);
}

}  // namespace qor
