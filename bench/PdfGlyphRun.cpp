// The comparison job (PdfJob.h) through QPainter into QPdfWriter the fast way Qt allows: a glyph
// table per byte made once, a page's lines drawn as one QGlyphRun, no text shaping per line.
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <chrono>
#include <cstdio>

#include "bench/BenchSupport.h"
#include "bench/PdfJob.h"

using namespace qor;

using namespace pdfjob;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const long count = ParseArguments(argc, argv);
  if (count < 0) return 2;
  const auto start = std::chrono::steady_clock::now();
  constexpr double dpi = 600, px = dpi / 72;
  QPdfWriter writer(QString::fromLocal8Bit(argv[argc - 1]));
  writer.setResolution(int(dpi));
  writer.setPageLayout(QPageLayout(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point),
                                   QPageLayout::Portrait, QMarginsF()));
  // A font from the font database: a QRawFont loaded from the file is drawn as outlines.
  QFont face("Liberation Mono");
  face.setPixelSize(qRound(kFontSize * px));
  const QRawFont font = QRawFont::fromFont(face);
  if (!font.isValid()) return 1;
  // Glyph and advance per byte of the benchmark lines (ASCII).
  quint32 table[256];
  for (int b = 0; b < 256; ++b) {
    const QChar c(b);
    int n = 1;
    font.glyphIndexesForChars(&c, 1, table + b, &n);
  }
  const double advance = font.advancesForGlyphIndexes(QList<quint32>{table['x']}).first().x();
  QPainter painter(&writer);
  painter.setClipRect(QRectF(kLeft * px, kTop * px, (kRight - kLeft) * px, (kBottom - kTop) * px));
  QList<quint32> glyphs;
  QList<QPointF> positions;
  auto flush = [&] {
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(), run);
    glyphs.clear();
    positions.clear();
  };
  std::string line = BenchLine(0);
  const long total = count ? count : static_cast<long>(std::size(kSamples));
  for (long i = 0; i < total; ++i) {
    const int onPage = static_cast<int>(i % kLinesPerPage);
    if (onPage == 0 && i) {
      flush();
      writer.newPage();
    }
    const double y = Baseline(onPage) * px;
    if (count) {
      NumberBenchLine(line, i);
      for (int k = 0; k < 128; ++k) {
        glyphs.append(table[static_cast<unsigned char>(line[k])]);
        positions.append(QPointF(kLeft * px + k * advance, y));
      }
    } else {
      const QList<quint32> sample = font.glyphIndexesForString(QString::fromUtf8(kSamples[i].utf8));
      for (qsizetype k = 0; k < sample.size(); ++k) {
        glyphs.append(sample[k]);
        positions.append(QPointF(kLeft * px + k * advance, y));
      }
    }
  }
  flush();
  if (!painter.end()) return 1;
  Report("QPainter glyph runs into QPdfWriter", total, Seconds(start));
  return 0;
}
