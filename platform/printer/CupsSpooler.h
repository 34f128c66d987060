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
// accept raw bytes and print nothing. Every write is checked. A job is held, named as incomplete,
// until its document is complete, so a document cut off midway is never printed; such a job is
// cancelled, if need be once the server answers again. The end of a document hands the job's
// watch to the event loop where one runs, and otherwise waits a moment for the job's state, so a
// job the server drops, stops or aborts is reported.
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
  // In the ANSI page, ready to follow the engine's own text: "printer "X" refused the job: ...".
  std::string LastError() override;
  int LastErrorCode() override { return lastErrorCode_; }

 private:
  struct Printer;
  Printer* Find(TPrinterHandle handle);

  std::map<TPrinterHandle, std::unique_ptr<Printer>> printers_;
  TPrinterHandle next_ = 1;
  std::string lastError_;
  int lastErrorCode_ = 0;
};
