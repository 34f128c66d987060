#include "platform/printer/QtCanvas.h"

#include <hb.h>

#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <cmath>

#include "platform/printer/BidiLine.h"
#include "platform/printer/FontSource.h"
#include "platform/printer/Reasons.h"
#include "platform/system/CharColumns.h"
#include "platform/system/CodePage.h"
#include "platform/system/EInOutError.h"

namespace qor {

namespace {

// Sizes up to this many pixels Qt measures right in every font; above it, a font's metrics are
// checked against those of a smaller size.
constexpr int kAlwaysMeasured = 4096;
constexpr int kReferencePixels = 1000;

}  // namespace

void TQtCanvas::Begin(QPainter* painter, QPaintDevice* device, int pixelsPerInch) {
  painter_ = painter;
  device_ = device;
  font_.PixelsPerInch = pixelsPerInch;
  metrics_.reset();
  textMetric_.reset();
  table_ = nullptr;
}

void TQtCanvas::Begin(TPdfDocument* document, QPaintDevice* metricsDevice, int pixelsPerInch) {
  Begin(static_cast<QPainter*>(nullptr), metricsDevice, pixelsPerInch);
  document_ = document;
  table_ = nullptr;
  glyphTables_.clear();
}

void TQtCanvas::End() {
  painter_ = nullptr;
  document_ = nullptr;
  table_ = nullptr;
  glyphTables_.clear();
  device_ = nullptr;
  metrics_.reset();
  textMetric_.reset();
}

const QFontMetrics& TQtCanvas::Metrics() {
  if (!metrics_ || !fontFor_.SameAs(font_) || fontFor_.PixelsPerInch != font_.PixelsPerInch) {
    fontFor_ = font_;
    qfont_ = QFont(UnicodeFromAnsi(font_.Name));
    qfont_.setPixelSize(std::max(1, std::abs(font_.Height())));
    qfont_.setBold(font_.Style & fsBold);
    qfont_.setItalic(font_.Style & fsItalic);
    qfont_.setUnderline(font_.Style & fsUnderline);
    qfont_.setStrikeOut(font_.Style & fsStrikeOut);
    table_ = nullptr;
    textMetric_.reset();
    metrics_.emplace(qfont_, device_);
    exactMetrics_.emplace(qfont_, device_);
    CheckMeasured();
    if (painter_) {
      painter_->setFont(qfont_);
      const uint32_t bgr = font_.Color;  // 0x00BBGGRR
      painter_->setPen(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    }
  }
  return *metrics_;
}

// Qt measures fonts of huge sizes wrongly (a negative ascent from about 18,000 pixels on) and,
// past 65,535 pixels, hands back a font without glyphs or metrics of its own. Lines would be
// drawn over each other, or nothing at all: such a size is refused, at each use, with the font's
// name and size. Metrics scale with the size, so those of a small size tell what is right.
void TQtCanvas::CheckMeasured() {
  const int pixels = qfont_.pixelSize();
  if (pixels <= kAlwaysMeasured) return;
  QFont reference(qfont_);
  reference.setPixelSize(kReferencePixels);
  const QFontMetricsF small(reference, device_);
  const QFontMetricsF& big = *exactMetrics_;
  const double scale = static_cast<double>(pixels) / kReferencePixels;
  auto near = [scale](double value, double small) {
    return std::abs(value - small * scale) <= 0.02 * std::abs(small * scale) + 2;
  };
  if (QRawFont::fromFont(qfont_).pixelSize() == pixels && near(big.ascent(), small.ascent()) &&
      near(big.descent(), small.descent()) && near(big.height(), small.height()))
    return;
  metrics_.reset();  // asked again, refused again
  throw EInOutError(ReasonAnsi(
      QT_TRANSLATE_NOOP("Platform", "The font \"%1\" of %2 points is too large to print at %3 dpi"),
      UnicodeFromAnsi(font_.Name), NumberArg(font_.Size()), NumberArg(font_.PixelsPerInch)));
}

int TQtCanvas::TextWidth(const std::string& text) {
  const QString unicode = UnicodeFromAnsi(text);
  if (const std::optional<int> grid = GridWidth(unicode)) return *grid;
  return Metrics().horizontalAdvance(unicode);
}

TTextMetric TQtCanvas::GetTextMetrics() {
  const QFontMetrics& m = Metrics();
  if (textMetric_) return *textMetric_;
  TTextMetric metric;
  metric.tmAscent = m.ascent();
  metric.tmDescent = m.descent();
  metric.tmHeight = m.ascent() + m.descent();
  metric.tmExternalLeading = std::max(0, m.leading());
  metric.tmAveCharWidth = m.averageCharWidth();
  textMetric_ = metric;
  return metric;
}

// The text's top left corner at (x, y), cut off outside the rectangle.
void TQtCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text) {
  if (!painter_ && !document_) return;
  const QFontMetrics& m = Metrics();
  const QRect clip(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  if (clip.isEmpty()) return;
  if (document_) return DrawIntoPdf(clip, x, y, text);
  if (!painter_) return;
  painter_->setClipRect(clip);
  painter_->setLayoutDirection(Qt::LeftToRight);
  painter_->drawText(QPoint(x, y + m.ascent()), LeftToRightLine(UnicodeFromAnsi(text)));
}

int TQtCanvas::TextWidthUtf8(const std::string& utf8) {
  const QString text = QString::fromStdString(utf8);
  if (const std::optional<int> grid = GridWidth(text)) return *grid;
  return Metrics().horizontalAdvance(text);
}

std::optional<int> TQtCanvas::GridWidth(const QString& text) {
  if (!document_) return std::nullopt;  // Qt's painter draws the line as it measures it
  const GlyphTable& table = Glyphs();
  if (table.cell <= 0) return std::nullopt;
  QString ownText;
  double cells = 0;
  bool fallback = false;
  const std::vector<int> columns = ColumnsOfUnits(text);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype at = i;
    char32_t code = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (code < 0x20 || code == 0xAD || table.own.supportsCharacter(code)) {
      ownText.append(QString::fromUcs4(&code, 1));
    } else {
      fallback = true;
      cells += columns[static_cast<std::size_t>(at)];
    }
  }
  if (!fallback) return std::nullopt;
  return static_cast<int>(std::lround(metrics_->horizontalAdvance(ownText) + cells * table.cell));
}

std::vector<int> TQtCanvas::ColumnsOfUnits(const QString& text) {
  std::vector<int> columns(static_cast<std::size_t>(text.size()), 0);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
    columns[static_cast<std::size_t>(start)] =
        ClusterColumns(QStringView(text).mid(start, end - start));
    start = end;
  }
  return columns;
}

// Narrower glyphs stand in the middle of their cells, wider ones are narrowed to fill them. A
// character of no columns (a combining mark) stays on the character before: as the font places
// it when it has no width of its own, else in the middle of the cell before.
TQtCanvas::TCells TQtCanvas::FitToCells(double natural, int columns, double cell) {
  TCells cells;
  cells.width = columns * cell;
  if (columns == 0)
    cells.lead = natural > 0 ? -(cell + natural) / 2 : 0;
  else if (natural <= cells.width)
    cells.lead = (cells.width - natural) / 2;
  else
    cells.stretch = cells.width / natural;
  return cells;
}

void TQtCanvas::TextRectUtf8(const TRect& rect, int x, int y, const std::string& utf8) {
  if (!painter_ && !document_) return;
  const QFontMetrics& m = Metrics();
  const QRect clip(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  if (clip.isEmpty()) return;
  const QString text = QString::fromStdString(utf8);
  if (document_) return DrawUnicodeIntoPdf(clip, x, y, text);
  painter_->setClipRect(clip);
  painter_->setLayoutDirection(Qt::LeftToRight);
  painter_->drawText(QPoint(x, y + m.ascent()), LeftToRightLine(text));
}

TQtCanvas::GlyphTable& TQtCanvas::Glyphs() {
  Metrics();
  const int codePage = SystemCodePages().Ansi;
  if (table_ && tableCodePage_ == codePage) return *table_;
  tableCodePage_ = codePage;
  const auto key = std::make_pair(qfont_.key(), codePage);
  auto found = glyphTables_.find(key);
  if (found != glyphTables_.end()) return *(table_ = &found->second);
  GlyphTable table;
  table.own = QRawFont::fromFont(qfont_);
  // Qt makes a bold or an italic of a face that has none; its tables tell (the weight class and
  // the italic and oblique bits of OS/2, the italic bit of head).
  const QByteArray os2 = table.own.fontTable("OS/2"), head = table.own.fontTable("head");
  auto read16 = [](const QByteArray& t, int at) {
    return at + 2 <= t.size() ? (static_cast<uint8_t>(t[at]) << 8) | static_cast<uint8_t>(t[at + 1])
                              : 0;
  };
  if (os2.size() >= 64 && head.size() >= 46) {
    table.syntheticBold = qfont_.bold() && read16(os2, 4) < 600 && !(read16(os2, 62) & 0x20);
    table.syntheticItalic =
        qfont_.italic() && !(read16(os2, 62) & 0x201) && !(read16(head, 44) & 0x2);
  }
  // A monospaced font: every glyph of the face as wide as the next (Qt's fixed-pitch flag follows
  // fontconfig's spacing, which not every face states).
  const QList<quint32> probe = table.own.glyphIndexesForString(QStringLiteral("iM0 "));
  if (probe.size() == 4 && !probe.contains(0u)) {
    const QList<QPointF> advances =
        table.own.advancesForGlyphIndexes(probe, QRawFont::UseDesignMetrics);
    if (std::all_of(advances.begin(), advances.end(), [&](const QPointF& advance) {
          return std::abs(advance.x() - advances[0].x()) < 1e-6 * table.own.pixelSize();
        }))
      table.cell = advances[0].x();
  }
  if (qfont_.kerning() && table.own.pixelSize() > 0)
    if (hb_face_t* face = MappedFace(table.own)) {
      table.shaper.reset(hb_font_create(face), &hb_font_destroy);
      table.unitsToPixels = table.own.pixelSize() / std::max(1u, hb_face_get_upem(face));
      hb_face_destroy(face);
      table.kerning.assign(256 * 256, std::nanf(""));
    }
  for (int byte = 0x80; byte < 0x100; ++byte) {
    const QString character = UnicodeFromAnsi(std::string(1, static_cast<char>(byte)));
    table.rightToLeft[byte] = character.size() == 1 && RightToLeft(character[0]);
    table.anyRightToLeft = table.anyRightToLeft || table.rightToLeft[byte];
  }
  return *(table_ = &glyphTables_.emplace(key, std::move(table)).first->second);
}

// What shaping the two bytes adds to their advances, in pixels; 0 when the pair becomes other
// glyphs than the two (a ligature), which this writer does not draw.
double TQtCanvas::Kerning(GlyphTable& table, unsigned char first, unsigned char second) {
  float& known = table.kerning[first * 256 + second];
  if (!std::isnan(known)) return known;
  known = 0;
  if (!shaping_) shaping_.reset(hb_buffer_create(), &hb_buffer_destroy);
  hb_buffer_t* buffer = shaping_.get();
  hb_buffer_clear_contents(buffer);
  const std::u32string pair = (UnicodeFromAnsi(std::string(1, static_cast<char>(first))) +
                               UnicodeFromAnsi(std::string(1, static_cast<char>(second))))
                                  .toStdU32String();
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(pair.data()),
                      static_cast<int>(pair.size()), 0, static_cast<int>(pair.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_font_t* font = table.shaper.get();
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
  if (count != 2 || info[0].codepoint != table.glyphs[first].id ||
      info[1].codepoint != table.glyphs[second].id)
    return known;
  const hb_position_t nominal = hb_font_get_glyph_h_advance(font, info[0].codepoint) +
                                hb_font_get_glyph_h_advance(font, info[1].codepoint);
  known = static_cast<float>((position[0].x_advance + position[1].x_advance - nominal) *
                             table.unitsToPixels);
  return known;
}

// The glyph a byte draws in the current font, the font registered with the document and the
// glyph mapped to its character for text extraction.
void TQtCanvas::Resolve(GlyphTable& table, unsigned char byte) {
  Glyph& glyph = table.glyphs[byte];
  glyph.resolved = true;
  const QString character = UnicodeFromAnsi(std::string(1, static_cast<char>(byte)));
  if (character.isEmpty()) return;
  const char32_t code = character.toUcs4().value(0);
  if (!ResolveCharacter(table, glyph, code) || table.cell <= 0) return;
  const TCells cells = FitToCells(glyph.advance, CharColumns(code), table.cell);
  glyph.onGrid = cells.lead != 0 || cells.stretch != 1 || cells.width != glyph.advance;
  if (!glyph.onGrid) return;
  if (table.fitted.empty()) table.fitted.resize(256);
  table.fitted[byte] = {cells, code};
}

// The glyph a character draws in the current font (or Qt's fallback for it), as Resolve.
bool TQtCanvas::ResolveCharacter(GlyphTable& table, Glyph& glyph, char32_t code) {
  glyph.resolved = true;
  const QString character = QString::fromUcs4(&code, 1);
  // Qt draws no soft hyphen inside a line, and measures none.
  if (code == 0xAD) return false;
  const QRawFont& own = table.own;
  // The font's box for a missing glyph.
  auto ownBox = [&] {
    if (table.ownIndex < 0) table.ownIndex = document_->FontIndex(own);
    glyph.font = table.ownIndex;
    glyph.id = 0;
    glyph.advance = own.advancesForGlyphIndexes({0}, QRawFont::UseDesignMetrics).value(0).x();
    document_->MapGlyph(glyph.font, glyph.id, code);
    return false;
  };
  if (code < 0x20) {  // the tab is the caller's
    // Nor a line break. Any other control byte is the font's box for a missing glyph, as Qt
    // draws it until some character has made it look into other fonts (a CJK font may have
    // blank glyphs for these bytes, and Qt then draws those).
    if (code == '\n' || code == '\r') return false;
    return ownBox();
  }
  bool fallback = false;
  const QList<quint32> ids = own.glyphIndexesForString(character);
  if (ids.size() == 1 && ids[0] != 0) {
    if (table.ownIndex < 0) table.ownIndex = document_->FontIndex(own);
    glyph.font = table.ownIndex;
    glyph.id = static_cast<uint16_t>(ids[0]);
    glyph.advance = own.advancesForGlyphIndexes(ids, QRawFont::UseDesignMetrics).value(0).x();
  } else {  // the font lacks it: the glyph Qt would draw in its place
    QTextLayout layout(character, qfont_, device_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty() || runs[0].glyphIndexes().isEmpty()) return false;
    const QRawFont other = runs[0].rawFont();
    // A script no font has comes in Qt's box face (Devanagari without a font for it, ...), which
    // has no size, outlines or even a family name to embed.
    if (!other.isValid() || other.pixelSize() <= 0) return ownBox();
    glyph.font = document_->FontIndex(other);
    table.fallbacks.emplace(glyph.font, other);
    glyph.id = static_cast<uint16_t>(runs[0].glyphIndexes()[0]);
    glyph.advance =
        other.advancesForGlyphIndexes(runs[0].glyphIndexes(), QRawFont::UseDesignMetrics)
            .value(0)
            .x();
    fallback = other.familyName() != own.familyName();
  }
  document_->MapGlyph(glyph.font, glyph.id, code);
  return fallback;
}

// Qt's distance between tab stops for the current font on the device: where a text that is
// one tab ends.
double TQtCanvas::TabStops() {
  QTextLayout layout(QStringLiteral("\t"), qfont_, device_);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  return std::max(1.0, line.cursorToX(1));
}

// One string per run of glyphs of one font, clipped to the rectangle.
void TQtCanvas::DrawIntoPdf(const QRect& clip, int x, int y, const std::string& text) {
  GlyphTable& table = Glyphs();
  if (table.anyRightToLeft && DrawBidiIntoPdf(table, clip, x, y, text)) return;
  // Lines of fonts that never fell back to another font leave the cells alone.
  if (table.fitted.empty())
    DrawBytesIntoPdf<false>(table, clip, x, y, text);
  else
    DrawBytesIntoPdf<true>(table, clip, x, y, text);
}

template <bool kFitted>
void TQtCanvas::DrawBytesIntoPdf(GlyphTable& table, const QRect& clip, int x, int y,
                                 const std::string& text) {
  // The runs and their glyph lists of the line before keep their memory for this one.
  std::vector<TPdfDocument::Run>& runs = runs_;
  std::size_t count = 0;  // runs of this line
  auto newRun = [&](int font) -> TPdfDocument::Run& {
    if (count == runs.size()) runs.emplace_back();
    TPdfDocument::Run& run = runs[count++];
    run.font = font;
    run.glyphs.clear();
    run.shifts.clear();
    run.stretch = 1;
    run.actualText.clear();
    run.spanGoesOn = false;
    run.glyphs.reserve(text.size());
    return run;
  };
  TPdfDocument::Run* run = nullptr;
  double width = 0;
  int previous = -1;             // the byte drawn before, when in the font itself
  double pending = 0, lead = 0;  // blank space before the next glyph, before the first one
  // The run whose text stands for the glyphs fitted into cells since, or -1: a reader takes them
  // for the letters of one word, however far apart their cells set them.
  std::ptrdiff_t spanRun = -1;
  char32_t spanCode = 0;  // the character of its first glyph
  for (unsigned char byte : text) {
    if (byte == '\t') {  // on to the next of Qt's tab stops, counted from the text's start
      if (table.tabStops <= 0) table.tabStops = TabStops();
      const double next = (std::floor(width / table.tabStops) + 1) * table.tabStops;
      (run ? pending : lead) += next - width;
      width = next;
      previous = -1;
      spanRun = -1;
      continue;
    }
    Glyph& glyph = table.glyphs[byte];
    if (!glyph.resolved) {
      Resolve(table, byte);
      if (!kFitted && glyph.onGrid) return DrawBytesIntoPdf<true>(table, clip, x, y, text);
    }
    if (glyph.font < 0) continue;
    if (kFitted && glyph.onGrid) {  // in its cells, in a run of its own when narrowed
      const GlyphTable::Fitted& fitted = table.fitted[byte];
      const TCells& cells = fitted.cells;
      const bool goesOn = spanRun >= 0;
      if (!run || !goesOn || run->font != glyph.font || run->stretch != cells.stretch) {
        run = &newRun(glyph.font);
        run->stretch = cells.stretch;
        run->spanGoesOn = goesOn;
      }
      if (goesOn) {  // the second of them on: their text goes together
        QString& together = runs[static_cast<std::size_t>(spanRun)].actualText;
        if (together.isEmpty()) together = QString::fromUcs4(&spanCode, 1);
        together += QString::fromUcs4(&fitted.code, 1);
      } else {
        spanRun = static_cast<std::ptrdiff_t>(count) - 1;
        spanCode = fitted.code;
      }
      if (pending + cells.lead != 0) {
        run->shifts.resize(run->glyphs.size() + 1);
        run->shifts.back() += pending + cells.lead;
      }
      run->glyphs.push_back(glyph.id);
      pending = cells.width - cells.lead - glyph.advance * cells.stretch;
      width += cells.width;
      previous = -1;
      continue;
    }
    if (!run || run->font != glyph.font || (kFitted && spanRun >= 0)) run = &newRun(glyph.font);
    if (kFitted) spanRun = -1;
    const bool own = glyph.font == table.ownIndex && table.shaper;
    if (own && previous >= 0) {
      const float known = table.kerning[previous * 256 + byte];
      const double kerning =
          std::isnan(known) ? Kerning(table, static_cast<unsigned char>(previous), byte) : known;
      if (kerning != 0) {
        run->shifts.resize(run->glyphs.size() + 1);
        run->shifts.back() = kerning;
        width += kerning;
      }
    }
    if (pending != 0) {
      run->shifts.resize(run->glyphs.size() + 1);
      run->shifts.back() += pending;
      pending = 0;
    }
    previous = own ? byte : -1;
    run->glyphs.push_back(glyph.id);
    width += glyph.advance;
  }
  runs.resize(count);
  DrawLine(table, clip, x, y, lead, width, runs);
}

void TQtCanvas::DrawLine(GlyphTable& table, const QRect& clip, int x, int y, double lead,
                         double width, const std::vector<TPdfDocument::Run>& runs) {
  if (runs.empty()) return;
  const int ascent = GetTextMetrics().tmAscent;
  TPdfDocument::TextLine line{};
  line.clipLeft = clip.left();
  line.clipTop = clip.top();
  line.clipRight = clip.left() + clip.width();
  line.clipBottom = clip.top() + clip.height();
  line.x = x + lead;
  line.barLeft = std::floor(x);
  line.barRight = std::floor(x + width);
  line.baseline = y + ascent;
  line.pixelSize = qfont_.pixelSize();
  line.color = font_.Color;
  line.width = width;
  if (table.syntheticBold) line.boldOffset = exactMetrics_->lineWidth() / 2;
  line.syntheticItalic = table.syntheticItalic;
  // Where Qt's painter puts the bars: on the next whole pixel under the underline position and
  // half a pixel down, and a third of the ascent above the baseline.
  const QFontMetricsF& exact = *exactMetrics_;
  line.barThickness = (font_.Style & (fsUnderline | fsStrikeOut)) ? exact.lineWidth() : 0;
  if (font_.Style & fsUnderline)
    line.underlineY = line.baseline + std::ceil(exact.underlinePos()) + 0.5;
  if (font_.Style & fsStrikeOut) line.strikeY = line.baseline - exact.ascent() / 3.0;
  document_->DrawText(line, runs);
}

}  // namespace qor
