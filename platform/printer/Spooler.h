#pragma once

#include <cstdint>
#include <memory>
#include <string>

// What the spooler confirmed of an opened printer: that it answers, under this name.
struct TPrinterInfo {
  std::string PrinterName;
};

// The name record of a document to start; the bytes go to the printer as they are, in the
// printer's own language.
struct TDocInfo {
  std::string DocName;
};

// A raw document started on an opened printer. Every operation answers its success and raises
// nothing. A document that is released neither ended nor cancelled is cancelled, so no half job
// stays queued.
class TRawDocument {
 public:
  virtual ~TRawDocument() = default;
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

// The printer spooler that text mode writes raw bytes into.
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
// Installs another spooler (a test double, say); answers the previous one.
std::unique_ptr<TSpooler> SetSpooler(std::unique_ptr<TSpooler> spooler);
