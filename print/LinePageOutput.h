#pragma once

// The page layout in lines that text mode and file mode share: the top margin with the page
// number, the body lines, the bottom lines with the number, and a form feed at the end of a page.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "../platform/printer/Spooler.h"
#include "../platform/system/TextFile.h"
#include "QorOutput.h"

class TQorPrintSet;
namespace qor {
class CodePageEncoder;
}

namespace qor {

class TLinePageOutput : public TQorOutput {
 public:
  void BeginPage(const TPageView& page, std::string& numberText) override;
  bool Fits(const TPageView& page) override { return page.CurY < page.BottomY; }
  int32_t Advance() override { return 1; }
  void EndPage(const TPageView& page) override { FinishPage(page); }

 protected:
  explicit TLinePageOutput(const TQorPrintSet* settings);
  ~TLinePageOutput() override;

  // The form feed and, with numbers at the bottom, the lines down to the number.
  void FinishPage(const TPageView& page);
  // Writes the layout's bytes to the output.
  virtual void Write(const std::string& bytes) = 0;
  // A line as it shows on the sheet, told before its bytes are written (outputs that show pages
  // take it; the printers do not need it).
  virtual void Shown(std::string_view) {}
  // The form feed that ends a page was written.
  virtual void PageEnded() {}
  // The columns text takes on the output's lines: a byte each for ANSI text; UTF-8 text as a
  // monospaced editor shows it (wide characters take two).
  virtual int32_t Columns(std::string_view text) const;
  // UTF-8 text in the output's code page (encoder_), what it lacks told to the document.
  const std::string& Encoded(std::string_view utf8);

  const TQorPrintSet* settings_;
  std::string line_;  // reused buffer of a body line
  // UTF-8 text: the code page the output writes in; none writes UTF-8 as it is.
  std::unique_ptr<qor::CodePageEncoder> encoder_;
  std::string encoded_;  // reused buffer of Encoded
};

// Text mode: ESC/P bytes in the printer's OEM code page into a raw spooler job.
class TEscpOutput : public TLinePageOutput {
 public:
  // The engine's records of the spooler job, which it keeps under their own names.
  struct TRecords {
    std::string& DeviceName;
    intptr_t& DeviceMode;
    std::unique_ptr<TSpoolerPrinter>& PrinterHandle;
    std::unique_ptr<TPrinterInfo>& PrinterInfo;
    std::unique_ptr<TDocInfo>& DocInfo;
    char* OemBuffer;
    int16_t OemBufferSize;
  };
  TEscpOutput(const TQorPrintSet* settings, TPrinter& device, TSpooler& spooler, TRecords records)
      : TLinePageOutput(settings), device_(device), spooler_(spooler), records_(records) {}

  TPageUnit Unit() const override { return TPageUnit::Characters; }
  TPrinter& Device() override { return device_; }
  bool NeedsAPage() const override { return true; }
  void BeginDocument(const TPageGeometry& geometry) override;
  void Line(const TPageView& page, std::string_view text) override;
  void End(const TPageView& page, const THandOver& handOver) override;
  void Abandon(const TPageView& page, TAbandon why, const THandOver& handOver) override;
  void Release() override { ReleaseSpooler(); }
  void WriteRaw(const std::string& text) override;
  void ReleaseSpooler() override;

 protected:
  // The printer's code page in UTF-8 documents: one cell a character, as each prints as a byte.
  int32_t Columns(std::string_view text) const override;
  void Write(const std::string& bytes) override { WriteRaw(bytes); }
  // The raw job: the spooler's, or another that keeps the bytes (the preview's).
  virtual void OpenJob();
  virtual void Send(const char* data, std::size_t length);
  virtual bool EndJob();
  virtual bool CancelJob();
  // Why the job's last operation failed; empty when nobody says.
  virtual std::string JobError() const;

 private:
  void BodyLine(const TPageView& page, std::string_view text);
  void EndText(const TPageView& page, bool finishPage, const THandOver& handOver);
  void CancelText();

  TPrinter& device_;
  TSpooler& spooler_;
  TRecords records_;
  std::unique_ptr<TRawDocument> document_;  // the started document until it is ended or cancelled
  bool spoolerBroken_ = false;              // a write into the spooler failed
};

// File mode: the same pages as plain text in a file, in the ANSI code page.
class TTextFileOutput : public TLinePageOutput {
 public:
  TTextFileOutput(const TQorPrintSet* settings, TPrinter& device, TTextFile& file)
      : TLinePageOutput(settings), device_(device), file_(file) {}

  TPageUnit Unit() const override { return TPageUnit::FileLines; }
  TPrinter& Device() override { return device_; }
  bool NeedsAPage() const override { return false; }
  void Open() override;
  void BeginDocument(const TPageGeometry&) override {}
  void Line(const TPageView& page, std::string_view text) override;
  void End(const TPageView& page, const THandOver& handOver) override;
  void Abandon(const TPageView& page, TAbandon why, const THandOver& handOver) override;
  void Release() override;
  void WriteRaw(const std::string& text) override;

 protected:
  void Write(const std::string& bytes) override { WriteRaw(bytes); }
  void EndFile(const TPageView& page, bool finishPage);

  TPrinter& device_;
  TTextFile& file_;
};

}  // namespace qor
