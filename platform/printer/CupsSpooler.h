#pragma once

#include <map>
#include <memory>

#include "Spooler.h"

namespace cups {
struct TDest;
}

// The spooler on CUPS: a printer is a CUPS destination, a document a raw job. Only a destination
// whose printer takes the bytes as its own language takes one (a raw queue, a driver for an
// ESC/P or text-only printer; see QueueLanguage.h): one that expects a page description would
// accept raw bytes and print nothing. Every write is checked, and the end of a document waits a
// moment for the job's state, so a job the server drops or aborts is reported. A job is held until
// its document is complete, so a document cut off midway is never printed.
class TCupsSpooler : public TSpooler {
 public:
  TCupsSpooler();
  ~TCupsSpooler() override;

  bool OpenPrinter(const std::string& printerName, TPrinterHandle& handle) override;
  bool GetPrinter(TPrinterHandle handle, TPrinterInfo2& info) override;
  uint32_t StartDocPrinter(TPrinterHandle handle, const TDocInfo1& docInfo) override;
  bool WritePrinter(TPrinterHandle handle, const void* data, uint32_t count,
                    uint32_t& written) override;
  bool EndDocPrinter(TPrinterHandle handle) override;
  bool AbortPrinter(TPrinterHandle handle) override;
  bool ClosePrinter(TPrinterHandle handle) override;
  std::string LastError() override { return lastError_; }

 private:
  struct Printer;
  Printer* Find(TPrinterHandle handle);

  std::map<TPrinterHandle, std::unique_ptr<Printer>> printers_;
  TPrinterHandle next_ = 1;
  std::string lastError_;
};
