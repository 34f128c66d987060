// Lines with right-to-left letters (Hebrew, Arabic): laid out stretch by stretch and shaped with
// HarfBuzz, as Qt's engine does, into glyph runs of the PDF.
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "platform/printer/BidiLine.h"
#include "platform/printer/FontSource.h"
#include "platform/printer/QtCanvas.h"
#include "platform/system/CodePage.h"

namespace qor {

namespace {

// A glyph where it lands on the line, in pixels from the line's start.
struct Placed {
  int font;
  uint16_t id;
  bool rightToLeft;   // its cluster's direction
  bool grid = false;  // moved or narrowed into the cells of a monospaced font
  int span;           // the cluster of characters it stands for with others, or -1
  int start, end;     // the characters of its cluster in the text
  float stretch = 1;
  double x, rise;
  double advance;  // the glyph's own, which the PDF moves on by (narrowed by stretch)
};

// Characters of one font with nothing between them that breaks a shaping run.
struct Piece {
  qsizetype start, end;
  int font;  // in the document; kTab for a tab, -1 for a character that draws nothing
};
constexpr int kTab = -2;

bool WordCharacter(char32_t c) {
  return QChar::isLetterOrNumber(c) || QChar::isMark(c) ||
         QChar::category(c) == QChar::Other_Format;
}

// Glyphs moved apart in their cells leave blanks that a reader takes for spaces between words:
// each stretch of fitted clusters, with the letter of its word before it and the one after, carries
// its text as one span (characters as the sheet shows them, a right-to-left cluster's reversed).
void SpanFittedWords(const QString& text, std::vector<Placed>& placed,
                     std::vector<QString>& spans) {
  auto inWord = [&](const Placed& glyph) {
    const QChar first = text[glyph.start];
    return WordCharacter(first.isHighSurrogate() && glyph.start + 1 < text.size()
                             ? QChar::surrogateToUcs4(first, text[glyph.start + 1])
                             : first.unicode());
  };
  const std::size_t count = placed.size();
  std::size_t taken = 0;  // glyphs before this are in a span already
  for (std::size_t i = 0; i < count;) {
    if (!placed[i].grid) {
      ++i;
      continue;
    }
    std::size_t from = i, to = i + 1;
    if (from > taken && inWord(placed[from - 1]))
      for (--from; from > taken && placed[from - 1].start == placed[from].start;) --from;
    for (;;) {  // fitted glyphs (and the rest of their clusters), then one letter after them
      while (to < count && (placed[to].grid || placed[to].start == placed[to - 1].start)) ++to;
      if (to == count || !inWord(placed[to])) break;
      for (const qsizetype start = placed[to].start; to < count && placed[to].start == start;) ++to;
      if (to == count || !placed[to].grid) break;
    }
    if (placed[from].start != placed[to - 1].start) {
      QString shown;
      for (std::size_t k = from; k < to; ++k) {
        const Placed& glyph = placed[k];
        if (k > from && glyph.start == placed[k - 1].start) continue;
        QString characters = text.mid(glyph.start, glyph.end - glyph.start);
        if (glyph.rightToLeft) std::reverse(characters.begin(), characters.end());
        shown += characters;
      }
      const int span = static_cast<int>(spans.size());
      spans.push_back(shown);
      for (std::size_t k = from; k < to; ++k) placed[k].span = span;
    }
    taken = i = to;
  }
}

}  // namespace

TQtCanvas::GlyphTable::Shaper* TQtCanvas::ShaperFor(GlyphTable& table, int font) {
  const auto found = table.shapers.find(font);
  if (found != table.shapers.end()) return found->second.font ? &found->second : nullptr;
  GlyphTable::Shaper& shaper = table.shapers[font];
  const QRawFont raw = font == table.ownIndex ? table.own : table.fallbacks[font];
  if (raw.isValid() && raw.pixelSize() > 0)
    if (hb_face_t* face = MappedFace(raw)) {
      shaper.font.reset(hb_font_create(face), &hb_font_destroy);
      shaper.unitsToPixels = raw.pixelSize() / std::max(1u, hb_face_get_upem(face));
      hb_face_destroy(face);
    }
  return shaper.font ? &shaper : nullptr;
}

bool TQtCanvas::DrawBidiIntoPdf(GlyphTable& table, const QRect& clip, int x, int y,
                                const std::string& bytes) {
  if (std::none_of(bytes.begin(), bytes.end(),
                   [&](char b) { return table.rightToLeft[static_cast<unsigned char>(b)]; }))
    return false;
  const QString text = UnicodeFromAnsi(bytes);
  if (text.size() != static_cast<qsizetype>(bytes.size())) return false;  // one letter a byte
  std::vector<const Glyph*> glyphs(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    Glyph& glyph = table.glyphs[static_cast<unsigned char>(bytes[i])];
    if (!glyph.resolved) Resolve(table, static_cast<unsigned char>(bytes[i]));
    glyphs[i] = &glyph;
  }
  DrawShapedIntoPdf(table, clip, x, y, text, glyphs);
  return true;
}

// Unicode text: each character in the font that draws it (the current font, else Qt's fallback
// for it), each stretch of one font and direction shaped with HarfBuzz.
void TQtCanvas::DrawUnicodeIntoPdf(const QRect& clip, int x, int y, const QString& text) {
  GlyphTable& table = Glyphs();
  std::vector<const Glyph*> glyphs(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t code = text[i].unicode();
    const bool pair =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (pair) code = QChar::surrogateToUcs4(text[i], text[i + 1]);
    Glyph& glyph = table.characters[code];
    if (!glyph.resolved) ResolveCharacter(table, glyph, code);
    glyphs[static_cast<std::size_t>(i)] = &glyph;
    if (pair) glyphs[static_cast<std::size_t>(++i)] = &glyph;
  }
  DrawShapedIntoPdf(table, clip, x, y, text, glyphs);
}

// The glyphs of each character (both halves of a surrogate pair name the same) tell its font.
void TQtCanvas::DrawShapedIntoPdf(GlyphTable& table, const QRect& clip, int x, int y,
                                  const QString& text, const std::vector<const Glyph*>& glyphOf) {
  if (!shaping_) shaping_.reset(hb_buffer_create(), &hb_buffer_destroy);
  hb_buffer_t* buffer = shaping_.get();
  std::vector<Placed> placed;
  placed.reserve(static_cast<std::size_t>(text.size()));  // a glyph a character, mostly
  std::vector<QString> spans;
  double pen = 0;
  bool anyGrid = false;
  const std::vector<int> columnsAt =
      table.cell > 0 ? ColumnsOfUnits(text) : std::vector<int>(text.size(), 0);
  auto columnsOf = [&](qsizetype from, qsizetype to) {
    int columns = 0;
    for (qsizetype i = from; i < to; ++i) columns += columnsAt[static_cast<std::size_t>(i)];
    return columns;
  };

  // A cluster of a fallback font in a monospaced font's line goes into the cells its characters
  // take (and one of the font itself that does not: a ligature of two letters in one cell): the
  // glyphs placed from first (at pen) on are moved and narrowed, and the pen put after the cells.
  auto fit = [&](std::size_t first, double natural, int columns) {
    const TCells cells = FitToCells(natural, columns, table.cell);
    if (cells.lead == 0 && cells.stretch == 1 && cells.width == natural) return;  // in place
    anyGrid = true;
    const double start = pen - natural;
    for (std::size_t g = first; g < placed.size(); ++g) {
      Placed& glyph = placed[g];
      glyph.x = start + cells.lead + (glyph.x - start) * cells.stretch;
      glyph.advance *= cells.stretch;
      glyph.stretch = static_cast<float>(cells.stretch);
      glyph.grid = true;
    }
    pen = start + cells.width;
  };
  auto onGrid = [&](int font) { return table.cell > 0 && font != table.ownIndex; };

  // The glyphs of the piece's bytes as they are, for a font without tables to shape with.
  auto unshaped = [&](const Piece& piece, bool rightToLeft) {
    for (qsizetype k = 0; k < piece.end - piece.start; ++k) {
      const qsizetype at = rightToLeft ? piece.end - 1 - k : piece.start + k;
      if (text[at].isLowSurrogate()) continue;
      const Glyph& glyph = *glyphOf[static_cast<std::size_t>(at)];
      const qsizetype length = text[at].isHighSurrogate() && at + 1 < piece.end ? 2 : 1;
      placed.push_back({.font = glyph.font,
                        .id = glyph.id,
                        .rightToLeft = rightToLeft,
                        .span = -1,
                        .start = static_cast<int>(at),
                        .end = static_cast<int>(at + length),
                        .x = pen,
                        .rise = 0,
                        .advance = glyph.advance});
      pen += glyph.advance;
      // A glyph of the font itself goes into cells too where it is not as wide as they are (its
      // box for a character no font has, the second half of a flag).
      const int columns = columnsOf(at, at + length);
      if (onGrid(glyph.font) ||
          (table.cell > 0 && std::abs(glyph.advance - columns * table.cell) > 0.01 * table.cell))
        fit(placed.size() - 1, glyph.advance, columns);
    }
  };

  std::vector<char32_t> mapped;  // the character of each glyph of a cluster
  auto shape = [&](const Piece& piece, bool rightToLeft) {
    GlyphTable::Shaper* shaper = ShaperFor(table, piece.font);
    if (!shaper) return unshaped(piece, rightToLeft);
    hb_font_t* font = shaper->font.get();
    const double scale = shaper->unitsToPixels;
    const bool mono = table.cell > 0, fallback = onGrid(piece.font);
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()),
                        static_cast<int>(text.size()), static_cast<unsigned>(piece.start),
                        static_cast<int>(piece.end - piece.start));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);  // the script of the letters
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
    // Clusters are the positions of their first characters, in the order of the glyphs (rising
    // left to right, falling right to left); each ends where the next in the text begins.
    for (unsigned i = 0; i < count;) {
      const unsigned cluster = info[i].cluster;
      unsigned glyphs = 1;
      while (i + glyphs < count && info[i + glyphs].cluster == cluster) ++glyphs;
      qsizetype end = piece.end;
      if (!rightToLeft && i + glyphs < count) end = info[i + glyphs].cluster;
      if (rightToLeft && i > 0) end = info[i - 1].cluster;
      const QStringView characters = QStringView(text).mid(cluster, end - cluster);
      // Each glyph stands for the character the font draws it for (a letter's joining form for
      // the letter itself): the text map tells it. A cluster whose glyphs are not its characters
      // one by one (a ligature, a letter with a mark drawn in one) carries its text instead.
      const QList<uint> codes = characters.toUcs4();
      mapped.assign(glyphs, 0);
      bool oneByOne = static_cast<qsizetype>(glyphs) == codes.size();
      for (unsigned g = 0; g < glyphs; ++g) {
        const hb_codepoint_t id = info[i + g].codepoint;
        if (glyphs == 1 && codes.size() == 1) mapped[g] = codes[0];
        for (uint c : codes) {
          hb_codepoint_t own = 0;
          if (!mapped[g] && hb_font_get_nominal_glyph(font, c, &own) && own == id) mapped[g] = c;
        }
        oneByOne = oneByOne && id != 0 && mapped[g] != 0 &&
                   std::count(mapped.begin(), mapped.begin() + g, mapped[g]) == 0;
      }
      // In a monospaced font, a cluster of a fallback font goes into the cells of its characters,
      // and one of the font itself too when it is not as wide as they are (a ligature of two
      // letters in one cell); a Latin letter of the font itself is a cell wide.
      double natural = 0;
      int columns = 0;
      bool grid = false;
      if (mono && (fallback || !oneByOne || codes[0] >= 0x300)) {
        for (unsigned g = i; g < i + glyphs; ++g) natural += position[g].x_advance * scale;
        columns = columnsOf(cluster, end);
        grid = fallback || std::abs(natural - columns * table.cell) > 0.01 * table.cell;
      }
      int span = -1;
      if (!oneByOne) {
        span = static_cast<int>(spans.size());
        // Readers spread a span's characters over its glyphs from left to right, and read the
        // letters of a right-to-left word from right to left: its characters go in as the
        // sheet shows them, so that they read back in reading order.
        QString shown = characters.toString();
        if (rightToLeft) std::reverse(shown.begin(), shown.end());
        spans.push_back(shown);
      }
      const std::size_t first = placed.size();
      for (unsigned g = i; g < i + glyphs; ++g) {
        const auto id = static_cast<uint16_t>(info[g].codepoint);
        // A glyph in a span is still embedded; a reader that knows no spans copies its text.
        const char32_t character = mapped[g - i] ? mapped[g - i] : codes.value(0);
        if (id != 0 && shaper->mapped.try_emplace(id, character).second)
          document_->MapGlyph(piece.font, id, character);
        placed.push_back({.font = piece.font,
                          .id = id,
                          .rightToLeft = rightToLeft,
                          .span = span,
                          .start = static_cast<int>(cluster),
                          .end = static_cast<int>(end),
                          .x = pen + position[g].x_offset * scale,
                          .rise = position[g].y_offset * scale,
                          .advance = hb_font_get_glyph_h_advance(font, id) * scale});
        pen += position[g].x_advance * scale;
      }
      if (grid) fit(first, natural, columns);
      i += glyphs;
    }
  };

  for (const TDirectionalRun& run : DirectionalRuns(text)) {
    std::vector<Piece> pieces;
    for (qsizetype i = run.start; i < run.start + run.length; ++i) {
      const int font = text[i] == u'\t' ? kTab : glyphOf[static_cast<std::size_t>(i)]->font;
      if (font >= 0 && !pieces.empty() && pieces.back().font == font)
        pieces.back().end = i + 1;
      else
        pieces.push_back({i, i + 1, font});
    }
    if (run.rightToLeft) std::reverse(pieces.begin(), pieces.end());
    for (const Piece& piece : pieces) {
      if (piece.font == kTab) {  // on to the next of Qt's tab stops, counted from the start
        if (table.tabStops <= 0) table.tabStops = TabStops();
        pen = (std::floor(pen / table.tabStops) + 1) * table.tabStops;
      } else if (piece.font >= 0) {
        shape(piece, run.rightToLeft);
      }
    }
  }
  if (placed.empty()) return;

  if (anyGrid) SpanFittedWords(text, placed, spans);

  // Runs of one font (and one cluster, when it carries its text), each glyph moved from where
  // the one before leaves the PDF's pen to where shaping put it.
  std::vector<TPdfDocument::Run> runs;
  const double lead = placed.front().x;
  double at = lead;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& glyph = placed[i];
    if (runs.empty() || runs.back().font != glyph.font || glyph.span != placed[i - 1].span ||
        runs.back().stretch != glyph.stretch) {
      const bool goesOn = i > 0 && glyph.span >= 0 && glyph.span == placed[i - 1].span;
      runs.push_back({glyph.font, {}, {}, {}, {}, glyph.stretch, goesOn});
      if (glyph.span >= 0 && !goesOn) runs.back().actualText = spans[glyph.span];
    }
    TPdfDocument::Run& run = runs.back();
    const double shift = glyph.x - at;
    if (std::abs(shift) > 1e-3) {
      run.shifts.resize(run.glyphs.size() + 1);
      run.shifts.back() = shift;
    }
    if (glyph.rise != 0) {
      run.rises.resize(run.glyphs.size() + 1);
      run.rises.back() = glyph.rise;
    }
    run.glyphs.push_back(glyph.id);
    at = glyph.x + glyph.advance;
  }
  DrawLine(table, clip, x, y, lead, pen, runs);
}

}  // namespace qor
