// Text mode: a short document sent as ESC/P bytes to the CUPS queue named on the command line.
// Needs no Qt application object.
#include <qorprint/print/QorPrint.h>

#include <cstdio>
#include <string>

using namespace qor;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s QUEUE\n", argv[0]);
    return 2;
  }
  if (!SelectPrinter(argv[1])) {
    std::fprintf(stderr, "No printer named %s. The printers are:\n", argv[1]);
    for (const TQorPrinterEntry& printer : QorPrinters())
      std::fprintf(stderr, "  %s%s\n", printer.Name.c_str(),
                   printer.Accepting ? "" : " (not accepting jobs)");
    return 1;
  }
  TQorPrintSet& settings = PrintSet();
  settings.Mode = qmText;
  settings.Title = "Delivery note";
  settings.TextPitch = 1;  // 10 characters per inch

  TQorPrinter& printer = QorPrinter();
  if (!printer.BeginDoc(&settings)) {
    std::fprintf(stderr, "Cannot print: %s\n", printer.LastError().c_str());
    return 1;
  }
  try {
    printer.Print(FitText("Item", 30, taLeft) + FitText("Qty", 6, taRight));
    printer.Print(DashString(36));
    // Unicode text is converted once, before FitText counts its characters (one byte each).
    printer.Print(FitText(AnsiText("Caf\xC3\xA9 cups"), 30, taLeft) + FitText("12", 6, taRight));
    printer.Print(FitText("Saucers", 30, taLeft) + FitText("12", 6, taRight));
    printer.EndDoc();
  } catch (const EPrinterError& error) {
    if (printer.Printing()) printer.Abort();
    std::fprintf(stderr, "Printing failed: %s\n", error.what());
    return 1;
  }
  std::printf("Sent to %s\n", argv[1]);
  return 0;
}
