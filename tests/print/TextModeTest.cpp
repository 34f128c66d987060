// Text mode: the ESC/P byte stream handed to the spooler, and each spooler refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/system/CodePage.h"
#include "print/EngineProbe.h"
#include "support/PrinterDouble.h"
#include "support/SpoolerDouble.h"
#include "support/WorkedDocument.h"

using namespace qor;

namespace {

// Tests the engine's text mode against a spooler double: each test fills a TQorPrintSet, runs
// BeginDoc, Print and EndDoc or Abort on a TEngineProbe, then compares the bytes and the order of
// calls the double recorded. The fixture sets the system code pages to 1252 and 850 for every test
// and puts the previous pair back in its destructor, while the scoped doubles install the printer
// and spooler the engine uses by default. kSetup is the six setup bytes that open a document with
// the default line spacing, and Spaces builds the left-margin padding that starts each body line.
const std::string kSetup("\x1b\x50\x12\x1b\x33\x24", 6);
std::string Spaces(int n) {
  return std::string(n, ' ');
}

class TextModeTest : public ::testing::Test {
 protected:
  // previousPages is declared first, so the code pages are switched before the doubles and the
  // engine are built. Mode 0 is the mode every test here prints in.
  TextModeTest() : previousPages(SetSystemCodePages({1252, 850})) { settings.Mode = 0; }
  ~TextModeTest() override { SetSystemCodePages(previousPages); }

  TCodePages previousPages;
  ScopedPrinterDouble printer;
  ScopedSpoolerDouble spooler;
  TQorPrintSet settings;
  TEngineProbe engine;
};

// Besides the bytes, the job must open, confirm and start first, end and close last, and never be
// cancelled.
TEST_F(TextModeTest, WorkedDocumentOf62Lines) {
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  for (int i = 1; i <= 62; ++i) engine.Print(worked::CallerLine(i));
  engine.EndDoc();

  const std::string expected = worked::TextDocument();
  EXPECT_EQ(spooler->bytes, expected);

  EXPECT_EQ(spooler->openedName, "Double");
  EXPECT_EQ(spooler->docName, "QorPrint");
  const std::vector<std::string>& calls = spooler->calls;
  // With five calls or more, the first three and the last two are separate entries, so both slices
  // below are checked independently.
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
            (std::vector<std::string>{"Open", "Confirm", "Start"}));
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"End", "Close"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Cancel"), 0);
}

// An engine given services of its own prints through them and leaves the program's alone; the
// services cannot change under an open document.
TEST_F(TextModeTest, AnEngineGivenAContextPrintsThroughItsServices) {
  TSpoolerDouble ownSpooler;
  TPrinterDouble ownPrinter;
  TEngineProbe own;
  own.SetContext({&ownSpooler, &ownPrinter});
  ASSERT_TRUE(own.BeginDoc(&settings)) << own.LastError();
  for (int i = 1; i <= 62; ++i) own.Print(worked::CallerLine(i));
  // Changing the services while a document is open is refused with EPrinterError, and the document
  // stays on ownSpooler.
  EXPECT_THROW(own.SetContext({}), EPrinterError);
  own.EndDoc();
  EXPECT_EQ(ownSpooler.bytes, worked::TextDocument());
  // The program's spooler saw no call at all while the engine printed through its own context.
  EXPECT_TRUE(spooler->calls.empty());

  own.SetContext({});  // the program's own again
  ASSERT_TRUE(own.BeginDoc(&settings)) << own.LastError();
  own.EndDoc();
  EXPECT_FALSE(spooler->bytes.empty());
  // The fixture's engine, never given a context, still resolves to the program-wide spooler.
  EXPECT_EQ(&engine.Context().Spooler(), &Spooler());
}

TEST_F(TextModeTest, TextIsConvertedToTheOemPageButControlCodesAreNot) {
  settings.Interval = 4.0;  // line spacing byte 90 hex, which is no character of 1252
  settings.WithoutPages = true;
  ASSERT_TRUE(engine.BeginDoc(&settings));
  engine.Print("caf\xe9");
  engine.EndDoc();
  // The last setup byte, 90 hex, passes unconverted, while the text byte is mapped to the OEM
  // page. WithoutPages still writes a padded empty line first and the reset on its own padded line
  // last.
  EXPECT_EQ(spooler->bytes, std::string("\x1b\x50\x12\x1b\x33\x90", 6) + Spaces(6) + "\r\n" +
                                Spaces(6) + "caf\x82\r\n" + Spaces(6) + "\x1b@\r\n");
}

TEST_F(TextModeTest, LongLinesAndZeroBytesArriveWhole) {
  settings.PageWidth = 500;  // pitch 4 gives RightX 381
  settings.TextPitch = 4;
  settings.WithoutPages = true;
  // A 300-byte line with a NUL at index 150 must arrive as one line, neither cut at the NUL nor
  // split at the margin. Fourteen spaces is the left margin at this width.
  const std::string line = std::string(150, 'a') + std::string(1, '\0') + std::string(149, 'b');
  ASSERT_TRUE(engine.BeginDoc(&settings));
  engine.Print(line);
  engine.EndDoc();
  const std::string body = Spaces(14) + line + "\r\n";
  EXPECT_NE(spooler->bytes.find(body), std::string::npos);
}

TEST_F(TextModeTest, WithoutPagesHasNoMarginsNumbersOrFormFeeds) {
  settings.WithoutPages = true;
  settings.PageHeight = 60;  // TopY 4, BottomY 9: five lines a page
  ASSERT_TRUE(engine.BeginDoc(&settings));
  for (int i = 1; i <= 6; ++i) engine.Print(std::to_string(i));
  engine.EndDoc();
  // With WithoutPages, six lines pass the five-line page with no top margin lines, no number and
  // no form feed.
  std::string expected = kSetup + Spaces(6) + "\r\n";
  for (int i = 1; i <= 6; ++i) expected += Spaces(6) + std::to_string(i) + "\r\n";
  expected += Spaces(6) + "\x1b@\r\n";
  EXPECT_EQ(spooler->bytes, expected);
}

TEST_F(TextModeTest, DocumentStoppedByMorePagesEndsWithoutFormFeedOrReset) {
  settings.PageHeight = 60;
  settings.PrintRange = 1;
  settings.Pages = "1";
  ASSERT_TRUE(engine.BeginDoc(&settings));
  int i = 0;
  while (engine.MorePages()) engine.Print(std::to_string(++i));
  engine.EndDoc();
  EXPECT_EQ(i, 5);  // the fifth line began page 2
  EXPECT_EQ(spooler->bytes, kSetup + "\r\n\r\n\r\n" + Spaces(6) + "\r\n" + Spaces(6) + "1\r\n" +
                                Spaces(6) + "2\r\n" + Spaces(6) + "3\r\n" + Spaces(6) + "4\r\n\f");
}

// A body that reached the bottom margin: the page is finished once (one bottom number, one form
// feed) and the reset follows it, with no page begun for it. Abandoning the document sends the
// reset at the same place, without the form feed.
TEST_F(TextModeTest, DocumentEndingOnAFullPageFinishesItOnce) {
  settings.PageHeight = 60;  // TopY 4, BottomY 9, PageEndY 14
  settings.NumberAtTop = false;
  settings.NumberOnFirstPage = true;
  const std::string body = kSetup + "\r\n\r\n\r\n" + Spaces(6) + "\r\n" + Spaces(6) + "a\r\n" +
                           Spaces(6) + "b\r\n" + Spaces(6) + "c\r\n" + Spaces(6) + "d\r\n";
  const std::string reset = Spaces(6) + "\x1b@\r\n";
  // The same document runs twice, once finished and once abandoned, and the bytes are cleared
  // between runs.
  for (bool abandon : {false, true}) {
    spooler->bytes.clear();
    ASSERT_TRUE(engine.BeginDoc(&settings));
    for (const char* line : {"a", "b", "c", "d"}) engine.Print(line);
    // Four lines fill the body exactly to BottomY, the case where finishing the page could
    // otherwise happen twice.
    ASSERT_EQ(engine.CurY, engine.BottomY);
    if (abandon) {
      engine.Abort();
      EXPECT_EQ(spooler->bytes, body + reset);
    } else {
      engine.EndDoc();
      // Finishing adds two line ends, 39 spaces to centre "- 1 -", the form feed, and only then
      // the reset.
      EXPECT_EQ(spooler->bytes, body + "\r\n\r\n" + Spaces(39) + "- 1 -\f" + reset);
    }
  }
}

TEST_F(TextModeTest, AbortSendsTheResetAndEndsTheJobNormally) {
  settings.WithoutPages = true;
  ASSERT_TRUE(engine.BeginDoc(&settings));
  engine.Print("a");
  engine.Abort();
  EXPECT_EQ(spooler->bytes,
            kSetup + Spaces(6) + "\r\n" + Spaces(6) + "a\r\n" + Spaces(6) + "\x1b@\r\n");
  EXPECT_EQ(spooler->calls.back(), "Close");
  EXPECT_EQ(spooler->calls[spooler->calls.size() - 2], "End");
  EXPECT_FALSE(engine.Printing());
}

// A spooler that failed a write keeps its reason in the error, and Abort, the clean-up after it,
// writes nothing more into it: it cancels the job and raises nothing.
TEST_F(TextModeTest, AbortAfterAFailedWriteCancelsWithoutWritingMore) {
  struct TFullSpooler : TSpoolerDouble {
    std::string Reason() const override { return "No space left on device"; }
    int ReasonCode() const override { return ENOSPC; }
  };
  // The raw pointer stays usable for setting failures and reading calls, while SetSpooler takes
  // ownership.
  auto* full = new TFullSpooler;
  std::unique_ptr<TSpooler> previous = SetSpooler(std::unique_ptr<TSpooler>(full));
  ASSERT_TRUE(engine.BeginDoc(&settings));
  // The failure is armed after BeginDoc, so the setup bytes are written and only the body line
  // fails.
  full->fail.insert("Write");
  try {
    engine.Print("x");
    ADD_FAILURE() << "the write failure was not raised";
  } catch (const EPrinterError& error) {
    EXPECT_STREQ(error.what(), "Error printing document: No space left on device");
    EXPECT_EQ(error.ErrorCode, ENOSPC);
  }
  // Calls made before Abort are skipped, so only Abort's own calls, Cancel then Close, are
  // compared.
  const std::size_t callsBefore = full->calls.size();
  EXPECT_NO_THROW(engine.Abort());
  EXPECT_FALSE(engine.Printing());
  EXPECT_EQ(engine.LastError(), "");
  EXPECT_EQ(std::vector<std::string>(full->calls.begin() + callsBefore, full->calls.end()),
            (std::vector<std::string>{"Cancel", "Close"}));
  SetSpooler(std::move(previous));
}

TEST_F(TextModeTest, SpoolerRefusalsWhileOpening) {
  struct Case {
    const char* refused;
    int failWriteAt;
    std::string message;
    bool cancelsJob;
  } cases[] = {
      {"Open", 0, "Error connecting to printer", false},
      {"Confirm", 0, "Error connecting to printer", false},
      {"Start", 0, "Error opening document print", false},
      {"", 1, "Error printing document", true},  // the setup codes
  };
  // Each case gets a fresh spooler and probe. An empty refused name fails nothing by name, and
  // failWriteAt 1 makes the first write, the setup codes, fail. Every case must release the
  // handle, and only the write failure, which comes after the job started, cancels it.
  for (const Case& c : cases) {
    ScopedSpoolerDouble refusing;
    if (*c.refused) refusing->fail.insert(c.refused);
    refusing->failWriteAt = c.failWriteAt;
    TEngineProbe probe;
    EXPECT_FALSE(probe.BeginDoc(&settings)) << c.refused;
    EXPECT_EQ(probe.LastError(), c.message) << c.refused;
    EXPECT_FALSE(probe.Printing());
    EXPECT_EQ(refusing->openHandles, 0) << c.refused;
    EXPECT_EQ(std::count(refusing->calls.begin(), refusing->calls.end(), "Cancel"),
              c.cancelsJob ? 1 : 0)
        << c.refused;
  }
}

TEST_F(TextModeTest, RefusedWriteKeepsTheDocumentOpenAndTheLineUnCounted) {
  ASSERT_TRUE(engine.BeginDoc(&settings));
  // The line position is kept so the test can show that the refused line did not advance it.
  const int32_t before = engine.CurY;
  spooler->fail.insert("Write");
  EXPECT_THROW(
      {
        try {
          engine.Print("x");
        } catch (const EPrinterError& error) {
          EXPECT_STREQ(error.what(), "Error printing document");
          throw;
        }
      },
      EPrinterError);
  EXPECT_EQ(engine.CurY, before);
  EXPECT_TRUE(engine.Printing());
  // Clearing the failure lets EndDoc complete the still-open document.
  spooler->fail.clear();
  engine.EndDoc();
}

TEST_F(TextModeTest, RefusedEndReleasesTheSpooler) {
  ASSERT_TRUE(engine.BeginDoc(&settings));
  spooler->fail.insert("End");
  try {
    engine.EndDoc();
    FAIL() << "no error";
  } catch (const EPrinterError& error) {
    EXPECT_STREQ(error.what(), "Error closing document");
  }
  EXPECT_FALSE(engine.Printing());
  // The handle is released even though End was refused.
  EXPECT_EQ(spooler->openHandles, 0);
}

TEST_F(TextModeTest, RangeBeforeTheFirstPageIsNothingToPrint) {
  settings.PrintRange = 1;
  settings.Pages = "4-6";
  settings.FirstPageNumber = 7;
  // Pages 4 to 6 all lie before the first page number 7, so BeginDoc refuses the document before
  // any spooler call.
  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_EQ(engine.LastError(), "Nothing to print");
  EXPECT_TRUE(spooler->calls.empty());
}

}  // namespace
