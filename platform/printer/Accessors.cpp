// The program-wide printer and spooler objects, and the context that stands for them.
#include "platform/printer/CupsSpooler.h"
#include "platform/printer/PrintContext.h"
#include "platform/printer/Printer.h"
#include "platform/printer/Spooler.h"
#include "platform/printer/SystemPrinter.h"
#include "platform/system/Finalization.h"
#include "platform/system/Waits.h"

namespace qor {

namespace {

// The holder is made with new and never deleted, so it is still there for code that runs after
// other static objects are gone; its lambda builds the system printer.
TProgramObject<TPrinter>& ThePrinter() {
  static auto& printer = *new TProgramObject<TPrinter>(
      "Printer", TFinalizationStage::Platform, [] { return std::make_unique<TSystemPrinter>(); });
  return printer;
}

TProgramObject<TSpooler>& TheSpooler() {
  static auto& spooler = *new TProgramObject<TSpooler>(
      "Spooler", TFinalizationStage::Platform, [] { return std::make_unique<TCupsSpooler>(); });
  return spooler;
}

}  // namespace

// A context whose own spooler pointer is null falls back to the program-wide spooler; the printer
// and clock below fall back the same way.
TSpooler& TPrintContext::Spooler() const {
  return spooler ? *spooler : TheSpooler().Get();
}

TPrinter& TPrintContext::Printer() const {
  return printer ? *printer : ThePrinter().Get();
}

TClock& TPrintContext::Clock() const {
  return clock ? *clock : WaitClock();
}

// Every context answers the program-wide bounds, whatever it holds.
TWaitBounds TPrintContext::Bounds() const {
  return WaitBounds();
}

// Built once, default-constructed; the free Printer() and Spooler() below go through it and so
// take the same fallbacks as any context.
const TPrintContext& DefaultPrintContext() {
  static const TPrintContext context;
  return context;
}

TPrinter& Printer() {
  return DefaultPrintContext().Printer();
}

std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer) {
  return ThePrinter().Set(std::move(printer));
}

TSpooler& Spooler() {
  return DefaultPrintContext().Spooler();
}

std::unique_ptr<TSpooler> SetSpooler(std::unique_ptr<TSpooler> spooler) {
  return TheSpooler().Set(std::move(spooler));
}

}  // namespace qor
