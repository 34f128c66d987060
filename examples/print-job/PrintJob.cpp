// A line of Unicode text through a PrintJob, to the destination named on the command line:
//   print_job pdf FILE      a PDF file, drawn as graphics mode draws
//   print_job text FILE     a text file in UTF-8, as file mode writes
//   print_job printer NAME  a CUPS queue, as ESC/P bytes in the printer's code page (text mode)
// It says what the job produced and what the destination could not print. The PDF is drawn with
// Qt's fonts, so the program makes a QGuiApplication first.
#include <qorprint/print/PrintJob.h>

#include <QGuiApplication>
#include <cstdio>
#include <optional>

namespace {

std::optional<qor::Destination> DestinationOf(const QString& kind, const QString& target) {
  if (kind == "pdf") return qor::Destination::pdfFile(target);
  if (kind == "text") return qor::Destination::textFile(target);
  if (kind == "printer") return qor::Destination::printer(target);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<qor::Destination> destination =
      argc == 3 ? DestinationOf(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]))
                : std::nullopt;
  if (!destination) {
    std::fprintf(stderr, "usage: %s pdf FILE | text FILE | printer NAME\n", argv[0]);
    return 2;
  }
  QGuiApplication application(argc, argv);
  TQorPrintSet settings;
  settings.Mode = qmText;        // what a printer gets; the files decide their own mode
  settings.WithoutPages = true;  // the title, and no page numbers
  try {
    qor::PrintJob job(settings, *destination, QStringLiteral("Names"));
    job.print(QStringLiteral("Zoë Łukasz Ωmega Київ 13 東京"));
    job.finish();
    if (!job.outputFile().isEmpty()) std::printf("Wrote %s\n", qPrintable(job.outputFile()));
    for (int number : job.serverJobs())
      std::printf("Sent job %d to %s\n", number, qPrintable(job.printerName()));
    if (!job.lostCharacters().isEmpty())
      std::printf("Printed without: %s\n", qPrintable(job.lostCharacters()));
  } catch (const qor::PrintException& error) {
    std::fprintf(stderr, "Cannot print: %s\n", error.what());
    return 1;
  }
  return 0;
}
