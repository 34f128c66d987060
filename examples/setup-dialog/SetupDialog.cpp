// The print setup dialog from a plain Qt program: the user chooses mode, printer, paper,
// numbering and fonts, and the program prints with what was chosen.
#include <qorprint/dialogs/DiPrint.h>
#include <qorprint/print/QorPrint.h>

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TQorPrintSet& settings = PrintSet();
  settings.Title = "Chosen in the dialog";
  if (!DialPrint().Execute(settings)) return 0;  // the user cancelled

  TQorPrinter& printer = QorPrinter();
  if (!printer.BeginDoc(&settings)) {
    std::fprintf(stderr, "Cannot print: %s\n", printer.LastError().c_str());
    return 1;
  }
  try {
    for (int i = 1; i <= 20 && printer.MorePages(); ++i) printer.Print("Line " + std::to_string(i));
    printer.EndDoc();
  } catch (const EPrinterError& error) {
    if (printer.Printing()) printer.Abort();
    std::fprintf(stderr, "Printing failed: %s\n", error.what());
    return 1;
  }
  return 0;
}
