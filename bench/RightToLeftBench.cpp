// Report lines of Hebrew (code page 1255) or Arabic (1256) names between numbers and Latin
// words, in graphics mode into a PDF at 600 dpi in Courier New 12.
//   RightToLeftBench writer hebrew|arabic N   our own PDF writer
//   RightToLeftBench qt hebrew|arabic N       Qt's PDF engine, as such jobs were printed before
// Writes into the current directory.
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/BenchSupport.h"
#include "platform/printer/SystemPrinter.h"
#include "platform/system/CodePage.h"
#include "print/QorPrint.h"

using namespace qor;

namespace {

// About 100 characters: an id, a name, a city in both scripts, an amount.
std::string Line(bool hebrew, long i) {
  char id[16];
  std::snprintf(id, sizeof id, "%07ld", i % 10000000L);
  if (hebrew)  // דוד כהן, Tel Aviv, תל אביב יפו
    return std::string(id) + " | \xe3\xe5\xe3 \xeb\xe4\xef \xe1\xef \xf9\xee\xf2\xe5\xef" +
           " | Tel Aviv | \xfa\xec \xe0\xe1\xe9\xe1 \xe9\xf4\xe5 | 12,345.67 | " +
           "\xee\xf9\xec\xe5\xed \xe7\xe5\xe3\xf9\xe9 | OK";
  // محمد علي, Cairo, القاهرة الجديدة
  return std::string(id) + " | \xe3\xcd\xe3\xcf \xda\xe1\xed \xc7\xe1\xd3\xe1\xc7\xe3" +
         " | Cairo | \xc7\xe1\xde\xc7\xe5\xd1\xc9 \xc7\xe1\xcc\xcf\xed\xcf\xc9 | 12,345.67 | " +
         "\xcf\xdd\xda \xd4\xe5\xd1\xed | OK";
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 4) return 2;
  const bool throughQt = !std::strcmp(argv[1], "qt");
  const bool hebrew = !std::strcmp(argv[2], "hebrew");
  const long count = std::atol(argv[3]);
  SetSystemCodePages(hebrew ? TCodePages{1255, 862} : TCodePages{1256, 720});
  auto system = std::make_unique<TSystemPrinter>();  // Print to PDF when no CUPS server answers
  system->SetDrawThroughQPainter(throughQt);
  SetPrinter(std::move(system));
  TQorPrintSet settings;
  settings.Mode = 1;
  TQorPrinter printer;
  const auto start = std::chrono::steady_clock::now();
  if (!printer.BeginDoc(&settings)) {
    std::fprintf(stderr, "%s\n", printer.LastError().c_str());
    return 1;
  }
  for (long i = 0; i < count; ++i) printer.Print(Line(hebrew, i));
  printer.EndDoc();
  Report(throughQt ? "through Qt's PDF engine" : "our PDF writer", count, Seconds(start));
  return 0;
}
