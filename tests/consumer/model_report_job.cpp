// An outside program prints a QStandardItemModel into a qor::PrintJob with qor::printReport, and
// fits a UTF-8 cell with qor::FitColumns, through the headers the reference documents for both:
// the file holds the report in UTF-8 (titles centred as the grid report centres them), every
// column in its place.
#include <qorprint/print/ModelReportJob.h>
#include <qorprint/print/TextColumns.h>

#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int Fail(const QString& what) {
  std::fprintf(stderr, "model_report_job: %s\n", qUtf8Printable(what));
  return 1;
}

}  // namespace

int main() {
  QStandardItemModel model(0, 2);
  model.setHorizontalHeaderLabels({u"Name"_s, u"No"_s});
  int number = 1;
  for (const QString& name : {u"Zoë"_s, u"Łukasz"_s, u"東京"_s}) {
    auto* cell = new QStandardItem(QString::number(number++));
    cell->setTextAlignment(Qt::AlignRight);
    model.appendRow({new QStandardItem(name), cell});
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(u"report.txt"_s);
  try {
    TQorPrintSet settings;
    settings.Title = "";
    qor::PrintJob job(settings, qor::Destination::textFile(path));
    qor::printReport(job, qor::ModelReport(model));
    job.finish();
  } catch (const qor::PrintException& error) {
    return Fail(error.message());
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Fail(u"no file at "_s + path);
  const QString text = QString::fromUtf8(file.readAll());
  for (const QString& line : {u" Name |No"_s, u"Zoë   | 1"_s, u"Łukasz| 2"_s, u"東京  | 3"_s})
    if (!text.contains(line)) return Fail(u"no line \""_s + line + u"\" in:\n"_s + text);

  if (qor::FitColumns("東京x", 4, taRight) != "東京" ||
      qor::FitColumns("Zoë", 5, taRight) != "  Zoë")
    return Fail(u"FitColumns cut or padded wrongly"_s);
  return 0;
}
