#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "PdfDocument.h"
#include "Printer.h"

struct hb_font_t;
struct hb_buffer_t;

namespace qor {

// The printer's canvas: ANSI (or UTF-8) texts drawn in the current font, the font kept as a TFont
// of the device's resolution. It draws either through a QPainter or straight into a PDF document,
// where each line becomes one string of glyphs; the metrics come from Qt in both cases, so the
// layout is the same.
class TQtCanvas : public TCanvas {
 public:
  TQtCanvas() = default;
  // Starts drawing on a device of the given resolution.
  void Begin(QPainter* painter, QPaintDevice* device, int pixelsPerInch);
  // Starts drawing into a PDF; the metrics are those of the given device.
  void Begin(TPdfDocument* document, QPaintDevice* metricsDevice, int pixelsPerInch);
  void End();

  TFont& Font() override { return font_; }
  int TextWidth(const std::string& text) override;
  void TextRect(const TRect& rect, int x, int y, const std::string& text) override;
  int TextWidthUtf8(const std::string& utf8) override;
  void TextRectUtf8(const TRect& rect, int x, int y, const std::string& utf8) override;
  TTextMetric GetTextMetrics() override;

 private:
  // The Qt font and its metrics for the current TFont, made again only when it changed.
  const QFontMetrics& Metrics();
  // Raises EInOutError when Qt cannot measure the current font at its size.
  void CheckMeasured();

  // Where a character drawn by a fallback font stands in the cells of a monospaced font, so that
  // the columns of a report stay one above the other: its columns' width on the line, the glyphs
  // moved by lead and narrowed by stretch (1: as the font draws them) to fit.
  struct TCells {
    double width = 0, lead = 0, stretch = 1;
  };
  static TCells FitToCells(double natural, int columns, double cell);
  // The columns of each UTF-16 unit of a line, as the grid report counts them: a character as a
  // reader sees it (a letter with its marks, emoji joined by ZWJ or with a skin tone, a flag)
  // takes those of its first code point, at its first unit; every other unit none.
  static std::vector<int> ColumnsOfUnits(const QString& text);

  // What each byte of the ANSI code page draws in a font: a glyph of the font itself, or of the
  // font Qt falls back to for a character the font lacks. A byte is looked up when it is first
  // drawn, so that a fallback font (often a large CJK one) is loaded and embedded only when some
  // page shows one of its glyphs.
  struct Glyph {
    bool resolved = false;
    // A byte's glyph of a fallback font in a monospaced font's line, fitted into the cells its
    // character takes (GlyphTable::fitted); Unicode text fits its clusters as it shapes them.
    bool onGrid = false;
    uint16_t id = 0;
    int font = -1;       // in the document; -1: nothing to draw
    double advance = 0;  // pixels
  };
  struct GlyphTable {
    QRawFont own;
    // The width of a monospaced font's cells, in pixels; 0 for a proportional font.
    double cell = 0;
    int ownIndex = -1;  // in the document, once one of its glyphs is drawn
    std::vector<Glyph> glyphs = std::vector<Glyph>(256);
    // Where each byte's glyph on the grid stands, and its character for the text readers take.
    struct Fitted {
      TCells cells;
      char32_t code = 0;
    };
    std::vector<Fitted> fitted;  // by byte, once one is on the grid
    // The font's kerning, as Qt applies it: pixels between two bytes drawn in the font itself,
    // found by shaping each pair once (NaN: not yet). Null without tables to shape with.
    std::shared_ptr<hb_font_t> shaper;
    double unitsToPixels = 0;
    std::vector<float> kerning;
    double tabStops = 0;  // pixels between Qt's tab stops, once a tab is drawn
    bool syntheticBold = false, syntheticItalic = false;  // styles the face lacks
    // Which bytes of the code page are right-to-left letters; none in most pages.
    std::vector<bool> rightToLeft = std::vector<bool>(256);
    bool anyRightToLeft = false;
    // The fonts Qt falls back to, by their index in the document, and a shaper for each font
    // that lines with right-to-left letters have used (null: no tables to shape with).
    std::map<int, QRawFont> fallbacks;
    struct Shaper {
      std::shared_ptr<hb_font_t> font;
      double unitsToPixels = 0;
      std::map<uint16_t, char32_t> mapped;  // the glyphs given to the document's text map
    };
    std::map<int, Shaper> shapers;
    // What each character of Unicode text draws, looked up as bytes are.
    std::map<char32_t, Glyph> characters;
  };
  // The table of the current font and code page, kept at hand between lines of one font.
  GlyphTable& Glyphs();
  void Resolve(GlyphTable& table, unsigned char byte);
  // True when a fallback font draws the character.
  bool ResolveCharacter(GlyphTable& table, Glyph& glyph, char32_t code);
  double Kerning(GlyphTable& table, unsigned char first, unsigned char second);
  double TabStops();
  // The width of a line in a monospaced font when fallback fonts draw some of its characters:
  // the font's own characters as Qt measures them, each other one its cells; nothing otherwise.
  std::optional<int> GridWidth(const QString& text);
  void DrawIntoPdf(const QRect& clip, int x, int y, const std::string& text);
  // kFitted: some byte of the code page is fitted into the font's cells (GlyphTable::fitted).
  template <bool kFitted>
  void DrawBytesIntoPdf(GlyphTable& table, const QRect& clip, int x, int y,
                        const std::string& text);
  // A line of glyph runs that follow each other from x + lead, width pixels wide in all.
  void DrawLine(GlyphTable& table, const QRect& clip, int x, int y, double lead, double width,
                const std::vector<TPdfDocument::Run>& runs);
  // Lines with right-to-left letters, laid out in stretches of either direction and shaped as
  // Qt does (letters joined, marks placed); false for a line without such letters.
  bool DrawBidiIntoPdf(GlyphTable& table, const QRect& clip, int x, int y, const std::string& text);
  void DrawUnicodeIntoPdf(const QRect& clip, int x, int y, const QString& text);
  // A line of any direction and fonts shaped with HarfBuzz: glyphOf tells each UTF-16 unit's.
  void DrawShapedIntoPdf(GlyphTable& table, const QRect& clip, int x, int y, const QString& text,
                         const std::vector<const Glyph*>& glyphOf);
  GlyphTable::Shaper* ShaperFor(GlyphTable& table, int font);

  TFont font_;
  TPdfDocument* document_ = nullptr;
  std::shared_ptr<hb_buffer_t> shaping_;
  std::map<std::pair<QString, int>, GlyphTable> glyphTables_;  // by font and code page
  QPainter* painter_ = nullptr;
  QPaintDevice* device_ = nullptr;
  TFont fontFor_;  // the TFont that qfont_ was made from
  QFont qfont_;
  std::optional<QFontMetrics> metrics_;
  std::optional<QFontMetricsF> exactMetrics_;  // for the bars under and through the text
  // Asked for each line: kept while the font stays the same (Qt locks its font cache for each).
  std::optional<TTextMetric> textMetric_;
  GlyphTable* table_ = nullptr;  // of qfont_ in the code page tableCodePage_
  int tableCodePage_ = 0;
  std::vector<TPdfDocument::Run> runs_;  // of the line being drawn, reused for the next one
};

}  // namespace qor
