// The PDF of a graphics job is written by our own writer: the same pages as Qt's PDF engine
// draws (the text pdftotext finds, the picture at 150 dpi), a valid file, fonts embedded as
// subsets.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QFontDatabase>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/CupsServer.h"
#include "platform/printer/SystemPrinter.h"
#include "platform/system/CodePage.h"
#include "print/QorPrint.h"
#include "support/ChoosePrinter.h"
#include "support/CommandOutput.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

struct Picture {
  int width = 0, height = 0;
  std::string pixels;  // grey, one byte a pixel
};

// The first page at 150 dpi in grey.
Picture Render(const std::string& pdf) {
  const std::string stem = pdf + "-page";
  CommandOutput("pdftoppm -r 150 -gray -f 1 -l 1 -singlefile '" + pdf + "' '" + stem + "'");
  std::ifstream in(stem + ".pgm", std::ios::binary);
  Picture picture;
  std::string magic;
  int maxValue = 0;
  in >> magic >> picture.width >> picture.height >> maxValue;
  in.get();
  picture.pixels.assign(std::istreambuf_iterator<char>(in), {});
  return picture;
}

// Differences of anti-aliasing only: no pixel differs by more than half the scale, and the ink
// of each block of 8 x 8 pixels stays within 6% (a glyph missing or moved by a character changes
// its blocks by far more). Glyphs drawn as outlines are rasterized unhinted: their pixels differ
// at any place, their blocks within 12.5%.
void ExpectSamePicture(const Picture& a, const Picture& b, bool outlines = false) {
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  ASSERT_EQ(a.pixels.size(), b.pixels.size());
  int worstPixel = 0, worstBlock = 0;
  for (int by = 0; by + 8 <= a.height; by += 8)
    for (int bx = 0; bx + 8 <= a.width; bx += 8) {
      int sumA = 0, sumB = 0;
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x) {
          const int pa = static_cast<uint8_t>(a.pixels[y * a.width + x]);
          const int pb = static_cast<uint8_t>(b.pixels[y * b.width + x]);
          worstPixel = std::max(worstPixel, std::abs(pa - pb));
          sumA += pa;
          sumB += pb;
        }
      worstBlock = std::max(worstBlock, std::abs(sumA - sumB) / 64);
    }
  if (!outlines) {
    EXPECT_LE(worstPixel, 128);
  }
  EXPECT_LE(worstBlock, outlines ? 32 : 16);
}

// Everything in a folder, hidden files included.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

class GraphicsPdfE2E : public ::testing::Test {
 protected:
  GraphicsPdfE2E() {
    e2e::UseServer(e2e::ServerDir());
    previousPages = SetSystemCodePages({1252, 850});
    auto system = std::make_unique<TSystemPrinter>();
    printer = system.get();
    previousPrinter = SetPrinter(std::move(system));
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    ChoosePrinter(kPrintToPdf);
  }
  ~GraphicsPdfE2E() override {
    std::filesystem::current_path(previousFolder);
    SetPrinter(std::move(previousPrinter));
    SetSystemCodePages(previousPages);
  }

  // A page of every kind of line: a two-line title, body lines of three code pages, a line cut
  // at the right margin, underlined and struck-out coloured text and the page number.
  std::string PrintPage(const std::string& title, bool numberAtTop) {
    TQorPrintSet settings;
    settings.Mode = 1;
    settings.Title = title;
    settings.NumberOnFirstPage = true;
    settings.NumberAtTop = numberAtTop;
    settings.TitleFont.Name = "Arial";
    settings.TitleFont.SetSize(16);
    settings.TitleFont.Style = fsBold | fsUnderline;
    settings.TitleFont.Color = 0x00800000;  // navy
    settings.NumberFont.Name = "Times New Roman";
    settings.NumberFont.SetSize(10);
    settings.NumberFont.Style = fsItalic | fsStrikeOut;
    settings.TextFont.Name = "Courier New";
    settings.TextFont.SetSize(10);
    settings.TextFont.Color = 0x000000C0;  // dark red
    TQorPrinter engine;
    EXPECT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    engine.Print("Caf\xe9 na\xefve \xc6sop \x80 5 \x93quoted\x94");  // 1252
    SetSystemCodePages({1251, 866});
    engine.Print("\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0 \xb9 7");  // Привет, мир № 7
    SetSystemCodePages({1250, 852});
    engine.Print(
        "\x8a\xe1rka \xf8\xed\xe8\xe1 \xb3\xf3"
        "d\x9f");  // Šárka říčá łódź
    SetSystemCodePages({1252, 850});
    engine.Print(std::string(40, '=') + " the right margin cuts this line off " +
                 std::string(200, '#'));
    engine.Print("(parentheses) and \\backslashes\\ in the text, soft hy\xadphen");
    engine.Print("col1\tcol2\tcol3");
    engine.Print("\tindented\t\tby tabs");
    engine.EndDoc();
    const std::string first = title.substr(0, title.find('\r'));
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      if (entry.path().filename().string().rfind(first, 0) == 0 &&
          entry.path().extension() == ".pdf")
        return entry.path().string();
    ADD_FAILURE() << "no file for " << first;
    return {};
  }

  TempDir dir;
  std::filesystem::path previousFolder;
  TCodePages previousPages;
  std::unique_ptr<TPrinter> previousPrinter;
  TSystemPrinter* printer = nullptr;
};

TEST_F(GraphicsPdfE2E, SamePagesAsQtsPdfEngine) {
  for (bool numberAtTop : {true, false}) {
    SCOPED_TRACE(numberAtTop ? "number at the top" : "number at the bottom");
    const std::string suffix = numberAtTop ? " top" : " bottom";
    printer->SetDrawThroughQPainter(true);
    const std::string before = PrintPage("Before" + suffix + "\r\nSecond title line", numberAtTop);
    printer->SetDrawThroughQPainter(false);
    const std::string after = PrintPage("After" + suffix + "\r\nSecond title line", numberAtTop);

    for (const std::string& pdf : {before, after}) {
      int status = -1;
      const std::string check = CommandOutput("qpdf --check '" + pdf + "' 2>&1", &status);
      EXPECT_EQ(status, 0) << check;
      EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    }
    std::string textBefore = CommandOutput("pdftotext -layout '" + before + "' -");
    std::string textAfter = CommandOutput("pdftotext -layout '" + after + "' -");
    ASSERT_NE(textBefore.find("Before"), std::string::npos) << textBefore;
    textBefore.replace(textBefore.find("Before"), 6, "After");
    EXPECT_EQ(textAfter, textBefore);
    for (const char* expected :
         {"Caf\xc3\xa9 na\xc3\xafve \xc3\x86sop \xe2\x82\xac 5",
          "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, \xd0\xbc\xd0\xb8\xd1\x80 \xe2\x84\x96",
          "\xc5\xa0\xc3\xa1rka \xc5\x99\xc3\xad\xc4\x8d\xc3\xa1 \xc5\x82\xc3\xb3\x64\xc5\xba",
          "(parentheses) and \\backslashes\\", "soft hyphen", "col1", "col3", "by tabs"})
      EXPECT_NE(textAfter.find(expected), std::string::npos) << expected << "\n" << textAfter;

    // The title line differs in its first word only; compare pictures of the same title.
    printer->SetDrawThroughQPainter(true);
    const std::string same = PrintPage("Same" + suffix, numberAtTop);
    printer->SetDrawThroughQPainter(false);
    std::filesystem::rename(same, dir.File("Same old.pdf"));
    const std::string sameNew = PrintPage("Same" + suffix, numberAtTop);
    ExpectSamePicture(Render(dir.File("Same old.pdf")), Render(sameNew));
  }
}

// Hebrew is stored in reading order; on the sheet it runs right to left, and a reader of the
// PDF gets the words back in reading order.
TEST_F(GraphicsPdfE2E, HebrewComesOutRightToLeft) {
  SetSystemCodePages({1255, 862});
  TQorPrintSet settings;
  settings.Mode = 1;
  settings.Title = "Hebrew";
  TQorPrinter engine;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("\xf9\xec\xe5\xed \xf2\xe5\xec\xed");  // שלום עולם
  engine.EndDoc();
  const std::string text = CommandOutput("pdftotext '" + dir.File("Hebrew.pdf") + "' -");
  EXPECT_NE(text.find("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d"),
            std::string::npos)
      << text;
}

// A report line whose name column is Hebrew keeps its columns in place: the id before the name,
// the numbers after it, all of it on the sheet.
TEST_F(GraphicsPdfE2E, AHebrewNameKeepsTheColumnsOfItsLine) {
  SetSystemCodePages({1255, 862});
  TQorPrintSet settings;
  settings.Mode = 1;
  settings.Title = "Columns";
  TQorPrinter engine;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("  998|\xf9\xec\xe5\xed \xf2\xe5\xec\xed          |    17|   42|");  // שלום עולם
  engine.EndDoc();
  // Where words begin on the sheet, as pdftotext finds them: a reader may take the letters of a
  // name for words of their own, or the name for part of the id's word.
  const std::string words = CommandOutput("pdftotext -bbox '" + dir.File("Columns.pdf") + "' -");
  auto left = [&](const std::string& word, bool starts) {
    const std::size_t at = starts ? words.find('>' + word) : words.find(word + "</word>");
    if (at == std::string::npos) return -1.0;
    const std::size_t x = words.rfind("xMin=\"", at);
    return std::stod(words.substr(x + 6));
  };
  const double id = left("998|", true);
  const double name = left("\xd7\xa9", false);  // ש, the name's first letter, drawn rightmost
  const double numbers = left("42|", false);
  EXPECT_GE(id, 0) << words;
  EXPECT_LT(id, name) << words;
  EXPECT_LT(name, numbers) << words;
}

// Lines of right-to-left names between digits and Latin words come out as Qt's engine draws
// them: the columns in place, each name right to left, Arabic letters joined (and lam-alef one
// glyph), marks on their letters, and a reader of the PDF gets them back in reading order.
TEST_F(GraphicsPdfE2E, RightToLeftLinesAsQtDrawsThem) {
  struct Case {
    const char* name;
    TCodePages pages;
    std::string line, number;
    std::vector<std::string> read;  // as pdftotext reads it, in UTF-8
  };
  const Case cases[] = {
      {"Hebrew",
       {1255, 862},
       "  1024|\xe3\xe5\xe3 \xeb\xe4\xef|Tel Aviv|\xfa\xec \xe0\xe1\xe9\xe1 5|"
       "\xf9\xc8\xd1\xec\xe5\xc9\xed|",  // שָׁלוֹם, with points
       "\xf2\xee\xe5\xe3 #",             // עמוד (page)
       {"Tel Aviv", "\xd7\x93\xd7\x95\xd7\x93 \xd7\x9b\xd7\x94\xd7\x9f",  // דוד כהן
        "\xd7\xaa\xd7\x9c \xd7\x90\xd7\x91\xd7\x99\xd7\x91",              // תל אביב
        "\xd7\x9c\xd7\x95\xd6\xb9\xd7\x9d|"}},  // לוֹם, of the pointed שָׁלוֹם
      {"Arabic",
       {1256, 720},
       "  2048|\xe3\xcd\xe3\xcf \xda\xe1\xed|Cairo|\xd3\xe1\xc7\xe3 \xc7\xe1\xde\xc7\xe5\xd1\xc9 "
       "12|\xe3\xf5\xcd\xf3\xe3\xf3\xf8\xcf|\xdf\xca\xc7\xc8\x9d\xe5\xc7|",  // مُحَمَّد, a non-joiner
       "\xd5\xdd\xcd\xc9 #",                                                 // صفحة (page)
       {"Cairo", "\xd9\x85\xd8\xad\xd9\x85\xd8\xaf \xd8\xb9\xd9\x84\xd9\x8a",  // محمد علي
        "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85",                                    // سلام
        "\xd8\xa7\xd9\x84\xd9\x82\xd8\xa7\xd9\x87\xd8\xb1\xd8\xa9"}},          // القاهرة
  };
  for (const Case& c : cases)
    // Arabic (and, in Arial, Hebrew) from Qt's fallback font. In a monospaced font our writer puts
    // such letters into the font's cells, where Qt's engine does not: see FallbackGridE2ETest.
    for (const char* font : {"DejaVu Sans", "Arial"}) {
      SCOPED_TRACE(std::string(c.name) + " in " + font);
      SetSystemCodePages(c.pages);
      auto print = [&](bool throughQt) {
        printer->SetDrawThroughQPainter(throughQt);
        TQorPrintSet settings;
        settings.Mode = 1;
        settings.Title = c.name;
        settings.NumberOnFirstPage = true;
        settings.NumberAlignment = taRight;
        settings.NumberFormat = c.number;
        settings.NumberFont.Name = font;
        settings.TextFont.Name = font;
        settings.TextFont.SetSize(12);
        TQorPrinter engine;
        EXPECT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
        engine.Print(c.line);
        engine.EndDoc();
        const std::string pdf =
            dir.File(std::string(c.name) + (throughQt ? " Qt.pdf" : " ours.pdf"));
        std::filesystem::rename(dir.File(std::string(c.name) + ".pdf"), pdf);
        return pdf;
      };
      const std::string qt = print(true), ours = print(false);
      int status = -1;
      const std::string check = CommandOutput("qpdf --check '" + ours + "' 2>&1", &status);
      EXPECT_EQ(status, 0) << check;
      // Our writer's fonts: every one embedded as a subset, with its text map.
      const std::string fonts = CommandOutput("pdffonts '" + ours + "'");
      std::istringstream lines(fonts);
      std::string row;
      for (int n = 0; std::getline(lines, row); ++n)
        if (n >= 2) {
          EXPECT_NE(row.find("yes yes yes"), std::string::npos) << fonts;
        }
      const std::string text = CommandOutput("pdftotext '" + ours + "' -");
      for (const std::string& words : c.read)
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
      ExpectSamePicture(Render(qt), Render(ours));
    }
}

// Fonts go in as subsets: a 130-line document stays small, whatever the size of the fonts.
TEST_F(GraphicsPdfE2E, FontsAreEmbeddedAsSubsets) {
  TQorPrintSet settings;
  settings.Mode = 1;
  settings.Title = "Long";
  TQorPrinter engine;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  for (int i = 0; i < 130; ++i)
    engine.Print("Line " + std::to_string(i) + " of the document with some words in it");
  engine.EndDoc();
  const std::string pdf = dir.File("Long.pdf");
  EXPECT_LT(std::filesystem::file_size(pdf), 20000u);  // 26 KB through Qt's PDF engine
  const std::string fonts = CommandOutput("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
  // Every font embedded, as a subset, with its text map ("yes yes yes").
  std::istringstream lines(fonts);
  std::string line;
  int listed = 0;
  while (std::getline(lines, line))
    if (line.find('+') != std::string::npos) {
      ++listed;
      EXPECT_NE(line.find("yes yes yes"), std::string::npos) << line;
    }
  EXPECT_GE(listed, 2) << fonts;
  int status = -1;
  CommandOutput("qpdf --check '" + pdf + "' >/dev/null 2>&1", &status);
  EXPECT_EQ(status, 0);
}

// Proportional fonts are kerned as Qt measures them: a kerned title as wide as through Qt's
// engine, and a page number placed at the right margin by its kerned width not cut there.
TEST_F(GraphicsPdfE2E, KernedLinesAsQtDrawsThem) {
  auto print = [&](bool throughQt) {
    printer->SetDrawThroughQPainter(throughQt);
    TQorPrintSet settings;
    settings.Mode = 1;
    settings.Title = "AVAWAT To Wa Yo LT Te";
    settings.TitleFont.Name = "Arial";
    settings.TitleFont.SetSize(36);
    settings.TitleFont.Style = 0;
    settings.NumberOnFirstPage = true;
    settings.NumberAlignment = taRight;
    settings.NumberFormat = "Report Yearly Total #";
    settings.NumberFont.Name = "DejaVu Sans";
    settings.NumberFont.SetSize(12);
    settings.NumberFont.Style = 0;
    settings.TextFont.Name = "DejaVu Sans";
    settings.TextFont.SetSize(12);
    TQorPrinter engine;
    EXPECT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    engine.Print("Yearly AVAWAT: Te To Ty Wa We Yo LT P. F. V.");
    engine.EndDoc();
    const std::string pdf = dir.File(throughQt ? "Qt.pdf" : "Ours.pdf");
    std::filesystem::rename(dir.File(settings.Title + ".pdf"), pdf);
    return pdf;
  };
  const std::string qt = print(true), ours = print(false);
  int status = -1;
  const std::string check = CommandOutput("qpdf --check '" + ours + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << check;
  const std::string text = CommandOutput("pdftotext -layout '" + ours + "' -");
  EXPECT_EQ(text, CommandOutput("pdftotext -layout '" + qt + "' -"));
  EXPECT_NE(text.find("Report Yearly Total 1"), std::string::npos) << text;
  ExpectSamePicture(Render(qt), Render(ours));
}

// A face with no bold or italic of its own is emboldened and slanted, as Qt does.
TEST_F(GraphicsPdfE2E, RegularOnlyFacesMadeBoldAndItalic) {
  for (const TFontStyles style :
       {TFontStyles(fsBold | fsItalic), TFontStyles(fsBold), TFontStyles(fsItalic)}) {
    SCOPED_TRACE(int(style));
    auto print = [&](bool throughQt) {
      printer->SetDrawThroughQPainter(throughQt);
      TQorPrintSet settings;
      settings.Mode = 1;
      settings.Title = "Styles";
      settings.TitleFont.Name = "DejaVu Math TeX Gyre";
      settings.TitleFont.SetSize(24);
      settings.TitleFont.Style = style;
      settings.TextFont = settings.TitleFont;
      settings.TextFont.SetSize(14);
      TQorPrinter engine;
      EXPECT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
      engine.Print("Bold and italic of a regular face 0123");
      engine.EndDoc();
      const std::string pdf = dir.File(throughQt ? "Qt.pdf" : "Ours.pdf");
      std::filesystem::rename(dir.File("Styles.pdf"), pdf);
      return pdf;
    };
    const std::string qt = print(true), ours = print(false);
    int status = -1;
    const std::string check = CommandOutput("qpdf --check '" + ours + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_EQ(CommandOutput("pdftotext -layout '" + ours + "' -"),
              CommandOutput("pdftotext -layout '" + qt + "' -"));
    // Slanted glyphs are put on whole pixels by the renderer: a glyph a hundredth of a pixel off
    // moves by one.
    ExpectSamePicture(Render(qt), Render(ours), true);
  }
}

// Only fonts that have glyphs on the pages go in: not those Qt would fall back to for bytes the
// job never prints (with a CJK font installed, one of 10 MB for bytes such as 0x7F).
TEST_F(GraphicsPdfE2E, OnlyTheFontsDrawnAreEmbedded) {
  TQorPrintSet settings;
  settings.Mode = 1;
  settings.Title = "Plain";
  settings.NumberOnFirstPage = true;
  for (TFont* font : {&settings.TitleFont, &settings.NumberFont, &settings.TextFont}) {
    font->Name = "Courier New";
    font->Style = 0;
  }
  TQorPrinter engine;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("Plain ASCII text");
  engine.EndDoc();
  const std::string fonts = CommandOutput("pdffonts '" + dir.File("Plain.pdf") + "'");
  std::istringstream lines(fonts);
  std::string line;
  std::vector<std::string> listed;
  while (std::getline(lines, line))
    if (line.find('+') != std::string::npos) listed.push_back(line);
  ASSERT_EQ(listed.size(), 1u) << fonts;
  EXPECT_NE(listed[0].find("LiberationMono"), std::string::npos) << fonts;
}

// A Type 1 face of which no file has tables: the Nimbus Sans program under a family name of its
// own, known to Qt but not to fontconfig.
QString LoneType1Face() {
  QFile file("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1");
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray program = file.readAll();
  program.replace("/FamilyName (Nimbus Sans)", "/FamilyName (Qor Lone Face)");
  const QStringList families =
      QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(program));
  return families.value(0);
}

// "Helvetica", "Times" and "Courier" are Type 1 faces here, whose tables Qt does not hand over:
// the file shows their glyphs at the widths Qt laid the lines out with, as Qt's engine draws them,
// and their text reads back. A Type 1 face without a file of tables is drawn from its outlines.
TEST_F(GraphicsPdfE2E, Type1FacesPrintTheirGlyphs) {
  const std::string lone = LoneType1Face().toStdString();
  ASSERT_EQ(lone, "Qor Lone Face");
  struct Case {
    std::string title, number, text;
    TFontStyles titleStyle, numberStyle;
    std::vector<const char*> fonts;  // as pdffonts lists them
  };
  const std::vector<Case> cases = {
      {"Helvetica",
       "Times",
       "Courier",
       fsBold,
       fsItalic,
       {"NimbusSans-Bold", "NimbusRoman-Italic", "NimbusMonoPS-Regular"}},
      // Regular only: Qt makes bold and italic of a face that lacks them by itself.
      {lone, lone, lone, 0, 0, {"Type 3"}}};
  const std::vector<std::string> lines = {"Caf\xe9 na\xefve \x93quoted\x94 \x80 5 (parentheses)",
                                          "The quick brown fox jumps over the lazy dog 0123456789"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto print = [&](bool throughQt) {
      printer->SetDrawThroughQPainter(throughQt);
      TQorPrintSet settings;
      settings.Mode = 1;
      settings.Title = "Type 1";
      settings.NumberOnFirstPage = true;
      settings.TitleFont.Name = c.title;
      settings.TitleFont.SetSize(16);
      settings.TitleFont.Style = c.titleStyle;
      settings.NumberFont.Name = c.number;
      settings.NumberFont.SetSize(10);
      settings.NumberFont.Style = c.numberStyle;
      settings.TextFont.Name = c.text;
      settings.TextFont.SetSize(11);
      TQorPrinter engine;
      EXPECT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
      for (const std::string& line : lines) engine.Print(line);
      engine.EndDoc();
    };
    print(true);
    std::filesystem::rename(dir.File("Type 1.pdf"), dir.File("Qt.pdf"));
    print(false);
    const std::string pdf = dir.File("Type 1.pdf");

    int status = -1;
    const std::string check = CommandOutput("qpdf --check '" + pdf + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    const std::string text = CommandOutput("pdftotext '" + pdf + "' -");
    for (const char* expected :
         {"Caf\xc3\xa9 na\xc3\xafve \xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac 5",
          "The quick brown fox jumps over the lazy dog 0123456789"})
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    const std::string fonts = CommandOutput("pdffonts '" + pdf + "'");
    for (const char* face : c.fonts)
      EXPECT_NE(fonts.find(face), std::string::npos) << face << "\n" << fonts;
    // OpenType fonts of CFF outlines came with PDF 1.6: the file says so.
    if (fonts.find("CID Type 0C") != std::string::npos) {
      std::ifstream in(pdf, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      EXPECT_NE(bytes.find("/Type /Catalog /Version /1.6"), std::string::npos) << fonts;
    }
    ExpectSamePicture(Render(dir.File("Qt.pdf")), Render(pdf), c.fonts[0] == std::string("Type 3"));
    std::filesystem::remove(dir.File("Qt.pdf"));
    std::filesystem::remove(pdf);
  }
}

// A font Qt cannot measure at its size (metrics gone wrong from about 2,200 points at 600 dpi, a
// font without glyphs past 7,864) is refused, with its name and size, at the line that uses it;
// the job abandoned leaves nothing behind. On a sheet 30 m square, a line of such a font has
// room; a font taller than any sheet is refused at BeginDoc as leaving no room.
TEST_F(GraphicsPdfE2E, FontsTooLargeToMeasureAreAnError) {
  for (const int points : {7870, 3000, 100000}) {
    SCOPED_TRACE(points);
    TQorPrintSet settings;
    settings.Mode = 1;
    settings.Title = "Huge";
    settings.PageWidth = settings.PageHeight = 30000;
    settings.TextFont.Name = "Arial";
    settings.TextFont.SetSize(points);
    TQorPrinter engine;
    if (points == 100000) {
      EXPECT_FALSE(engine.BeginDoc(&settings));
      EXPECT_NE(engine.LastError().find("leave no room"), std::string::npos) << engine.LastError();
      continue;
    }
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    std::string error;
    try {
      engine.Print("big");
      engine.EndDoc();
    } catch (const EPrinterError& e) {
      error = e.what();
      engine.Abort();
    }
    EXPECT_NE(error.find("\"Arial\" of " + std::to_string(points) + " points is too large"),
              std::string::npos)
        << error;
    EXPECT_TRUE(Entries(dir.Path()).empty()) << Entries(dir.Path()).front();
  }
  // A size Qt measures right still prints.
  TQorPrintSet settings;
  settings.Mode = 1;
  settings.Title = "Large";
  settings.TextFont.Name = "Arial";
  settings.TextFont.SetSize(600);
  TQorPrinter engine;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("Big");
  engine.EndDoc();
  EXPECT_NE(CommandOutput("pdftotext '" + dir.File("Large.pdf") + "' -").find("Big"),
            std::string::npos);
}

// A disk that fills up under a job fails it, through our writer and through Qt's engine (which
// right-to-left code pages take): nothing is published as if it were the whole job.
TEST_F(GraphicsPdfE2E, AFullDiskFailsTheJob) {
  for (const TCodePages& pages : {TCodePages{1252, 850}, TCodePages{1255, 862}}) {
    SCOPED_TRACE(pages.Ansi);
    SetSystemCodePages(pages);
    TQorPrintSet settings;
    settings.Mode = 1;
    settings.Title = "Full";
    TQorPrinter engine;
    std::string error;
    int code = -1;
    {
      const FileSizeLimit limit(6000);  // the fonts of the job alone take more
      ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
      try {
        for (int i = 0; i < 200; ++i)
          engine.Print("Line " + std::to_string(i) + " \xe0\xe1\xe2 abc");
        engine.EndDoc();
      } catch (const EPrinterError& e) {
        error = e.what();
        code = e.ErrorCode;
      }
    }
    EXPECT_NE(error.find("Cannot write the print file"), std::string::npos) << error;
    // The file as the user would have found it, not the work file's descriptor.
    EXPECT_NE(error.find("/Full.pdf"), std::string::npos) << error;
    EXPECT_EQ(error.find("/proc/"), std::string::npos) << error;
    // Our writer knows the system's error (Qt's engine does not tell it), Hebrew jobs too.
    EXPECT_EQ(code, EFBIG) << error;
    EXPECT_TRUE(Entries(dir.Path()).empty()) << Entries(dir.Path()).front();
  }
}

}  // namespace
// Control bytes other than the tab draw what Qt's engine draws for them (the font's box for most,
// nothing for a line break), each taking its room on the line. DEL comes last: once Qt has looked
// into other fonts for a character, it may draw a CJK font's blank glyphs for control bytes. (In a
// monospaced font, DEL's glyph from another font takes one cell, where Qt's engine gives it that
// font's width: see FallbackGridE2ETest.)
TEST_F(GraphicsPdfE2E, ControlBytesAsQtDrawsThem) {
  std::string controls;
  for (int byte = 1; byte < 0x20; ++byte)
    if (byte != '\t' && byte != '\f')
      controls += std::string(1, static_cast<char>('A' + byte % 26)) + static_cast<char>(byte);
  for (const char* font : {"Courier New", "DejaVu Sans"}) {
    SCOPED_TRACE(font);
    const std::string line = controls + (font == std::string("DejaVu Sans") ? "Z\x7fZ" : "");
    auto print = [&](bool throughQt) {
      printer->SetDrawThroughQPainter(throughQt);
      TQorPrintSet settings;
      settings.Mode = 1;
      settings.Title = "Controls";
      settings.TextFont.Name = font;
      TQorPrinter engine;
      EXPECT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
      engine.Print(line);
      engine.EndDoc();
      const std::string pdf = dir.File(throughQt ? "Controls Qt.pdf" : "Controls ours.pdf");
      std::filesystem::rename(dir.File("Controls.pdf"), pdf);
      return pdf;
    };
    const std::string qt = print(true), ours = print(false);
    ExpectSamePicture(Render(qt), Render(ours));
  }
}
