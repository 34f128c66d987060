// A QStandardItemModel printed as the grid report prints a grid, through print jobs in the three
// modes: a text file in UTF-8 (FOLDER/people.txt), a PDF file (FOLDER/people.pdf) and, when a
// CUPS queue is named, text mode to that queue, in its printer's code page. The PDF is drawn with
// Qt's fonts, so the program makes a QGuiApplication first.
#include <qorprint/print/ModelReportJob.h>

#include <QGuiApplication>
#include <QStandardItemModel>
#include <cstdio>

namespace {

void FillModel(QStandardItemModel& model) {
  model.setHorizontalHeaderLabels({"Id", "Name", "City"});
  const char16_t* people[][2] = {{u"Zo\u00eb Berg", u"Oslo"},
                                 {u"\u0141ukasz Nowak", u"Krak\u00f3w"},
                                 {u"Olena Koval", u"\u041a\u0438\u0457\u0432"},
                                 {u"\u03a9mega Sato", u"\u6771\u4eac"}};
  int id = 0;
  for (const auto& person : people) {
    auto* number = new QStandardItem(QString::number(++id));
    number->setTextAlignment(Qt::AlignRight);
    model.appendRow({number, new QStandardItem(QString::fromUtf16(person[0])),
                     new QStandardItem(QString::fromUtf16(person[1]))});
  }
}

// One job; false, after telling why, when it failed (it then left nothing behind).
bool PrintTo(const qor::Destination& destination, const TQorPrintSet& settings,
             const qor::ModelReport& report) {
  try {
    qor::PrintJob job(settings, destination, QStringLiteral("People"));
    qor::printReport(job, report);
    job.finish();
    if (!job.lostCharacters().isEmpty())
      std::printf("%s printed without: %s\n", qPrintable(destination.target()),
                  qPrintable(job.lostCharacters()));
  } catch (const qor::PrintException& error) {
    std::fprintf(stderr, "Cannot print to %s: %s\n", qPrintable(destination.target()),
                 error.what());
    return false;
  }
  std::printf("Printed to %s\n", qPrintable(destination.target()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s FOLDER [QUEUE]\n", argv[0]);
    return 2;
  }
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QStandardItemModel model;
  FillModel(model);
  // Every column, as wide as its widest text; the numbers right-aligned as the model says.
  const qor::ModelReport report(model);

  TQorPrintSet settings;
  settings.Mode = qmText;  // for the queue; the files decide their own mode
  bool printed = PrintTo(qor::Destination::textFile(folder + "/people.txt"), settings, report);
  printed = PrintTo(qor::Destination::pdfFile(folder + "/people.pdf"), settings, report) && printed;
  if (argc == 3)
    printed =
        PrintTo(qor::Destination::printer(QString::fromLocal8Bit(argv[2])), settings, report) &&
        printed;
  return printed ? 0 : 1;
}
