#include "platform/printer/PdfDocument.h"

#include <hb-subset.h>
#include <hb.h>
#include <zlib.h>

#include <QPageLayout>
#include <QPainterPath>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/printer/FontSource.h"
#include "platform/printer/Reasons.h"
#include "platform/system/CodePage.h"
#include "platform/system/EInOutError.h"

namespace qor {

namespace {

uint16_t Read16(const QByteArray& table, int at) {
  if (at + 2 > table.size()) return 0;
  return static_cast<uint16_t>((static_cast<uint8_t>(table[at]) << 8) |
                               static_cast<uint8_t>(table[at + 1]));
}

// A number as PDF writes it: at most three decimals, no exponent. Written by hand: the content
// of each line holds several, and printf's formatting was a good part of the writer's time.
void AppendNumber(std::string& out, double value) {
  const long long thousandths = std::llround(value * 1000);
  unsigned long long magnitude = thousandths < 0
                                     ? 0ULL - static_cast<unsigned long long>(thousandths)
                                     : static_cast<unsigned long long>(thousandths);
  if (thousandths < 0) out += '-';
  char digits[24];
  const auto whole = std::to_chars(digits, digits + sizeof digits, magnitude / 1000).ptr;
  out.append(digits, whole);
  unsigned fraction = static_cast<unsigned>(magnitude % 1000);
  if (fraction == 0) return;
  char decimals[4] = {'.', static_cast<char>('0' + fraction / 100),
                      static_cast<char>('0' + fraction / 10 % 10),
                      static_cast<char>('0' + fraction % 10)};
  int length = 4;
  while (decimals[length - 1] == '0') --length;
  out.append(decimals, length);
}

std::string Number(double value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

void AppendInteger(std::string& out, long long value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendHex16(std::string& out, uint32_t value) {
  static const char digits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xF];
}

// UTF-16BE with its byte order mark, as a hex string: a text string of any language.
std::string TextString(const QString& text) {
  std::string out = "<FEFF";
  for (QChar c : text) AppendHex16(out, c.unicode());
  return out + ">";
}

// A name without the characters a PDF name cannot hold as they are.
std::string FontName(const QString& family, const QString& style) {
  std::string out;
  for (QChar c : family + "-" + style)
    if (c.unicode() > 32 && c.unicode() < 127 && !QStringLiteral("()<>[]{}/%#").contains(c))
      out += static_cast<char>(c.unicode());
  return out.empty() ? "Font" : out;
}

EInOutError CannotCompress() {
  return EInOutError(
      ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Cannot compress a page of the print file")));
}

// Why the print file cannot be written: path is UTF-8, error the system's error number.
EInOutError CannotWrite(const std::string& path, int error) {
  return EInOutError(ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Cannot write the print file %1: %2"),
                                Utf8Arg(path), SystemErrorArg(error)),
                     error);
}

QByteArray Deflate(const std::string& data) {
  uLongf size = compressBound(data.size());
  QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
  // Level 1: most of the gain of deflate on text, at a fraction of the time of level 6.
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), data.size(), 1) != Z_OK)
    throw CannotCompress();
  out.resize(static_cast<qsizetype>(size));
  return out;
}

// A text map from codes of the given number of bytes to the characters they stand for.
std::string ToUnicodeMap(const std::map<uint16_t, char32_t>& codes, int bytes) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n";
  cmap += bytes == 1 ? "<00> <FF>\n" : "<0000> <FFFF>\n";
  cmap += "endcodespacerange\n";
  std::vector<std::pair<uint16_t, char32_t>> entries(codes.begin(), codes.end());
  for (std::size_t at = 0; at < entries.size(); at += 100) {
    const std::size_t count = std::min<std::size_t>(100, entries.size() - at);
    cmap += std::to_string(count) + " beginbfchar\n";
    for (std::size_t i = at; i < at + count; ++i) {
      cmap += '<';
      std::string code;
      AppendHex16(code, entries[i].first);
      cmap += bytes == 1 ? code.substr(2) : code;
      cmap += "> <";
      const QString text = QString::fromUcs4(&entries[i].second, 1);
      for (QChar unit : text) AppendHex16(cmap, unit.unicode());
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

unsigned TableLength(hb_face_t* face, const char* tag) {
  hb_blob_t* blob = hb_face_reference_table(face, hb_tag_from_string(tag, 4));
  const unsigned length = hb_blob_get_length(blob);
  hb_blob_destroy(blob);
  return length;
}

hb_blob_t* Blob(const QByteArray& data) {
  return hb_blob_create(data.constData(), static_cast<unsigned>(data.size()),
                        HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
}

}  // namespace

struct TPdfDocument::Font {
  QRawFont raw;     // as Qt lays the text out
  QRawFont tables;  // what is embedded: raw itself, or a file of the same face with tables
  std::string name;
  int object = 0;    // the Type0 font; the next five numbers are its parts
  bool cff = false;  // CFF outlines rather than glyf: known when the font is written
  int unitsPerEm = 1000;
  QByteArray hmtx;
  int longMetrics = 0;
  std::map<uint16_t, char32_t> used;  // glyph of tables -> character
  // Only when tables is another file: its glyph for each of raw's, and the advances Qt laid the
  // text out with, in thousandths of the size.
  bool otherFile = false;
  std::map<uint16_t, uint16_t> glyphOfTables;
  std::map<uint16_t, double> advances;
  // A face of which no file has tables is drawn from Qt's outlines of its glyphs, as Type 3 fonts
  // of 256 codes each: the first holds where each glyph went (font and code), every one its
  // glyphs by code (used and advances are then by code).
  bool outlines = false;
  int lastBlock = -1;
  std::map<uint16_t, std::pair<int, uint8_t>> codes;
  std::vector<uint16_t> glyphsByCode;

  double Advance(uint16_t glyph) const {  // in thousandths of the size
    if (otherFile || outlines) {
      const auto found = advances.find(glyph);
      return found == advances.end() ? 0 : found->second;
    }
    const int index = glyph < longMetrics ? glyph : longMetrics - 1;
    return index < 0 ? 0 : Read16(hmtx, index * 4) * 1000.0 / unitsPerEm;
  }
  uint16_t Embedded(uint16_t glyph) const {
    if (!otherFile) return glyph;
    const auto found = glyphOfTables.find(glyph);
    return found == glyphOfTables.end() ? 0 : found->second;
  }
};

namespace {

// Printable Latin: enough to tell whether two files hold the same face.
QString SampleCharacters() {
  QString text;
  for (char16_t c = 0x20; c < 0x7F; ++c) text += QChar(c);
  for (char16_t c = 0xA1; c <= 0xFF; ++c) text += QChar(c);
  return text;
}

}  // namespace

TPdfDocument::Layout TPdfDocument::LayoutOf(const QPageLayout& page, int pixelsPerInch) {
  const QRect sheet = page.fullRectPoints();
  const QRect printable = page.paintRectPixels(pixelsPerInch);
  Layout layout;
  layout.sheetWidth = sheet.width();
  layout.sheetHeight = sheet.height();
  layout.left = printable.left() * 72.0 / pixelsPerInch;
  layout.top = printable.top() * 72.0 / pixelsPerInch;
  layout.pixelsPerInch = pixelsPerInch;
  return layout;
}

TPdfDocument::TPdfDocument(const std::string& path, const Layout& layout, const QString& title)
    : path_(path), layout_(layout), title_(title) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) throw CannotWrite(path, errno);
  // A page's content goes out in a few writes rather than in pieces of 4 KB.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  pagesObject_ = NewObject();
}

TPdfDocument::~TPdfDocument() {
  if (file_) std::fclose(file_);
}

int TPdfDocument::NewObject() {
  offsets_.push_back(-1);
  return static_cast<int>(offsets_.size());
}

void TPdfDocument::BeginObject(int number) {
  offsets_[number - 1] = offset_;
  Write(std::to_string(number) + " 0 obj\n");
}

void TPdfDocument::Write(const char* data, std::size_t size) {
  if (failed_) return;
  if (std::fwrite(data, 1, size, file_) != size) {
    failed_ = true;
    writeError_ = errno;
  }
  offset_ += static_cast<long long>(size);
}

void TPdfDocument::WriteStream(int number, const QByteArray& data,
                               const std::string& extraDictionary) {
  WriteStream(number, data.constData(), static_cast<std::size_t>(data.size()), extraDictionary);
}

void TPdfDocument::WriteStream(int number, const char* data, std::size_t size,
                               const std::string& extraDictionary) {
  BeginObject(number);
  Write("<< /Length " + std::to_string(size) + extraDictionary + " >>\nstream\n");
  Write(data, size);
  Write("\nendstream\nendobj\n");
}

int TPdfDocument::FontIndex(const QRawFont& raw) {
  const QString key = raw.familyName() + '\n' + raw.styleName() + '\n' +
                      QString::number(raw.weight()) + '\n' + QString::number(int(raw.style()));
  const auto found = fontByKey_.find(key);
  if (found != fontByKey_.end()) return found->second;
  auto font = std::make_unique<Font>();
  font->raw = raw;
  font->tables = raw;
  font->name = FontName(raw.familyName(), raw.styleName());
  if (raw.fontTable("head").isEmpty()) {
    // A Type 1 face, for one: Qt draws it but hands over no tables. A font without glyphs would
    // print nothing, so the file of the same face that has them goes in instead.
    font->tables = FaceWithTables(raw, SampleCharacters());
    font->otherFile = font->tables.isValid();
    font->outlines = !font->otherFile;
  }
  if (font->outlines) {
    if (raw.pixelSize() <= 0)
      throw EInOutError(ReasonAnsi(
          QT_TRANSLATE_NOOP("Platform", "Cannot embed the font \"%1\" in the print file"),
          raw.familyName() + u' ' + raw.styleName()));
    font->object = NewObject();
    NewObject();  // its text map
    fonts_.push_back(std::move(font));
    const int index = static_cast<int>(fonts_.size()) - 1;
    fonts_[index]->lastBlock = index;
    fontByKey_.emplace(key, index);
    return index;
  }
  const QRawFont& tables = font->tables;
  font->unitsPerEm = std::max<int>(16, Read16(tables.fontTable("head"), 18));
  font->longMetrics = Read16(tables.fontTable("hhea"), 34);
  font->hmtx = tables.fontTable("hmtx");
  font->object = NewObject();
  for (int part = 0; part < 5; ++part) NewObject();
  fonts_.push_back(std::move(font));
  const int index = static_cast<int>(fonts_.size()) - 1;
  fontByKey_.emplace(key, index);
  return index;
}

void TPdfDocument::MapGlyph(int index, uint16_t glyph, char32_t character) {
  Font& font = *fonts_[index];
  if (font.outlines) {
    if (font.codes.count(glyph)) return;
    if (fonts_[font.lastBlock]->glyphsByCode.size() == 256) {  // the next block
      auto block = std::make_unique<Font>();
      block->raw = font.raw;
      block->name = font.name;
      block->outlines = true;
      block->object = NewObject();
      NewObject();
      fonts_.push_back(std::move(block));
      font.lastBlock = static_cast<int>(fonts_.size()) - 1;
    }
    Font& block = *fonts_[font.lastBlock];
    const auto code = static_cast<uint8_t>(block.glyphsByCode.size());
    block.glyphsByCode.push_back(glyph);
    if (glyph != 0) block.used.emplace(code, character);  // see the text map below
    const double advance =
        font.raw.advancesForGlyphIndexes({glyph}, QRawFont::UseDesignMetrics).value(0).x();
    block.advances.emplace(code, advance * 1000 / font.raw.pixelSize());
    font.codes.emplace(glyph, std::make_pair(font.lastBlock, code));
    return;
  }
  if (!font.otherFile) {
    font.used.emplace(glyph, character);
    return;
  }
  // Drawn with the other file's glyph for the character, at the advance Qt laid it out with.
  const uint16_t embedded = static_cast<uint16_t>(
      font.tables.glyphIndexesForString(QString::fromUcs4(&character, 1)).value(0));
  font.glyphOfTables.emplace(glyph, embedded);
  const double advance =
      font.raw.advancesForGlyphIndexes({glyph}, QRawFont::UseDesignMetrics).value(0).x();
  font.advances.emplace(embedded, advance * 1000 / font.raw.pixelSize());
  font.used.emplace(embedded, character);
}

namespace {

// A byte of a string in a content stream, escaped where it would end the string or be read as
// another byte; at most two characters.
char* PutStringByte(char* out, char b) {
  if (b == '(' || b == ')' || b == '\\') {
    *out++ = '\\';
  } else if (b == '\r') {
    *out++ = '\\';
    b = 'r';
  }
  *out++ = b;
  return out;
}

}  // namespace

void TPdfDocument::DrawText(const TextLine& line, const std::vector<Run>& runs) {
  std::string& c = content_;
  if (!pageOpen_) {
    pageOpen_ = true;
    const double scale = 72.0 / layout_.pixelsPerInch;
    // Pixels, y downwards from the printable area's corner.
    c += Number(scale) + " 0 0 " + Number(-scale) + ' ' + Number(layout_.left) + ' ' +
         Number(layout_.sheetHeight - layout_.top) + " cm\n";
  }
  c += "q ";
  AppendInteger(c, line.clipLeft);
  c += ' ';
  AppendInteger(c, line.clipTop);
  c += ' ';
  AppendInteger(c, line.clipRight - line.clipLeft);
  c += ' ';
  AppendInteger(c, line.clipBottom - line.clipTop);
  c += " re W n ";
  if (line.color != 0)
    c += Number((line.color & 0xFF) / 255.0) + ' ' + Number(((line.color >> 8) & 0xFF) / 255.0) +
         ' ' + Number(((line.color >> 16) & 0xFF) / 255.0) + " rg ";
  // The glyphs are written into their own string first: a bold made of a regular face draws them
  // twice.
  std::string& text = glyphText_;
  text.clear();
  std::string size = " ";
  AppendNumber(size, line.pixelSize);
  size += " Tf [(";
  int current = -1;                 // the font of the string being written
  double waiting = 0;               // a move for the next glyph, when no string is open
  double stretch = 1;               // the horizontal scale in force, which scales moves too
  auto move = [&](double pixels) {  // in thousandths of the size, against the direction
    text += ") ";
    AppendNumber(text, -pixels * 1000 / line.pixelSize / stretch);
    text += " (";
  };
  auto use = [&](int font) {
    if (font == current) return;
    if (current >= 0) text += ")] TJ";
    text += " /F";
    AppendInteger(text, font);
    text += size;
    current = font;
    if (waiting != 0) move(waiting);
    waiting = 0;
  };
  auto close = [&] {
    if (current >= 0) text += ")] TJ";
    current = -1;
  };
  // Moves the next glyph by the given pixels.
  auto shift = [&](double pixels) {
    if (pixels == 0) return;
    if (current < 0)
      waiting += pixels;
    else
      move(pixels);
  };
  double rise = 0;
  // Where the marks of the text's spans are, which a second drawing of it leaves out.
  std::vector<std::pair<std::size_t, std::size_t>> spanMarks;
  bool spanOpen = false;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    const Font& font = *fonts_[run.font];
    const std::size_t count = run.glyphs.size();
    if (run.stretch != stretch) {
      close();
      text += ' ';
      AppendNumber(text, run.stretch * 100);
      text += " Tz";
      stretch = run.stretch;
    }
    if (!font.outlines && run.shifts.empty() && run.rises.empty() && rise == 0 &&
        run.actualText.isEmpty() && !spanOpen && count > 0) {
      // The common run: two bytes a glyph in one font, nothing between them.
      use(run.font);
      const std::size_t at = text.size();
      text.resize(at + 4 * count);
      char* out = text.data() + at;
      for (const uint16_t qtGlyph : run.glyphs) {
        const uint16_t glyph = font.Embedded(qtGlyph);
        out = PutStringByte(out, static_cast<char>(glyph >> 8));
        out = PutStringByte(out, static_cast<char>(glyph & 0xFF));
      }
      text.resize(static_cast<std::size_t>(out - text.data()));
      continue;
    }
    if (!run.actualText.isEmpty()) {
      close();
      spanOpen = true;
      const std::size_t at = text.size();
      text += " /Span << /ActualText " + TextString(run.actualText) + " >> BDC";
      spanMarks.emplace_back(at, text.size() - at);
    }
    char bytes[4];
    for (std::size_t i = 0; i < count; ++i) {
      const uint16_t qtGlyph = run.glyphs[i];
      const double raised = i < run.rises.size() ? run.rises[i] : 0;
      if (raised != rise) {
        close();
        text += ' ';
        AppendNumber(text, raised);
        text += " Ts";
        rise = raised;
      }
      if (i < run.shifts.size()) shift(run.shifts[i]);
      if (font.outlines) {  // one byte, in the block that holds the glyph
        const auto found = font.codes.find(qtGlyph);
        if (found == font.codes.end()) continue;
        use(found->second.first);
        text.append(bytes, PutStringByte(bytes, static_cast<char>(found->second.second)));
        continue;
      }
      use(run.font);
      const uint16_t glyph = font.Embedded(qtGlyph);
      char* end = PutStringByte(bytes, static_cast<char>(glyph >> 8));
      text.append(bytes, PutStringByte(end, static_cast<char>(glyph & 0xFF)));
    }
    if (spanOpen && (r + 1 == runs.size() || !runs[r + 1].spanGoesOn)) {
      close();
      spanOpen = false;
      spanMarks.emplace_back(text.size(), 4);
      text += " EMC";
    }
  }
  close();
  if (rise != 0) text += " 0 Ts";
  if (stretch != 1) text += " 100 Tz";
  // A face without an italic of its own is slanted, as Qt does.
  const char* const matrix = line.syntheticItalic ? "BT 1 0 .3 -1 " : "BT 1 0 0 -1 ";
  c += matrix;
  AppendNumber(c, line.x);
  c += ' ';
  AppendNumber(c, line.baseline);
  c += " Tm";
  c += text;
  c += " ET";
  // And one without a bold is drawn again beside itself; a reader takes the text once.
  if (line.boldOffset != 0) {
    std::string again;  // without spans of its own inside the one that hides it
    std::size_t from = 0;
    for (const auto& [at, length] : spanMarks) {
      again.append(text, from, at - from);
      from = at + length;
    }
    again.append(text, from, std::string::npos);
    c += " /Span << /ActualText () >> BDC " + std::string(matrix) +
         Number(line.x - line.boldOffset) + ' ' + Number(line.baseline) + " Tm" + again + " ET EMC";
  }
  if (line.barThickness > 0 && (line.underlineY != 0 || line.strikeY != 0)) {
    if (line.color != 0)
      c += ' ' + Number((line.color & 0xFF) / 255.0) + ' ' +
           Number(((line.color >> 8) & 0xFF) / 255.0) + ' ' +
           Number(((line.color >> 16) & 0xFF) / 255.0) + " RG";
    c += ' ' + Number(line.barThickness) + " w 0 J";
    for (double y : {line.underlineY, line.strikeY})
      if (y != 0)
        c += ' ' + Number(line.barLeft) + ' ' + Number(y) + " m " + Number(line.barRight) + ' ' +
             Number(y) + " l S";
  }
  c += " Q\n";
}

// The page's content compressed into deflated_, as Deflate does, by one compressor kept for the
// whole document: setting one up took longer than compressing a page of text.
void TPdfDocument::DeflatePage() {
  if (!pageDeflater_) {
    auto stream = std::make_unique<z_stream>();
    if (deflateInit(stream.get(), 1) != Z_OK) throw CannotCompress();
    pageDeflater_.reset(stream.release());
  } else if (deflateReset(pageDeflater_.get()) != Z_OK) {
    throw CannotCompress();
  }
  z_stream& z = *pageDeflater_;
  // Room for all of it: one call finishes the stream.
  deflated_.resize(deflateBound(&z, content_.size()));
  z.next_in = reinterpret_cast<Bytef*>(content_.data());
  z.avail_in = static_cast<uInt>(content_.size());
  z.next_out = reinterpret_cast<Bytef*>(deflated_.data());
  z.avail_out = static_cast<uInt>(deflated_.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw CannotCompress();
  deflated_.resize(z.total_out);
}

void TPdfDocument::PageDeflaterDeleter::operator()(z_stream_s* stream) const {
  deflateEnd(stream);
  delete stream;
}

void TPdfDocument::EndPage() {
  const int contents = NewObject();
  DeflatePage();
  content_.clear();
  WriteStream(contents, deflated_.data(), deflated_.size(), " /Filter /FlateDecode");
  const int page = NewObject();
  BeginObject(page);
  std::string fonts;
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    fonts += "/F" + std::to_string(i) + ' ' + std::to_string(fonts_[i]->object) + " 0 R ";
  Write("<< /Type /Page /Parent " + std::to_string(pagesObject_) + " 0 R /MediaBox [0 0 " +
        Number(layout_.sheetWidth) + ' ' + Number(layout_.sheetHeight) +
        "] /Resources << /Font << " + fonts + ">> >> /Contents " + std::to_string(contents) +
        " 0 R >>\nendobj\n");
  pageObjects_.push_back(page);
  pageOpen_ = false;
}

void TPdfDocument::NewPage() {
  EndPage();
}

// A Type 3 font of up to 256 glyphs drawn from Qt's outlines, in thousandths of the size.
void TPdfDocument::WriteOutlineFont(Font& font) {
  if (font.glyphsByCode.empty()) font.glyphsByCode.push_back(0);  // never a font without glyphs
  const double scale = 1000.0 / font.raw.pixelSize();
  QRectF box;
  std::string procs, differences, widths;
  for (std::size_t code = 0; code < font.glyphsByCode.size(); ++code) {
    const QPainterPath path = font.raw.pathForGlyph(font.glyphsByCode[code]);
    // Glyph space has y upwards.
    const QRectF bounds = path.boundingRect();
    const QRectF glyphBox(QPointF(bounds.left() * scale, -bounds.bottom() * scale),
                          QPointF(bounds.right() * scale, -bounds.top() * scale));
    box = box.united(glyphBox);
    const double advance = font.Advance(static_cast<uint16_t>(code));
    std::string s = Number(advance) + " 0 " + Number(glyphBox.left()) + ' ' +
                    Number(glyphBox.top()) + ' ' + Number(glyphBox.right()) + ' ' +
                    Number(glyphBox.bottom()) + " d1\n";
    auto point = [&](const QPointF& p) {
      return Number(p.x() * scale) + ' ' + Number(-p.y() * scale);
    };
    for (int i = 0; i < path.elementCount(); ++i) {
      const QPainterPath::Element e = path.elementAt(i);
      if (e.isMoveTo()) {
        s += point(e) + " m\n";
      } else if (e.isLineTo()) {
        s += point(e) + " l\n";
      } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
        s += point(e) + ' ' + point(path.elementAt(i + 1)) + ' ' + point(path.elementAt(i + 2)) +
             " c\n";
        i += 2;
      }
    }
    s += path.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n";
    const int proc = NewObject();
    WriteStream(proc, Deflate(s), " /Filter /FlateDecode");
    procs += "/g" + std::to_string(code) + ' ' + std::to_string(proc) + " 0 R ";
    differences += "/g" + std::to_string(code) + ' ';
    widths += Number(advance) + ' ';
  }
  BeginObject(font.object);
  Write("<< /Type /Font /Subtype /Type3 /Name /" + font.name + " /FontBBox [" + Number(box.left()) +
        ' ' + Number(box.top()) + ' ' + Number(box.right()) + ' ' + Number(box.bottom()) +
        "] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << " + procs +
        ">> /Encoding << /Type /Encoding /Differences [0 " + differences +
        "] >> /FirstChar 0 /LastChar " + std::to_string(font.glyphsByCode.size() - 1) +
        " /Widths [" + widths + "] /ToUnicode " + std::to_string(font.object + 1) +
        " 0 R /Resources << >> >>\nendobj\n");
  WriteStream(font.object + 1, Deflate(ToUnicodeMap(font.used, 1)), " /Filter /FlateDecode");
}

void TPdfDocument::WriteFont(Font& font) {
  if (font.outlines) return WriteOutlineFont(font);
  const int type0 = font.object, cid = type0 + 1, descriptor = type0 + 2, file = type0 + 3,
            toUnicode = type0 + 4, cidMap = type0 + 5;
  // The subset keeps glyph ids, so the ids in the pages stay valid (CIDs are glyph ids).
  static const char* const kTables[] = {"head", "hhea", "maxp", "hmtx", "cmap", "glyf",
                                        "loca", "post", "name", "OS/2", "cvt ", "fpgm",
                                        "prep", "gasp", "CFF ", "vhea", "vmtx"};
  // Read from the font's file where it is found: the tables copied out of Qt would take the
  // size of the whole font again for each document.
  hb_face_t* face = MappedFace(font.tables);
  if (!face) {
    hb_face_t* whole = hb_face_builder_create();
    for (const char* tag : kTables) {
      const QByteArray table = font.tables.fontTable(tag);
      if (table.isEmpty()) continue;
      hb_blob_t* blob = Blob(table);
      hb_face_builder_add_table(whole, hb_tag_from_string(tag, 4), blob);
      hb_blob_destroy(blob);
    }
    hb_blob_t* wholeBlob = hb_face_reference_blob(whole);
    hb_face_destroy(whole);
    face = hb_face_create(wholeBlob, 0);
    hb_blob_destroy(wholeBlob);
  }
  // Told from the file's table directory: asking Qt would copy the outlines (10 MB and more for
  // a CJK font) only to see whether there are any.
  font.cff = TableLength(face, "glyf") == 0 && TableLength(face, "CFF ") > 0;
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  QByteArray subsetData;
  // The pages name glyphs by their ids in the whole font (CIDs); a TrueType subset numbers its
  // glyphs anew, and the map from CID to new id goes along. CFF fonts keep their ids.
  std::string cidToGid;
  if (input) {
    // Glyph 0 keeps its outline: the box Qt draws for a character no font has, or a control byte.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE |
                                         (font.cff ? HB_SUBSET_FLAGS_RETAIN_GIDS : 0));
    // Only the tables a PDF reader draws with (layout and colour tables stay behind).
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    hb_tag_t tags[64];
    unsigned count = 64;
    for (unsigned at = 0; hb_face_get_table_tags(face, at, &count, tags), count > 0;
         at += count, count = 64)
      for (unsigned i = 0; i < count; ++i)
        if (std::none_of(std::begin(kTables), std::end(kTables),
                         [&](const char* tag) { return hb_tag_from_string(tag, 4) == tags[i]; }))
          hb_set_add(dropped, tags[i]);
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    hb_set_add(glyphs, 0);
    for (const auto& [glyph, character] : font.used) hb_set_add(glyphs, glyph);
    if (hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(face, input)) {
      if (!font.cff && !font.used.empty()) {
        const hb_map_t* newIds = hb_subset_plan_old_to_new_glyph_mapping(plan);
        cidToGid.assign(2 * (std::size_t{font.used.rbegin()->first} + 1), '\0');
        for (const auto& [glyph, character] : font.used) {
          const hb_codepoint_t id = hb_map_get(newIds, glyph);
          if (id == HB_MAP_VALUE_INVALID) continue;
          cidToGid[2 * glyph] = static_cast<char>(id >> 8);
          cidToGid[2 * glyph + 1] = static_cast<char>(id & 0xFF);
        }
      }
      if (hb_face_t* subset = hb_subset_plan_execute_or_fail(plan)) {
        hb_blob_t* blob = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        subsetData = QByteArray(data, static_cast<qsizetype>(length));
        hb_blob_destroy(blob);
        hb_face_destroy(subset);
      }
      hb_subset_plan_destroy(plan);
    }
    hb_subset_input_destroy(input);
  }
  hb_face_destroy(face);
  if (subsetData.isEmpty())
    throw EInOutError(
        ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Cannot embed the font %1"), Utf8Arg(font.name)));

  // A subset's name starts with a tag of six capitals of its own.
  std::string tag = "QP";
  for (int n = type0, i = 0; i < 4; ++i, n /= 26) tag += static_cast<char>('A' + n % 26);
  const std::string base = tag + '+' + font.name;
  BeginObject(type0);
  Write("<< /Type /Font /Subtype /Type0 /BaseFont /" + base +
        " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cid) + " 0 R] /ToUnicode " +
        std::to_string(toUnicode) + " 0 R >>\nendobj\n");

  std::string widths;
  for (const auto& [glyph, character] : font.used)
    widths += std::to_string(glyph) + " [" + Number(font.Advance(glyph)) + "] ";
  BeginObject(cid);
  Write(std::string("<< /Type /Font /Subtype /") + (font.cff ? "CIDFontType0" : "CIDFontType2") +
        " /BaseFont /" + base +
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
        " /FontDescriptor " +
        std::to_string(descriptor) + " 0 R" +
        (font.cff ? "" : " /CIDToGIDMap " + std::to_string(cidMap) + " 0 R") + " /DW 0 /W [" +
        widths + "] >>\nendobj\n");

  const double em = 1000.0 / font.unitsPerEm;
  const QByteArray head = font.tables.fontTable("head");
  auto signed16 = [&](int at) { return static_cast<int16_t>(Read16(head, at)); };
  const std::string box = Number(signed16(36) * em) + ' ' + Number(signed16(38) * em) + ' ' +
                          Number(signed16(40) * em) + ' ' + Number(signed16(42) * em);
  const int flags = 4 | (font.raw.style() != QFont::StyleNormal ? 64 : 0);
  BeginObject(descriptor);
  Write("<< /Type /FontDescriptor /FontName /" + base + " /Flags " + std::to_string(flags) +
        " /FontBBox [" + box + "] /ItalicAngle " +
        (font.raw.style() != QFont::StyleNormal ? "-12" : "0") + " /Ascent " +
        Number(font.raw.ascent() * 1000 / font.raw.pixelSize()) + " /Descent " +
        Number(-font.raw.descent() * 1000 / font.raw.pixelSize()) + " /CapHeight " +
        Number(font.raw.capHeight() * 1000 / font.raw.pixelSize()) + " /StemV 80 " +
        (font.cff ? "/FontFile3 " : "/FontFile2 ") + std::to_string(file) + " 0 R >>\nendobj\n");
  WriteStream(file, Deflate(subsetData.toStdString()),
              std::string(" /Filter /FlateDecode") + (font.cff ? " /Subtype /OpenType" : "") +
                  " /Length1 " + std::to_string(subsetData.size()));

  // Glyph 0 draws a character the font lacks (a symbol font does not let Qt fall back): it stands
  // for no text, rather than for whichever such character came first.
  std::map<uint16_t, char32_t> mapped(font.used);
  mapped.erase(0);
  const std::string cmap = ToUnicodeMap(mapped, 2);
  WriteStream(toUnicode, Deflate(cmap), " /Filter /FlateDecode");
  if (font.cff) cidToGid = "\0\0";  // not used, but every reserved object is written
  WriteStream(cidMap, Deflate(cidToGid), " /Filter /FlateDecode");
}

void TPdfDocument::Close() {
  EndPage();
  for (auto& font : fonts_) WriteFont(*font);
  BeginObject(pagesObject_);
  std::string kids;
  for (int page : pageObjects_) kids += std::to_string(page) + " 0 R ";
  Write("<< /Type /Pages /Count " + std::to_string(pageObjects_.size()) + " /Kids [" + kids +
        "] >>\nendobj\n");
  const int catalog = NewObject();
  BeginObject(catalog);
  // Fonts of CFF outlines in an OpenType file (FontFile3 /OpenType) came with PDF 1.6; the header
  // was written before the fonts were known, and the catalog's version overrides it.
  const bool cff = std::any_of(fonts_.begin(), fonts_.end(),
                               [](const auto& font) { return font->cff && !font->outlines; });
  Write("<< /Type /Catalog " + std::string(cff ? "/Version /1.6 " : "") + "/Pages " +
        std::to_string(pagesObject_) + " 0 R >>\nendobj\n");
  const int info = NewObject();
  BeginObject(info);
  Write("<< /Title " + TextString(title_) + " /Creator " + TextString("QorPrint") + " /Producer " +
        TextString("QorPrint") + " >>\nendobj\n");
  const long long xref = offset_;
  Write("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
  for (long long at : offsets_) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", at);
    Write(entry, 20);
  }
  Write("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
        std::to_string(catalog) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
        std::to_string(xref) + "\n%%EOF\n");
  const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (failed_ || !flushed || closed != 0) {
    // The first failure is the cause (a full disk); errno may since have been set by others.
    const int error = writeError_ != 0 ? writeError_ : errno;
    throw CannotWrite(shownName_.empty() ? path_ : shownName_, error);
  }
}

}  // namespace qor
