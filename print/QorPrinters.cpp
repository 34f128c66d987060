// The printer list and the choice of a printer by name, on the platform printer.
#include "platform/printer/Cups.h"
#include "platform/printer/Printer.h"
#include "print/QorPrint.h"

namespace qor {

// Builds one entry per name the platform printer lists, in its order. Current and Default compare
// each position with the device's indices, so a negative index marks no entry. Accepting is true
// for kPrintToPdf; otherwise it is true only when the CUPS destination list, fetched once, holds
// the name and reports it accepting.
std::vector<TQorPrinterEntry> QorPrinters() {
  TPrinter& device = qor::Printer();
  const std::vector<std::string> names = device.Printers();
  const int current = device.PrinterIndex();
  const int defaultIndex = device.DefaultPrinterIndex();
  const cups::TDestinations destinations = cups::Destinations();  // one question for the list
  std::vector<TQorPrinterEntry> printers;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int index = static_cast<int>(i);
    const cups::TDestination* listed = destinations.Find(names[i]);
    TQorPrinterEntry entry;
    entry.Name = names[i];
    entry.Current = index == current;
    entry.Default = index == defaultIndex;
    entry.Accepting = names[i] == kPrintToPdf || (listed && listed->accepting);
    entry.State = device.PrinterState(index);
    printers.push_back(std::move(entry));
  }
  return printers;
}

// Picks the first exact, case-sensitive name match. With no match, the current printer stays as it
// was and false is returned.
bool SelectPrinter(const std::string& name) {
  TPrinter& device = qor::Printer();
  const std::vector<std::string> names = device.Printers();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      device.SetPrinterIndex(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

}  // namespace qor
