#pragma once

// Makes the output of a document: the one place where the output mode is read.

#include <functional>
#include <memory>

#include "LinePageOutput.h"

class TQorPrinter;
class TQorPrintSet;

namespace qor {

class TTextFile;

// The engine's records that the outputs fill under their own names.
struct TOutputRecords {
  TEscpOutput::TRecords escp;
  TTextFile& file;
};

// Makes the output of a document that an engine opens in a mode with those settings (none: the
// engine's defaults); none for a mode the engine does not know.
using TOutputRoute = std::function<std::unique_ptr<TQorOutput>(TQorPrinter& engine, uint8_t mode,
                                                               const TQorPrintSet* settings,
                                                               const TOutputRecords& records)>;

// The output for a document: the route's while one is set, else the printing output of the mode
// on the program's printer object and spooler.
std::unique_ptr<TQorOutput> MakeOutput(TQorPrinter& engine, uint8_t mode,
                                       const TQorPrintSet* settings, const TOutputRecords& records);

// Sends the documents that engines open from now on to another output, such as a preview's,
// instead of the printer or the file (none: to their own again); answers the previous route.
// Documents already open keep their output.
TOutputRoute SetOutputRoute(TOutputRoute route);

}  // namespace qor
