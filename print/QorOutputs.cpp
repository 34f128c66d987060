/*
 * MakeOutput picks the output for each document an engine opens, and SetOutputRoute lets a caller
 * redirect that choice. Route() holds one function-local static route shared by both.
 * SetOutputRoute swaps a new route in and hands back the old one. MakeOutput defers to a set route
 * for every mode. Otherwise it builds the mode's own output on the engine context's printer and
 * spooler, or returns null for a mode it does not know.
 */
#include "print/QorOutputs.h"

#include "platform/printer/Printer.h"
#include "print/GraphicsOutput.h"
#include "print/QorPrint.h"

namespace qor {

namespace {

TOutputRoute& Route() {
  static TOutputRoute route;
  return route;
}

}  // namespace

TOutputRoute SetOutputRoute(TOutputRoute route) {
  // The swap leaves the old route in the parameter, so returning it gives the caller what to
  // restore later.
  std::swap(Route(), route);
  return route;
}

std::unique_ptr<TQorOutput> MakeOutput(TQorPrinter& engine, uint8_t mode,
                                       const TQorPrintSet* settings,
                                       const TOutputRecords& records) {
  // A set route answers for every mode, unknown ones included, so no built-in output is made while
  // it is in place.
  if (const TOutputRoute& route = Route()) return route(engine, mode, settings, records);
  const TPrintContext& context = engine.Context();
  switch (mode) {
    case qmText:
      return std::make_unique<TEscpOutput>(settings, context.Printer(), context.Spooler(),
                                           records.escp);
    case qmGraphics:
      return std::make_unique<TGraphicsOutput>(settings, context.Printer());
    case qmFile:
      return std::make_unique<TTextFileOutput>(settings, context.Printer(), records.file);
    default:
      return nullptr;
  }
}

}  // namespace qor
