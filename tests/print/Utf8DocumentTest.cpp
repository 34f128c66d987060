// UTF-8 documents: malformed bytes replaced, lines measured in characters, the text converted only
// where an output needs a code page, and the characters that page lacks told.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <string>

#include "platform/system/CodePage.h"
#include "print/EngineProbe.h"
#include "print/TextColumns.h"
#include "support/PrinterDouble.h"
#include "support/SpoolerDouble.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

std::string U8(std::u8string_view text) {
  return {text.begin(), text.end()};
}

// The names of the issue, an emoji, a stray byte and a sequence cut short at the end.
const std::string kLine = U8(u8"Zoë Łukasz Ωmega Київ 東京 😀 ") + "\xFF!\xE6\x9D";

class Utf8DocumentTest : public ::testing::Test {
 protected:
  Utf8DocumentTest() : previousPages(SetSystemCodePages({1252, 850})) {
    engine.SetTextEncoding(qor::TextEncoding::Utf8);
  }
  ~Utf8DocumentTest() override { SetSystemCodePages(previousPages); }

  TCodePages previousPages;
  ScopedPrinterDouble printer;
  TempDir dir;
  TQorPrintSet settings;
  TEngineProbe engine;
};

// Columns of a report's cells in UTF-8: wide characters take two, marks none, and nothing is cut
// inside a character.
TEST(Utf8Columns, FitColumnsPlacesTextInExactlyTheWidth) {
  const struct {
    std::u8string_view text;
    int width, alignment;
    std::u8string_view expected;
  } cases[] = {
      {u8"Zoë", 5, taCenter, u8" Zoë "},
      {u8"東京", 6, taCenter, u8" 東京 "},
      {u8"東京", 5, taRight, u8" 東京"},
      {u8"東京", 3, taLeft, u8"東 "},  // 京 would stand half outside
      {u8"Київ", 3, taLeft, u8"Киї"},
      {u8"Zoë", 3, taLeft, u8"Zoë"},  // the mark stays with its letter
      {u8"😀x", 2, taLeft, u8"😀"},
      {u8"x", 0, taLeft, u8""},
  };
  for (const auto& c : cases) {
    const std::string text(c.text.begin(), c.text.end());
    SCOPED_TRACE(text);
    EXPECT_EQ(qor::FitColumns(text, c.width, c.alignment), U8(c.expected));
    EXPECT_EQ(qor::DisplayColumns(qor::FitColumns(text, c.width, c.alignment)),
              std::max(c.width, 0));
  }
}

TEST_F(Utf8DocumentTest, FileModeWritesUtf8OrTheCodePageAskedFor) {
  const struct {
    const char* codePage;
    std::string line, lost;
  } cases[] = {
      {"", U8(u8"Zoë Łukasz Ωmega Київ 東京 😀 �!�"), ""},
      {"CP1252", "Zo\xEB ?ukasz ?mega ???? ?? ? ?!?", U8(u8"ŁΩКиїв東京😀�")},
      // ë has its plain form in CP866; ї is there too.
      {"CP866", "Zoe ?ukasz ?mega \x8A\xA8\xF5\xA2 ?? ? ?!?", U8(u8"ëŁΩ東京😀�")},
  };
  settings.Mode = qmFile;
  settings.WithoutPages = true;
  settings.FileName = dir.File(U8(u8"Київ.txt"));  // a UTF-8 name, kept as it is
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    engine.SetFileCodePage(c.codePage);
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    engine.Print(kLine);
    engine.EndDoc();
    EXPECT_EQ(ReadFileBytes(settings.FileName), "\r\n" + c.line + "\r\n");
    EXPECT_EQ(engine.DocumentLostCharacters().toStdString(), c.lost);
  }
}

// The number is centred by the columns it shows (a wide character takes two), the title and the
// number format are read as UTF-8.
TEST_F(Utf8DocumentTest, FileModeCentresThePageNumberByItsColumns) {
  settings.Mode = qmFile;
  settings.FileName = dir.File("numbers.txt");
  settings.Title = U8(u8"Київ");
  settings.NumberOnFirstPage = true;
  settings.NumberFormat = U8(u8"東京 #") + "\xFF";  // "東京 1�": 7 columns, 11 bytes
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  const int place = engine.LeftX + (engine.RightX - engine.LeftX - 7) / 2;
  engine.EndDoc();
  EXPECT_EQ(ReadFileBytes(settings.FileName).substr(0, place + 23),
            std::string(place, ' ') + U8(u8"東京 1�\r\nКиїв\r\n"));
  EXPECT_EQ(place, 38);
}

TEST_F(Utf8DocumentTest, AnUnknownFileCodePageRefusesTheDocument) {
  settings.Mode = qmFile;
  settings.FileName = dir.File("never.txt");
  engine.SetFileCodePage("NO-SUCH-PAGE");
  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_EQ(engine.LastError(), "Unknown code page \"NO-SUCH-PAGE\" for the file");
  EXPECT_FALSE(FileExists(settings.FileName));
  EXPECT_THROW(engine.Print("x"), EPrinterError);
}

// A spooler whose printer names its code page, as a CUPS destination's option does.
class TPagedSpooler : public TSpoolerDouble {
 public:
  std::string codePage;
  bool Confirm(TPrinterInfo& info) override {
    const bool confirmed = TSpoolerDouble::Confirm(info);
    info.CodePage = codePage;
    return confirmed;
  }
};

// Text mode cuts a line after whole characters at the right margin, each character one column
// (it prints as one byte), and converts it into the printer's page.
TEST_F(Utf8DocumentTest, TextModeCutsWholeCharactersAndConvertsAtThePrinter) {
  const struct {
    const char* printerPage;  // empty: the locale's OEM page, CP850 here
    std::string line, lost;
  } cases[] = {
      {"", "Zo\x89 ?ukasz ?mega ???? ??", U8(u8"ŁΩКиїв東京")},
      {"CP866", "Zoe ?ukasz ?mega \x8A\xA8\xF5\xA2 ??", U8(u8"ëŁΩ東京")},
      {"CP1251", "Zoe ?ukasz ?mega \xCA\xE8\xBF\xE2 ??", U8(u8"ëŁΩ東京")},
  };
  settings.Mode = qmText;
  settings.Title.clear();
  settings.WithoutPages = true;
  settings.PageWidth = 61;  // 24 columns
  settings.MarginLeft = 0;
  settings.MarginRight = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printerPage);
    TPagedSpooler spooler;
    spooler.codePage = c.printerPage;
    engine.SetContext({&spooler, &*printer});
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    ASSERT_EQ(engine.LeftX, 0);
    ASSERT_EQ(engine.RightX, 24);
    // A decomposed ë (e and a combining diaeresis) prints as the one letter.
    engine.Print(U8(u8"Zoe\u0308 Łukasz Ωmega Київ 東京 😀"));
    engine.EndDoc();
    const std::string setup = spooler.bytes.substr(0, 6);
    EXPECT_EQ(spooler.bytes, setup + "\r\n" + c.line + "\r\n\x1b@\r\n");
    EXPECT_EQ(engine.DocumentLostCharacters().toStdString(), c.lost);
  }
}

TEST_F(Utf8DocumentTest, APrinterPageThisSystemLacksRefusesTheDocumentAndCancelsTheJob) {
  settings.Mode = qmText;
  TPagedSpooler spooler;
  spooler.codePage = "CP-NONE";
  engine.SetContext({&spooler, &*printer});
  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_EQ(engine.LastError(),
            "printer \"Double\" prints in the code page \"CP-NONE\", which this system does not "
            "know");
  EXPECT_EQ(spooler.calls.back(), "Close");
  EXPECT_EQ(std::count(spooler.calls.begin(), spooler.calls.end(), "Cancel"), 1);
}

// The page number of text mode is centred by its characters; the locale's OEM page has no "і".
TEST_F(Utf8DocumentTest, TextModeCentresThePageNumberByItsCharacters) {
  SetSystemCodePages({1251, 866});
  TSpoolerDouble spooler;
  engine.SetContext({&spooler, &*printer});
  settings.Mode = qmText;
  settings.Title.clear();
  settings.NumberOnFirstPage = true;
  settings.NumberFormat = U8(u8"Сторінка #");  // 10 characters, 19 bytes
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  const int place = engine.LeftX + (engine.RightX - engine.LeftX - 10) / 2;
  engine.EndDoc();
  const std::string number = std::string(place, ' ') + "\x91\xE2\xAE\xE0?\xAD\xAA\xA0 1";
  EXPECT_NE(spooler.bytes.find("\r\n" + number + "\r\n"), std::string::npos) << place;
  EXPECT_EQ(engine.DocumentLostCharacters().toStdString(), U8(u8"і"));
}

// Documents of the engine's own ANSI text are as they were, and tell nothing lost.
TEST_F(Utf8DocumentTest, AnAnsiDocumentIsReadAsBytes) {
  engine.SetTextEncoding(qor::TextEncoding::Ansi);
  settings.Mode = qmFile;
  settings.WithoutPages = true;
  settings.FileName = dir.File("ansi.txt");
  engine.SetFileCodePage("CP866");  // for UTF-8 documents only
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("caf\xE9 \xFF");
  engine.PrintUtf8(U8(u8"Zoë Ω"));
  engine.EndDoc();
  EXPECT_EQ(ReadFileBytes(settings.FileName), "\r\ncaf\xE9 \xFF\r\nZo\xEB ?\r\n");
  EXPECT_TRUE(engine.DocumentLostCharacters().isEmpty());
}

}  // namespace
