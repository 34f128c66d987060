// UTF-8 documents on the private CUPS server and into a PDF: text converted at the printer into
// the code page the destination names (else the locale's OEM page), graphics mode drawing every
// character some font has.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "e2e/CupsServer.h"
#include "e2e/SystemPrinting.h"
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

const std::string kNames = U8(u8"Zoë Łukasz Ωmega Київ 東京");

class Utf8E2E : public ::testing::Test {
 protected:
  Utf8E2E() { engine.SetTextEncoding(qor::TextEncoding::Utf8); }

  std::string dir = e2e::ServerDir();
  TQorPrintSet settings;
  TQorPrinter engine;
  e2e::SystemPrinting printing{dir};
};

TEST_F(Utf8E2E, TextModeConvertsIntoThePagePrinterNamesElseTheLocalesOem) {
  const struct {
    const char* queue;
    std::string title, line, lost;
  } cases[] = {
      // The queue's option qor-code-page=CP866.
      {"qor-cp866", "\x91\xE2\xAE\xE0?\xAD\xAA\xA0", "Zoe ?ukasz ?mega \x8A\xA8\xF5\xA2 ?? ?",
       U8(u8"іëŁΩ東京😀")},
      // No option: CP850, the OEM page of the locale's pair.
      {"qor-raw", "????????", "Zo\x89 ?ukasz ?mega ???? ?? ?", U8(u8"СторінкаŁΩКиїв東京😀")},
  };
  settings.Mode = qmText;
  settings.WithoutPages = true;
  settings.Title = U8(u8"Сторінка");  // і: not in CP866
  for (const auto& c : cases) {
    SCOPED_TRACE(c.queue);
    ChoosePrinter(c.queue);
    const std::vector<int> before = e2e::CapturedJobs(dir, c.queue);
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    engine.Print(kNames + U8(u8" 😀"));
    engine.EndDoc();
    const std::string indent(6, ' ');
    EXPECT_EQ(e2e::WaitForNewJob(dir, c.queue, before), std::string("\x1b\x50\x12\x1b\x33\x24", 6) +
                                                            indent + c.title + "\r\n" + indent +
                                                            c.line + "\r\n" + indent + "\x1b@\r\n");
    EXPECT_EQ(engine.DocumentLostCharacters().toStdString(), c.lost);
  }
}

// Latin, Polish, Greek and Cyrillic from the text font, the CJK and the emoji from the fonts Qt
// falls back to (fonts-wqy-zenhei, fonts-dejavu-core), Hebrew right to left: pdftotext reads them
// all back, and the page number and title too.
TEST_F(Utf8E2E, GraphicsModeDrawsEveryCharacterAFontHas) {
  TempDir work;
  const std::filesystem::path previousFolder = std::filesystem::current_path();
  std::filesystem::current_path(work.Path());
  ChoosePrinter(kPrintToPdf);
  settings.Mode = qmGraphics;
  settings.Title = U8(u8"Unicode 東京");  // names the PDF
  settings.NumberOnFirstPage = true;
  settings.NumberFormat = U8(u8"Сторінка #");
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print(kNames + U8(u8" 😀"));
  engine.Print(U8(u8"שלום 42"));
  engine.Print(U8(u8"bad \xFF end"));
  engine.EndDoc();
  std::filesystem::current_path(previousFolder);
  const std::string text =
      CommandOutput("pdftotext '" + work.File(U8(u8"Unicode 東京.pdf")) + "' -");
  for (const std::string& expected : {kNames + U8(u8" 😀"), U8(u8"Сторінка 1"), U8(u8"Unicode 東京"),
                                      U8(u8"שלום"), U8(u8"bad � end")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  EXPECT_TRUE(engine.DocumentLostCharacters().isEmpty());
}

// A script no font of the machine may have (Devanagari, which Qt shapes on its own): its letters
// print as the text font's boxes, and the line goes on around them.
TEST_F(Utf8E2E, GraphicsModeDrawsCharactersNoFontHasAsBoxes) {
  TempDir work;
  const std::filesystem::path previousFolder = std::filesystem::current_path();
  std::filesystem::current_path(work.Path());
  ChoosePrinter(kPrintToPdf);
  settings.Mode = qmGraphics;
  settings.Title = "Boxes";
  for (const char* font : {"Courier New", "DejaVu Sans"}) {
    SCOPED_TRACE(font);
    settings.TextFont.Name = font;
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    engine.Print(U8(u8"before नमस्ते after"));
    engine.EndDoc();
    const std::string text = CommandOutput("pdftotext '" + work.File("Boxes.pdf") + "' -");
    EXPECT_NE(text.find("before"), std::string::npos) << text;
    EXPECT_NE(text.find("after"), std::string::npos) << text;
    std::filesystem::remove(work.File("Boxes.pdf"));
  }
  std::filesystem::current_path(previousFolder);
}

}  // namespace
