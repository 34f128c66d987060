#pragma once

// Makes the output of a document: the one place where the output mode is read.

#include <memory>

#include "LinePageOutput.h"

class TQorPrintSet;
class TTextFile;

// The engine's records that the outputs fill under their own names.
struct TOutputRecords {
  TEscpOutput::TRecords escp;
  TTextFile& file;
};

// The output for a document in the mode with those settings (none: the engine's defaults) on
// the program's printer object and spooler; none for a mode the engine does not know.
std::unique_ptr<TQorOutput> MakeOutput(uint8_t mode, const TQorPrintSet* settings,
                                       const TOutputRecords& records);
