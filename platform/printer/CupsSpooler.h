#pragma once

#include <memory>

#include "Spooler.h"

namespace qor {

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

  std::unique_ptr<TSpoolerPrinter> OpenPrinter(const std::string& printerName) override;
  // In the ANSI page, ready to follow the engine's own text: "printer "X" cannot be reached: ...".
  std::string LastError() const override;

 private:
  std::string lastError_;
};

}  // namespace qor
