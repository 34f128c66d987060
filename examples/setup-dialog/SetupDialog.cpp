// The print setup dialog from a plain Qt program: the user chooses mode, printer, paper,
// numbering and fonts, and the program prints with what was chosen. A long document (give the
// number of lines on the command line, say 200000) shows how far it has come, with Cancel.
#include <qorprint/dialogs/DiPrint.h>
#include <qorprint/dialogs/QorProgress.h>
#include <qorprint/print/QorPrint.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

using namespace qor;

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const long lines = argc > 1 ? std::atol(argv[1]) : 20;
  TQorPrintSet& settings = PrintSet();
  settings.Title = "Chosen in the dialog";
  if (!DialPrint().Execute(settings)) return 0;  // the user cancelled

  TQorPrinter& printer = QorPrinter();
  // From here until it goes: after half a second a modal window with the page, the lines done
  // of `lines`, and Cancel.
  TQorProgressWindow progress(lines, printer);
  if (!printer.BeginDoc(&settings)) {
    std::fprintf(stderr, "Cannot print: %s\n", printer.LastError().c_str());
    return 1;
  }
  try {
    for (long i = 1; i <= lines && printer.MorePages(); ++i)
      printer.Print("Line " + std::to_string(i));
    printer.EndDoc();
  } catch (const EPrintCancelled&) {
    printer.Abort();  // nothing of the document is kept: no file, no job
    std::fprintf(stderr, "Cancelled\n");
    return 1;
  } catch (const EPrinterError& error) {
    if (printer.Printing()) printer.Abort();
    std::fprintf(stderr, "Printing failed: %s\n", error.what());
    return 1;
  }
  return 0;
}
