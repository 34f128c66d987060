// A report's fixed-width lines keep their columns in graphics mode when some characters come from
// a font other than the monospaced text font (CJK, emoji, a combining mark, Hebrew, Arabic): each
// such character takes as many cells of the text font as a monospaced editor gives it.
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <QString>
#include <filesystem>
#include <map>
#include <memory>

#include "e2e/CupsServer.h"
#include "platform/printer/SystemPrinter.h"
#include "platform/system/CodePage.h"
#include "print/QorPrint.h"
#include "support/ChoosePrinter.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

std::string U8(std::u8string_view text) {
  return {text.begin(), text.end()};
}

// The left edge of each "|" on the first page, in points, by the line it stands on (top to
// bottom), as poppler reads the glyphs.
std::map<int, std::vector<double>> BarsByLine(const std::string& pdf) {
  std::map<int, std::vector<double>> bars;
  const std::unique_ptr<Poppler::Document> document =
      Poppler::Document::load(QString::fromStdString(pdf));
  if (!document) return bars;
  const std::unique_ptr<Poppler::Page> page = document->page(0);
  if (!page) return bars;
  for (const auto& box : page->textList()) {
    const QList<uint> text = box->text().toUcs4();  // boxes by character, not UTF-16 unit
    for (qsizetype i = 0; i < text.size(); ++i)
      if (text[i] == '|') {
        const QRectF glyph = box->charBoundingBox(static_cast<int>(i));
        bars[static_cast<int>(std::lround(glyph.center().y()))].push_back(glyph.left());
      }
  }
  return bars;
}

class FallbackGridE2E : public ::testing::Test {
 protected:
  FallbackGridE2E() {
    e2e::UseServer(e2e::ServerDir());
    previousPages = SetSystemCodePages({1252, 850});
    previousPrinter = SetPrinter(std::make_unique<TSystemPrinter>());
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    ChoosePrinter(kPrintToPdf);
  }
  ~FallbackGridE2E() override {
    std::filesystem::current_path(previousFolder);
    SetPrinter(std::move(previousPrinter));
    SetSystemCodePages(previousPages);
  }

  TempDir dir;
  std::filesystem::path previousFolder;
  TCodePages previousPages;
  std::unique_ptr<TPrinter> previousPrinter;
};

// Every row has four columns before its bar, as the file mode and the grid report count them.
TEST_F(FallbackGridE2E, BarsOfEveryRowStandInOneColumn) {
  const std::vector<std::string> unicodeRows = {
      "abcd|x",
      U8(u8"東京|x"),
      U8(u8"a😀b|x"),
      U8(u8"e\u0301abc|x"),  // e and a combining acute: one column
      U8(u8"Київ|x"),
      U8(u8"שלום|x"),  // right to left
      U8(u8"سلام|x"),  // right to left, joined
      // Sequences shown as one character take the columns of their first, as the grid report
      // counts them: an emoji with a skin tone, emoji joined by ZWJ, a flag.
      U8(u8"👍🏽ab|x"),
      U8(u8"👨\u200d👩ab|x"),
      U8(u8"🇩🇪abc|x"),
  };
  // pdftotext sets the bar apart from right-to-left words.
  const std::vector<std::string> unicodeRead = {
      "abcd|x",       U8(u8"東京|x"), U8(u8"a😀b|x"), U8(u8"e\u0301abc|x"),
      U8(u8"Київ|x"), U8(u8"שלום"),   U8(u8"سلام")};
  // The bytes of a code page whose letters the text font lacks: drawn from the bytes.
  const std::vector<std::string> hebrewRows = {"abcd|x", "\xf9\xec\xe5\xed|x"};  // שלום
  const std::vector<std::string> hebrewRead = {"abcd|x", U8(u8"שלום")};
  // Vietnamese letters, a combining hook and the dong sign, which the text font lacks; DEL, which
  // no font has and is drawn blank.
  const std::vector<std::string> vietnameseRows = {"abcde|x", "Ph\xf5\xd2 \xfe|x",  // Phở ₫
                                                   "ab\x7f"
                                                   "cd|x"};
  const std::vector<std::string> vietnameseRead = {"abcde|x", U8(u8"Phơ\u0309₫|x")};
  const struct Case {
    const char* font;
    bool utf8;
    TCodePages pages;
    const std::vector<std::string>& rows;
    const std::vector<std::string>& read;  // as pdftotext gives the rows back
  } cases[] = {
      {"Courier New", true, {1252, 850}, unicodeRows, unicodeRead},  // Liberation Mono
      {"Courier", true, {1252, 850}, unicodeRows, unicodeRead},      // Nimbus Mono PS, Type 1
      {"DejaVu Sans Mono", true, {1252, 850}, unicodeRows, unicodeRead},
      {"Courier New", false, {1255, 862}, hebrewRows, hebrewRead},
      {"Courier New", false, {1258, 850}, vietnameseRows, vietnameseRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + (c.utf8 ? " UTF-8" : " " + std::to_string(c.pages.Ansi)));
    SetSystemCodePages(c.pages);
    TQorPrintSet settings;
    settings.Mode = qmGraphics;
    settings.Title = "Grid";
    settings.TextFont.Name = c.font;
    settings.TextFont.SetSize(12);
    TQorPrinter engine;
    if (c.utf8) engine.SetTextEncoding(qor::TextEncoding::Utf8);
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    for (const std::string& row : c.rows) engine.Print(row);
    engine.EndDoc();
    const std::string pdf = dir.File("Grid.pdf");

    const std::map<int, std::vector<double>> bars = BarsByLine(pdf);
    ASSERT_EQ(bars.size(), c.rows.size());
    const double first = bars.begin()->second.at(0);
    int row = 0;
    for (const auto& [y, xs] : bars) {
      ASSERT_EQ(xs.size(), 1u) << "row " << row;
      EXPECT_NEAR(xs[0], first, 0.1) << "row " << row << ": " << c.rows[row];
      ++row;
    }
    // The characters in order: where words and lines break is the reader's guess (a mark drawn
    // with the width of its glyph, glyphs apart in their cells).
    std::string text;
    for (const char32_t c :
         QString::fromStdString(CommandOutput("pdftotext '" + pdf + "' -")).toUcs4())
      if (!QChar::isSpace(c) && c != 0x202B && c != 0x202C)
        text += QString::fromUcs4(&c, 1).toStdString();
    for (const std::string& read : c.read)
      EXPECT_NE(text.find(read), std::string::npos) << read << " in\n" << text;
    if (getenv("KEEP"))
      std::filesystem::copy_file(
          pdf, std::string("/tmp/gcdbg/") + c.font + (c.utf8 ? "-u" : "-a") + ".pdf",
          std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(pdf);
  }
}

// The right edge of the last character on the first page, in points.
double LastRightEdge(const std::string& pdf) {
  const std::unique_ptr<Poppler::Document> document =
      Poppler::Document::load(QString::fromStdString(pdf));
  if (!document) return -1;
  const std::unique_ptr<Poppler::Page> page = document->page(0);
  double right = -1;
  for (const auto& box : page ? page->textList() : std::vector<std::unique_ptr<Poppler::TextBox>>())
    right = std::max(right, box->boundingBox().right());
  return right;
}

// A page number placed at the right margin by its width: wide characters measured in the cells
// they are drawn in, so that the number ends at the margin rather than past it, cut off.
TEST_F(FallbackGridE2E, RightAlignedNumbersOfWideCharactersEndAtTheMargin) {
  auto print = [&](const std::string& format) {
    TQorPrintSet settings;
    settings.Mode = qmGraphics;
    settings.Title = "Number";
    settings.NumberOnFirstPage = true;
    settings.NumberAlignment = taRight;
    settings.NumberFormat = format;
    settings.NumberFont.Name = "Courier New";
    settings.NumberFont.SetSize(12);
    TQorPrinter engine;
    engine.SetTextEncoding(qor::TextEncoding::Utf8);
    EXPECT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    engine.EndDoc();
    const double right = LastRightEdge(dir.File("Number.pdf"));
    std::filesystem::remove(dir.File("Number.pdf"));
    return right;
  };
  const double plain = print("Page #");
  EXPECT_GT(plain, 0);
  EXPECT_NEAR(print(U8(u8"東京 😀 第 #")), plain, 0.1);
}

}  // namespace
