// The comparison job (PdfJob.h) through the platform printer's own PDF writer, called directly:
// one glyph run per line with its clip, the font subset by HarfBuzz at the end.
#include <QGuiApplication>
#include <QRawFont>
#include <chrono>
#include <cstdio>

#include "bench/BenchSupport.h"
#include "bench/PdfJob.h"
#include "platform/printer/PdfDocument.h"

using namespace qor;

using namespace pdfjob;

// Returns 2 for a bad command line and 1 when the font file cannot be loaded or the writer throws.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const long count = ParseArguments(argc, argv);
  if (count < 0) return 2;
  try {
    const auto start = std::chrono::steady_clock::now();
    constexpr int dpi = 600;
    // Everything is in device pixels at 600 dpi: 8.33 pixels a point, so the 7.2 pt font is 60
    // pixels.
    constexpr double px = dpi / 72.0;
    TPdfDocument::Layout layout;
    layout.sheetWidth = kPageWidth;
    layout.sheetHeight = kPageHeight;
    layout.pixelsPerInch = dpi;
    TPdfDocument pdf(argv[argc - 1], layout, "bench");
    const QRawFont raw(QString::fromLatin1(kFontFile), kFontSize * px);
    if (!raw.isValid()) return 1;
    // The index from FontIndex identifies the font in every run.
    const int font = pdf.FontIndex(raw);
    uint16_t table[256];
    // Records which bytes already had MapGlyph called, so each byte's glyph is mapped to its
    // character only once.
    bool mapped[256] = {};
    for (int b = 0; b < 256; ++b) {
      const QChar c(b);
      quint32 glyph = 0;
      int n = 1;
      raw.glyphIndexesForChars(&c, 1, &glyph, &n);
      table[b] = static_cast<uint16_t>(glyph);
    }
    TPdfDocument::TextLine text{};
    // The clip is truncated to whole pixels: 559 pt is 4658.3 pixels and becomes 4658.
    text.clipLeft = int(kLeft * px);
    text.clipTop = int(kTop * px);
    text.clipRight = int(kRight * px);
    text.clipBottom = int(kBottom * px);
    text.x = kLeft * px;
    text.pixelSize = kFontSize * px;
    // The single run is reused for every line; its glyphs are cleared before each line is filled.
    std::vector<TPdfDocument::Run> runs(1);
    runs[0].font = font;
    std::string line = BenchLine(0);
    const long total = count ? count : static_cast<long>(std::size(kSamples));
    for (long i = 0; i < total; ++i) {
      const int onPage = static_cast<int>(i % kLinesPerPage);
      if (onPage == 0 && i) pdf.NewPage();
      text.baseline = Baseline(onPage) * px;
      runs[0].glyphs.clear();
      if (count) {
        NumberBenchLine(line, i);
        for (unsigned char b : line) {
          runs[0].glyphs.push_back(table[b]);
          // QChar(b) is U+00XX, so the byte value itself is the character its glyph stands for.
          if (!mapped[b]) pdf.MapGlyph(font, table[b], b);
          mapped[b] = true;
        }
      } else {
        const QString sample = QString::fromUtf8(kSamples[i].utf8);
        const QList<quint32> glyphs = raw.glyphIndexesForString(sample);
        for (qsizetype k = 0; k < glyphs.size(); ++k) {
          runs[0].glyphs.push_back(static_cast<uint16_t>(glyphs[k]));
          // Glyph k is paired with the UTF-16 unit at position k; the sample letters each take one
          // unit.
          pdf.MapGlyph(font, static_cast<uint16_t>(glyphs[k]), sample[k].unicode());
        }
      }
      pdf.DrawText(text, runs);
    }
    pdf.Close();
    Report("own writer (content stream, hb-subset)", total, Seconds(start));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
