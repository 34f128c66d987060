// Lines of 128 characters drawn into a PDF at 600 dpi in Courier New 12.
//   GraphicsBench engine N   graphics mode of the engine on "Print to PDF"
//   GraphicsBench qpainter N the same through Qt's PDF engine (the earlier way)
//   GraphicsBench bare N     a bare loop of QPainter::drawText with a clip, the floor
//   GraphicsBench fallback N graphics mode with each line ending in 0x7F, a character the font
//                            lacks: Qt draws it from a fallback font (a CJK one when installed)
//   GraphicsBench utf8 N     graphics mode of a UTF-8 document (each line shaped as Unicode)
//   GraphicsBench utf8-cjk N the same, each line ending in two CJK characters, which a fallback
//                            font draws into the cells of the text font
// Both write into the current directory.
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/BenchSupport.h"
#include "platform/printer/SystemPrinter.h"
#include "print/QorPrint.h"

using namespace qor;

namespace {

int Engine(long count, bool throughQPainter, bool fallback = false, bool utf8 = false) {
  auto system = std::make_unique<TSystemPrinter>();  // Print to PDF when no CUPS server answers
  system->SetDrawThroughQPainter(throughQPainter);
  SetPrinter(std::move(system));
  TQorPrintSet settings;
  settings.Mode = 1;
  settings.PageWidth = 400;  // wide enough for the whole line
  TQorPrinter printer;
  if (utf8) printer.SetTextEncoding(qor::TextEncoding::Utf8);
  const auto start = std::chrono::steady_clock::now();
  if (!printer.BeginDoc(&settings)) {
    std::fprintf(stderr, "%s\n", printer.LastError().c_str());
    return 1;
  }
  std::string line = BenchLine(0);
  if (fallback && utf8) line.replace(line.size() - 4, 4, "\xe6\x9d\xb1\xe4\xba\xac");  // 東京
  if (fallback && !utf8) line.back() = '\x7f';
  for (long i = 0; i < count; ++i) {
    NumberBenchLine(line, i);
    printer.Print(line);
  }
  printer.EndDoc();
  Report(throughQPainter ? "engine through QPainter (earlier)" : "engine, graphics mode into a PDF",
         count, Seconds(start));
  return 0;
}

int Bare(long count) {
  const auto start = std::chrono::steady_clock::now();
  QPdfWriter writer("bare.pdf");
  writer.setResolution(600);
  writer.setPageLayout(QPageLayout(QPageSize(QSizeF(400, 297), QPageSize::Millimeter),
                                   QPageLayout::Portrait, QMarginsF()));
  QPainter painter(&writer);
  QFont font("Courier New");
  font.setPixelSize(100);
  painter.setFont(font);
  const QFontMetrics metrics(font, &writer);
  const int left = 472, top = 472, bottom = 6543, right = 9212, step = metrics.height();
  int y = top;
  std::string line = BenchLine(0);
  for (long i = 0; i < count; ++i) {
    if (y + 100 > bottom) {
      writer.newPage();
      y = top;
    }
    NumberBenchLine(line, i);
    painter.setClipRect(QRect(left, y, right - left, bottom - y));
    painter.drawText(QPoint(left, y + metrics.ascent()), QString::fromLatin1(line.data(), 128));
    y += step;
  }
  painter.end();
  Report("bare QPainter loop into a PDF", count, Seconds(start));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 3) return 2;
  const long count = std::atol(argv[2]);
  if (!std::strcmp(argv[1], "bare")) return Bare(count);
  if (!std::strcmp(argv[1], "fallback")) return Engine(count, false, true);
  if (!std::strcmp(argv[1], "utf8")) return Engine(count, false, false, true);
  if (!std::strcmp(argv[1], "utf8-cjk")) return Engine(count, false, true, true);
  return Engine(count, !std::strcmp(argv[1], "qpainter"));
}
