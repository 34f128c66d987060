// The printer list and the choice of a printer by name, on the platform printer.
#include "platform/printer/Cups.h"
#include "platform/printer/Printer.h"
#include "print/QorPrint.h"

std::vector<TQorPrinterEntry> QorPrinters() {
  TPrinter& device = ::Printer();
  const std::vector<std::string> names = device.Printers();
  const int current = device.PrinterIndex();
  std::vector<TQorPrinterEntry> printers;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool pdf = names[i] == kPrintToPdf;
    printers.push_back(
        {names[i], static_cast<int>(i) == current, pdf || cups::AcceptingJobs(names[i])});
  }
  return printers;
}

bool SelectPrinter(const std::string& name) {
  TPrinter& device = ::Printer();
  const std::vector<std::string> names = device.Printers();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      device.SetPrinterIndex(static_cast<int>(i));
      return true;
    }
  }
  return false;
}
