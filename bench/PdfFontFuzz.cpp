// Random jobs through the graphics mode's PDF writer: for each, a family of the machine (one a
// line on standard input, taken in turn), a random style, size and ANSI code page, and lines of
// random letters of that code page. Writes job<N>.pdf, job<N>.txt (the lines in UTF-8, as a reader
// of the PDF should get them back) and job<N>.info (what was drawn) into the current directory; a
// job that fails writes job<N>.error with the message instead.
//   PdfFontFuzz SEED JOBS [qpainter] < families
// With "qpainter", every job is drawn through Qt's PDF engine instead: the same jobs, to tell the
// writer's faults from those of the readers. Under code pages 1255 and 1256 jobs always go
// through Qt's engine; their lines are letters of the script and spaces, since a reader gives
// lines of mixed directions back in an order of its own.
#include <QGuiApplication>
#include <QTextLayout>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "platform/printer/SystemPrinter.h"
#include "platform/system/CodePage.h"
#include "print/QorPrint.h"

using namespace qor;

namespace {

// Whether Qt draws the character in the font, or in a font it falls back to (a symbol font has
// none: characters it lacks are not printed).
bool Drawn(const QFont& font, const QString& character) {
  QTextLayout layout(character, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  return !runs.isEmpty() && !runs[0].glyphIndexes().isEmpty() && runs[0].glyphIndexes()[0] != 0;
}

// The bytes of the code page that stand for a printable character the font draws; only
// right-to-left letters under a right-to-left code page.
std::vector<char> Letters(const QFont& font, bool rightToLeft) {
  std::vector<char> bytes;
  for (int b = 0x21; b < 0x100; ++b) {
    const QString c = UnicodeFromAnsi(std::string(1, static_cast<char>(b)));
    if (!Drawn(font, c)) continue;
    if (rightToLeft && (c.size() != 1 || !c[0].isLetter() ||
                        (c[0].direction() != QChar::DirR && c[0].direction() != QChar::DirAL)))
      continue;
    if (c.size() == 1 && c[0].isPrint() && !c[0].isSpace() &&
        c[0].category() != QChar::Mark_NonSpacing)
      bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: PdfFontFuzz SEED JOBS [qpainter] < families\n");
    return 2;
  }
  QGuiApplication application(argc, argv);
  std::vector<std::string> families;
  for (std::string line; std::getline(std::cin, line);)
    if (!line.empty()) families.push_back(line);
  if (families.empty()) return 2;
  std::mt19937 random(static_cast<unsigned>(std::stoul(argv[1])));
  const long jobs = std::stol(argv[2]);
  auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
  auto system = std::make_unique<TSystemPrinter>();  // "Print to PDF" without a CUPS server
  system->SetDrawThroughQPainter(argc == 4 && std::string(argv[3]) == "qpainter");
  SetPrinter(std::move(system));
  const int codePages[] = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};
  for (long job = 0; job < jobs; ++job) {
    const std::string name = "job" + std::to_string(job);
    const int ansi = codePages[pick(9)];
    SetSystemCodePages({ansi, 850});
    TQorPrintSet settings;
    settings.Mode = 1;
    settings.Title = name;
    settings.Numbering = false;
    settings.TitleFont.Name = "DejaVu Sans";  // the title is ASCII: kept out of the comparison
    settings.TitleFont.SetSize(8);
    settings.TextFont.Name =
        AnsiFromUnicode(QString::fromStdString(families[job % families.size()]));
    settings.TextFont.Style = static_cast<TFontStyles>(pick(16));
    const int band = pick(10);  // mostly body sizes, some headings, a few posters
    const int size = band < 7 ? 4 + pick(33) : band < 9 ? 36 + pick(109) : 144 + pick(457);
    settings.TextFont.SetSize(size);
    QFont font(UnicodeFromAnsi(settings.TextFont.Name));
    font.setPixelSize(100);
    font.setBold(settings.TextFont.Style & fsBold);
    font.setItalic(settings.TextFont.Style & fsItalic);
    const std::vector<char> letters = Letters(font, ansi == 1255 || ansi == 1256);
    if (letters.empty()) {  // a symbol font under a right-to-left code page
      std::ofstream(name + ".skipped") << "the font draws no letter of the code page\n";
      continue;
    }
    // At most one em a letter: the line stays on the sheet.
    const int perLine = std::max(1, std::min(60, 400 / size));
    std::vector<std::string> lines(1 + pick(size > 144 ? 2 : 8));
    for (std::string& line : lines) {
      const int length = 1 + pick(perLine);
      for (int i = 0; i < length; ++i)
        line += i > 0 && i + 1 < length && pick(6) == 0 ? ' ' : letters[pick(letters.size())];
    }
    std::ofstream(name + ".info") << settings.TextFont.Name << " style "
                                  << int(settings.TextFont.Style) << " size " << size << " cp "
                                  << ansi << "\n";
    TQorPrinter printer;
    try {
      if (!printer.BeginDoc(&settings)) throw EPrinterError(printer.LastError());
      for (const std::string& line : lines) printer.Print(line);
      printer.EndDoc();
    } catch (const std::exception& e) {
      if (printer.Printing()) printer.Abort();
      std::ofstream(name + ".error") << e.what() << "\n";
      continue;
    }
    std::ofstream text(name + ".txt");
    for (const std::string& line : lines) text << UnicodeFromAnsi(line).toStdString() << "\n";
  }
  return 0;
}
