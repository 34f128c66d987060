// The grid report over People.DB, beside the engine printing the same lines without a dataset,
// in file mode or in graphics mode ("Print to PDF": the PDF goes into the current directory).
//   ReportBench report FOLDER OUT   "Print Grid" on FOLDER/People.DB into the file OUT
//   ReportBench graphics FOLDER     "Print Grid" on FOLDER/People.DB in graphics mode
//   ReportBench lines N OUT         N lines of the report's shape through the engine into OUT
//   ReportBench graphics-lines N    the same in graphics mode
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/fPrint.h"
#include "bench/BenchSupport.h"
#include "data/QorDB.h"
#include "dialogs/DiPrint.h"
#include "platform/db/Session.h"
#include "platform/forms/Application.h"
#include "platform/system/Finalization.h"

using namespace qor;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TQtApplication application(argc, argv);
  if (argc < 2) return 2;
  const bool graphics =
      !std::strcmp(argv[1], "graphics") || !std::strcmp(argv[1], "graphics-lines");
  if (argc != (graphics ? 3 : 4)) return 2;
  if (!std::strcmp(argv[1], "lines") || !std::strcmp(argv[1], "graphics-lines")) {
    const long count = std::atol(argv[2]);
    TQorPrintSet settings;
    settings.Mode = graphics ? qmGraphics : qmFile;
    if (!graphics) settings.FileName = argv[3];
    TQorPrinter printer;
    const auto start = std::chrono::steady_clock::now();
    if (!printer.BeginDoc(&settings)) {
      std::fprintf(stderr, "%s\n", printer.LastError().c_str());
      return 1;
    }
    char line[160];
    for (long i = 1; i <= count; ++i) {
      std::snprintf(line, sizeof line, "%11ld|Person number %-26ld|%6ld|%6ld|%6ld|AB%-38ld", i, i,
                    i % 90, i % 6, i % 200, 1000000 + i);
      printer.Print(line);
    }
    printer.EndDoc();
    Report(graphics ? "engine alone, graphics mode" : "engine, the same lines, no dataset", count,
           Seconds(start));
    FinalizeUnits();
    return 0;
  }
  Session().ConfigMode = cmSession;
  Session().AddStandardAlias("QorExample", std::string(argv[2]) + "/", "PARADOX");
  Session().ConfigMode = cmAll;
  Application().CreateForm(Form1);
  InitQorApp(true);
  const long rows = static_cast<long>(Form1->Table1->RecordCount());
  const std::string out = graphics ? "" : argv[3];
  QTimer::singleShot(0, [&out, graphics] {
    DialPrint().EditFilename->setText(QString::fromStdString(out));
    DialPrint().RadioGroupMode->SetItemIndex(graphics ? qmGraphics : qmFile);
    DialPrint().OKBtn->click();
  });
  const auto start = std::chrono::steady_clock::now();
  Form1->Button1Click(Form1->Button1);
  Report(graphics ? "grid report, graphics mode" : "grid report, file mode", rows, Seconds(start));
  FinalizeUnits();
  return 0;
}
