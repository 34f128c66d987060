#include "print/QorOutputs.h"

#include "platform/printer/Printer.h"
#include "print/GraphicsOutput.h"
#include "print/QorPrint.h"

std::unique_ptr<TQorOutput> MakeOutput(uint8_t mode, const TQorPrintSet* settings,
                                       const TOutputRecords& records) {
  switch (mode) {
    case qmText:
      return std::make_unique<TEscpOutput>(settings, ::Printer(), Spooler(), records.escp);
    case qmGraphics:
      return std::make_unique<TGraphicsOutput>(settings, ::Printer());
    case qmFile:
      return std::make_unique<TTextFileOutput>(settings, ::Printer(), records.file);
    default:
      return nullptr;
  }
}
