// A QStandardItemModel printed as the grid report prints a grid, in the three modes: file mode
// to FOLDER/people.txt, graphics mode to "Print to PDF" (FOLDER/People.pdf) and, when a CUPS
// queue is named, text mode to that queue. Graphics mode draws with Qt's fonts, so the program
// makes a QGuiApplication first.
#include <qorprint/print/ModelReport.h>
#include <qorprint/print/QorPrint.h>

#include <QDir>
#include <QGuiApplication>
#include <QStandardItemModel>
#include <cstdio>
#include <string>

using namespace qor;

namespace {

void FillModel(QStandardItemModel& model) {
  model.setHorizontalHeaderLabels({"Id", "Name", "City"});
  const char16_t* people[][2] = {{u"Zo\u00eb Berg", u"Oslo"},
                                 {u"\u0141ukasz Nowak", u"Krak\u00f3w"},
                                 {u"Olena Koval", u"\u041a\u0438\u0457\u0432"}};
  int id = 0;
  for (const auto& person : people) {
    auto* number = new QStandardItem(QString::number(++id));
    number->setTextAlignment(Qt::AlignRight);
    model.appendRow({number, new QStandardItem(QString::fromUtf16(person[0])),
                     new QStandardItem(QString::fromUtf16(person[1]))});
  }
}

// One mode's documents; false, after telling why, when they could not be printed.
bool PrintIn(const qor::ModelReport& report, uint8_t mode, const char* what) {
  TQorPrintSet& settings = PrintSet();
  settings.Mode = mode;
  TQorPrinter& printer = QorPrinter();
  try {
    if (!report.printDocuments(printer, settings)) {
      std::fprintf(stderr, "Cannot print %s: %s\n", what, printer.LastError().c_str());
      return false;
    }
  } catch (const EPrinterError& error) {  // the document was abandoned
    std::fprintf(stderr, "Printing %s failed: %s\n", what, error.what());
    return false;
  }
  std::printf("Printed %s\n", what);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s FOLDER [QUEUE]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  QStandardItemModel model;
  FillModel(model);
  // Every column, as wide as its widest text; the numbers right-aligned as the model says.
  const qor::ModelReport report(model);

  TQorPrintSet& settings = PrintSet();
  settings.Title = "People";
  settings.FileName = folder + "/people.txt";
  bool printed = PrintIn(report, qmFile, "to people.txt");

  // "Print to PDF" writes "<title>.pdf" into the current folder.
  QDir::setCurrent(QString::fromLocal8Bit(folder.c_str()));
  SelectPrinter("Print to PDF");
  printed = PrintIn(report, qmGraphics, "to People.pdf") && printed;

  if (argc == 3) {
    if (!SelectPrinter(argv[2])) {
      std::fprintf(stderr, "No printer \"%s\"\n", argv[2]);
      return 1;
    }
    printed = PrintIn(report, qmText, "to the queue") && printed;
  }
  return printed ? 0 : 1;
}
