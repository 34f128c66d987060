#pragma once

#include "Printer.h"
#include "Spooler.h"

namespace qor {

class TClock;
class TCommonDialogs;
struct TWaitBounds;

/// The services a print engine and the print setup dialog work through: the spooler, the
/// printer object (the printer list and the current printer), the clock, and the common
/// dialogs. A service left null is the program's own (Spooler(), Printer(), WaitClock(),
/// CommonDialogs()), so a default context follows whatever the program sets; a service given
/// here must outlive every document and dialog that uses the context.
///
/// The bounds of waits (WaitBounds) are program-wide: the connections to a print server, the
/// memory of one that did not answer and the watch of jobs are shared by every context.
struct TPrintContext {
  TSpooler* spooler = nullptr;
  TPrinter* printer = nullptr;
  TClock* clock = nullptr;
  TCommonDialogs* dialogs = nullptr;

  TSpooler& Spooler() const;
  TPrinter& Printer() const;
  TClock& Clock() const;
  TWaitBounds Bounds() const;
};

/// The context whose every service is the program's own.
const TPrintContext& DefaultPrintContext();

}  // namespace qor
