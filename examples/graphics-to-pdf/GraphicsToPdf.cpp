// Graphics mode on "Print to PDF": the document becomes "<title>.pdf" in the current folder.
// Graphics mode draws with Qt's fonts, so the program makes a QGuiApplication first.
#include <qorprint/print/QorPrint.h>

#include <QGuiApplication>
#include <cstdio>
#include <string>

using namespace qor;

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  SelectPrinter("Print to PDF");

  TQorPrintSet& settings = PrintSet();
  settings.Mode = qmGraphics;
  settings.Title = "Graphics example";
  settings.NumberOnFirstPage = true;
  settings.NumberAlignment = taRight;

  TQorPrinter& printer = QorPrinter();
  if (!printer.BeginDoc(&settings)) {
    std::fprintf(stderr, "Cannot print: %s\n", printer.LastError().c_str());
    return 1;
  }
  try {
    for (int i = 1; i <= 100 && printer.MorePages(); ++i)
      printer.Print(FitText(std::to_string(i), 4, taRight) + "  a line in the text font");
    printer.EndDoc();
  } catch (const EPrinterError& error) {
    if (printer.Printing()) printer.Abort();
    std::fprintf(stderr, "Printing failed: %s\n", error.what());
    return 1;
  }
  std::printf("Wrote \"%s.pdf\"\n", settings.Title.c_str());
  return 0;
}
