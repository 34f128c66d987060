#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPageLayout;
struct z_stream_s;

namespace qor {

// A PDF written straight to its file, page by page, so that a job of any length takes the same
// memory: each page's content stream is compressed and written when the page ends, the fonts
// (subsets of what the pages used) and the page tree when the document ends.
// Drawing happens in device pixels with the origin at the top left corner of the printable area,
// y growing downwards.
class TPdfDocument {
 public:
  struct Layout {
    double sheetWidth = 0, sheetHeight = 0;  // points, in the sheet's orientation
    double left = 0, top = 0;                // points from the sheet's corner to pixel (0, 0)
    int pixelsPerInch = 600;
  };
  // A page laid out as Qt's PDF engine places it: the sheet in whole points and the origin on a
  // whole pixel of that resolution.
  static Layout LayoutOf(const QPageLayout& page, int pixelsPerInch);

  // Creates the file; raises EInOutError when it cannot.
  TPdfDocument(const std::string& path, const Layout& layout, const QString& title);
  ~TPdfDocument();
  TPdfDocument(const TPdfDocument&) = delete;
  TPdfDocument& operator=(const TPdfDocument&) = delete;

  // The name errors give the file by, when the path written to means nothing to a user (the
  // nameless work file of a job, reached through /proc).
  void SetShownName(std::string name) { shownName_ = std::move(name); }

  // A font for the pages: an index for the glyph runs below.
  int FontIndex(const QRawFont& font);

  // One run of glyphs of one font: glyph ids, with the text they stand for.
  struct Run {
    int font = 0;
    std::vector<uint16_t> glyphs;
    // Pixels added before each glyph (kerning), parallel to glyphs; empty when none.
    std::vector<double> shifts;
    // Pixels each glyph is raised by (a mark above its letter), parallel to glyphs; empty when
    // none.
    std::vector<double> rises;
    // The text the run's glyphs stand for together, when it is not what their text map gives
    // glyph by glyph (a ligature, a letter with its marks); in the order the sheet shows it.
    QString actualText;
    // The glyphs' horizontal scale (1: as the font draws them), their advances included.
    double stretch = 1;
    // The text of the run before stands for this run's glyphs too (glyphs of several fonts or
    // scales that a reader takes as one word).
    bool spanGoesOn = false;
  };
  struct TextLine {
    int clipLeft, clipTop, clipRight, clipBottom;  // nothing outside is drawn
    double x, baseline;
    double pixelSize;
    uint32_t color;  // 0x00BBGGRR
    // Lines under or through the text, stroked along y with the thickness; none when 0.
    double underlineY = 0, strikeY = 0, barThickness = 0, width = 0, barLeft = 0, barRight = 0;
    // A face asked bold or italic that has no such style: drawn a second time this many pixels to
    // the left (0: once), slanted.
    double boldOffset = 0;
    bool syntheticItalic = false;
  };
  // Draws a line of text made of runs that follow each other.
  void DrawText(const TextLine& line, const std::vector<Run>& runs);
  // Which character a glyph stands for, for text extraction.
  void MapGlyph(int font, uint16_t glyph, char32_t character);

  void NewPage();
  // Finishes the document; raises EInOutError when the file cannot be written completely.
  void Close();

 private:
  struct Font;
  int NewObject();  // reserves an object number
  void BeginObject(int number);
  void Write(const char* data, std::size_t size);
  void Write(const std::string& text) { Write(text.data(), text.size()); }
  void WriteStream(int number, const QByteArray& data, const std::string& extraDictionary);
  void WriteStream(int number, const char* data, std::size_t size,
                   const std::string& extraDictionary);
  void DeflatePage();
  void EndPage();
  void WriteFont(Font& font);
  void WriteOutlineFont(Font& font);

  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
  int writeError_ = 0;  // errno of the first failed write
  std::string shownName_;
  long long offset_ = 0;
  Layout layout_;
  QString title_;
  std::vector<long long> offsets_;  // by object number - 1
  int pagesObject_ = 0;
  std::vector<int> pageObjects_;
  std::string content_;    // of the page being drawn
  std::string glyphText_;  // the strings of the line being drawn
  std::string deflated_;   // the last page's content, compressed
  struct PageDeflaterDeleter {
    void operator()(z_stream_s* stream) const;
  };
  std::unique_ptr<z_stream_s, PageDeflaterDeleter> pageDeflater_;
  bool pageOpen_ = false;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::map<QString, int> fontByKey_;
};

}  // namespace qor
