// Text from Unicode code: converted once to the ANSI page, with the characters it loses known
// beforehand, and file names refused rather than changed.
#include <gtest/gtest.h>

#include <QString>

#include "platform/system/CodePage.h"
#include "print/QorPrint.h"
#include "support/PrinterDouble.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

class UnicodeTest : public ::testing::Test {
 protected:
  UnicodeTest() : previous(SetSystemCodePages({1252, 850})) {}
  ~UnicodeTest() override { SetSystemCodePages(previous); }
  TCodePages previous;
};

TEST_F(UnicodeTest, TextConvertsOnceWithPlainFormsAndQuestionMarks) {
  const struct {
    const char* utf8;
    const char* ansi;
    const char* lost;
  } cases[] = {
      {"Caf\xC3\xA9 5 \xE2\x82\xAC", "Caf\xE9 5 \x80", ""},  // é and € are on the page
      {"Ol\xC3\xA1 \xC5\x91", "Ol\xE1 o", "\xC5\x91"},       // ő becomes o
      {"\xC5\x81\xC3\xB3\x64\xC5\xBA",
       "?\xF3"
       "dz",
       "\xC5\x81\xC5\xBA"},                             // Ł has no plain form
      {"\xCE\xA9\xCE\xA9", "??", "\xCE\xA9"},           // each lost character once
      {"bad \xFF byte", "bad ? byte", "\xEF\xBF\xBD"},  // not UTF-8
      {"?", "?", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(AnsiText(std::string_view(c.utf8)), c.ansi);
    EXPECT_EQ(AnsiText(QString::fromUtf8(c.utf8)), c.ansi);
    EXPECT_EQ(LostCharacters(std::string_view(c.utf8)), c.lost);
    EXPECT_EQ(LostCharacters(QString::fromUtf8(c.utf8)), QString::fromUtf8(c.lost));
  }
}

TEST_F(UnicodeTest, PrintOfUnicodeTextWritesTheAnsiBytes) {
  ScopedPrinterDouble printer;
  TempDir dir;
  TQorPrintSet settings;
  settings.Mode = qmFile;
  settings.WithoutPages = true;
  settings.FileName = dir.File("out.txt");
  TQorPrinter engine;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.PrintUtf8(
      "Gr\xC3\xBC\xC3\x9F"
      "e\r\n\xC5\x91");
  engine.Print(QStringLiteral(u"\u00e9t\u00e9"));
  engine.Print("plain");
  engine.EndDoc();
  EXPECT_EQ(ReadFileBytes(settings.FileName),
            "\r\nGr\xFC\xDF"
            "e\r\no\r\n\xE9t\xE9\r\nplain\r\n");
}

TEST_F(UnicodeTest, AFileNameIsRefusedRatherThanChanged) {
  TQorPrintSet settings;
  settings.FileName = "before.txt";
  EXPECT_FALSE(settings.SetFileNameUtf8("\xC5\x81\xC3\xB3\x64\xC5\xBA.txt"));
  EXPECT_EQ(settings.FileName, "before.txt");
  EXPECT_TRUE(settings.SetFileName(QStringLiteral(u"r\u00e9sum\u00e9.txt")));
  EXPECT_EQ(settings.FileName, "r\xE9sum\xE9.txt");
  SetSystemCodePages({1250, 852});  // Central European: the Polish name fits
  EXPECT_TRUE(settings.SetFileNameUtf8("\xC5\x81\xC3\xB3\x64\xC5\xBA.txt"));
  EXPECT_EQ(settings.FileName, "\xA3\xF3\x64\x9F.txt");
}

}  // namespace
