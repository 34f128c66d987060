#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qor {

// What the spooler confirmed of an opened printer: that it answers, under this name.
struct TPrinterInfo {
  std::string PrinterName;
  // The code page the printer prints text in, as iconv names it, when the destination names one
  // (the CUPS option qor-code-page); empty: the locale's OEM page.
  std::string CodePage;
};

// The name record of a document to start; the bytes go to the printer as they are, in the
// printer's own language.
struct TDocInfo {
  std::string DocName;
};

// A raw document started on an opened printer. Every operation answers its success and raises
// nothing. A document that is released neither ended nor cancelled is cancelled, so no half job
// stays queued: an implementation cancels it in its destructor. The engine itself cancels every
// document it does not end, also after End failed, and writes nothing more after a failed Write.
class TRawDocument {
 public:
  virtual ~TRawDocument() = default;
  // Appends all count bytes to the document, or fails.
  virtual bool Write(const void* data, uint32_t count) = 0;
  // Hands the whole document to the printer.
  virtual bool End() = 0;
  // Cancels the document: nothing of it is printed.
  virtual bool Cancel() = 0;
  // The spooler's number of the job.
  virtual uint32_t JobNumber() const = 0;
  // Why the last failed operation failed, in the spooler's words; empty when it does not say.
  virtual std::string LastError() const { return {}; }
  // The operating system's error number of the last failed write, 0 when it gave none.
  virtual int LastErrorCode() const { return 0; }
};

// A printer the spooler opened; released, it is closed.
class TSpoolerPrinter {
 public:
  virtual ~TSpoolerPrinter() = default;
  // Asks the spooler whether the printer answers, and what it confirms of it.
  virtual bool Confirm(TPrinterInfo& info) = 0;
  // Starts a raw document; none when the spooler refuses it.
  virtual std::unique_ptr<TRawDocument> StartRawDocument(const TDocInfo& doc) = 0;
  // Why the last failed operation failed, in the spooler's words; empty when it does not say.
  virtual std::string LastError() const { return {}; }
};

// The printer spooler that text mode writes raw bytes into. A text-mode document opens the
// printer by the name of the current printer of its printer object (TPrintContext), asks Confirm,
// starts one raw document named "QorPrint", writes the ESC/P bytes in the OEM code page and ends
// it; each failure ends BeginDoc or the call in progress with the spooler's LastError in the
// message. A spooler of one's own (one that keeps the bytes for a program's tests, say) is given to
// one engine by TQorPrinter::SetContext or to the whole program by SetSpooler; either way it must
// outlive every document that uses it.
class TSpooler {
 public:
  virtual ~TSpooler() = default;
  // Opens a printer by its name; none when the spooler cannot.
  virtual std::unique_ptr<TSpoolerPrinter> OpenPrinter(const std::string& printerName) = 0;
  // Why the last opening failed, in the spooler's words; empty when it does not say.
  virtual std::string LastError() const { return {}; }
};

// The program's spooler, made on first use.
TSpooler& Spooler();
// Installs another spooler (a test double, say) for the engines of the default context, from
// their next document on; answers the previous one.
std::unique_ptr<TSpooler> SetSpooler(std::unique_ptr<TSpooler> spooler);

}  // namespace qor
