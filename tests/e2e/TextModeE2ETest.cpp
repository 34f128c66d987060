// Text mode into the private CUPS server: the bytes its raw queue captures, and its refusals.
#include <gtest/gtest.h>

#include <chrono>

#include "e2e/CupsServer.h"
#include "e2e/SystemPrinting.h"
#include "platform/printer/CupsSpooler.h"
#include "platform/system/CodePage.h"
#include "print/QorPrint.h"
#include "support/ChoosePrinter.h"
#include "support/PrinterDouble.h"
#include "support/TempDir.h"
#include "support/WorkedDocument.h"

using namespace qor;

namespace {

const std::string kSetup("\x1b\x50\x12\x1b\x33\x24", 6);
std::string Spaces(int n) {
  return std::string(n, ' ');
}

// The machine's own printer object and spooler, on the private server.
class TextModeE2E : public ::testing::Test {
 protected:
  // Mode 0 is set before any test body runs, so every test here prints through the text path this
  // file checks unless a test changes it.
  TextModeE2E() { settings.Mode = 0; }

  std::string dir = e2e::ServerDir();
  TQorPrintSet settings;
  TQorPrinter engine;
  // Members are built in the order written, so dir is ready before printing reads it; printing is
  // destroyed first, handing back the previous printer, spooler and code pages while engine still
  // exists.
  e2e::SystemPrinting printing{dir};
};

TEST_F(TextModeE2E, WorkedDocumentArrivesByteForByte) {
  // Job numbers qor-raw has already captured; WaitForNewJob returns the bytes of a job not in this
  // list, so earlier tests' jobs are not taken for this one.
  const std::vector<int> before = e2e::CapturedJobs(dir, "qor-raw");
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();  // the default destination
  for (int i = 1; i <= 62; ++i) engine.Print(worked::CallerLine(i));
  engine.EndDoc();

  const std::string expected = worked::TextDocument();
  EXPECT_EQ(e2e::WaitForNewJob(dir, "qor-raw", before), expected);
}

TEST_F(TextModeE2E, OemTextLongLinesAndSpacingBytesArriveAsSent) {
  settings.PageWidth = 500;  // pitch 4: RightX 381
  settings.TextPitch = 4;
  settings.Interval = 4.0;
  settings.WithoutPages = true;
  settings.Title = "caf\xe9";
  const std::string longLine(300, 'w');
  const std::vector<int> before = e2e::CapturedJobs(dir, "qor-raw");
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print(longLine);
  engine.EndDoc();
  // The title's byte E9 arrives as 82, the 1252-to-850 conversion of the pages SystemPrinting
  // sets, and the 300-character line arrives whole on one line; each line is indented by 14
  // spaces.
  EXPECT_EQ(e2e::WaitForNewJob(dir, "qor-raw", before),
            std::string("\x1b\x4d\x0f\x1b\x33\x90", 6) + Spaces(14) + "caf\x82\r\n" + Spaces(14) +
                longLine + "\r\n" + Spaces(14) + "\x1b@\r\n");
}

TEST_F(TextModeE2E, RefusingQueuesAndPrintersMakeBeginDocAnswerFalse) {
  ChoosePrinter("qor-reject");
  EXPECT_FALSE(engine.BeginDoc(&settings));
  // rfind from position 0 only checks the start, so whatever follows this prefix may vary.
  EXPECT_EQ(engine.LastError().rfind("Error opening document print: ", 0), 0u);

  ChoosePrinter("Print to PDF");
  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_EQ(engine.LastError(),
            "Error connecting to printer: \"Print to PDF\" is not a printer of the print server");

  ScopedPrinterDouble missing;  // names a queue the server does not have
  missing->deviceName = "qor-missing";
  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_EQ(engine.LastError(),
            "Error connecting to printer: printer \"qor-missing\" cannot be reached: the print "
            "server does not know it");
  // None of the three refusals leaves a document open.
  EXPECT_FALSE(engine.Printing());
}

// The real spooler, its document refusing its first write: the setup codes of the document.
class RefuseFirstWrite : public TSpooler {
 public:
  std::unique_ptr<TSpoolerPrinter> OpenPrinter(const std::string& name) override {
    std::unique_ptr<TSpoolerPrinter> printer = cups_.OpenPrinter(name);
    // A null printer is passed on as null, so a failure to open keeps the real spooler's
    // LastError.
    return printer ? std::make_unique<Printer>(std::move(printer)) : nullptr;
  }
  std::string LastError() const override { return cups_.LastError(); }

 private:
  struct Document : TRawDocument {
    explicit Document(std::unique_ptr<TRawDocument> real) : real(std::move(real)) {}
    bool Write(const void* data, uint32_t count) override {
      // The first call returns false without reaching the real document, since && stops there;
      // each later write is passed through.
      return writes++ != 0 && real->Write(data, count);
    }
    bool End() override { return real->End(); }
    bool Cancel() override { return real->Cancel(); }
    uint32_t JobNumber() const override { return real->JobNumber(); }
    std::unique_ptr<TRawDocument> real;
    int writes = 0;
  };
  struct Printer : TSpoolerPrinter {
    explicit Printer(std::unique_ptr<TSpoolerPrinter> real) : real(std::move(real)) {}
    bool Confirm(TPrinterInfo& info) override { return real->Confirm(info); }
    std::unique_ptr<TRawDocument> StartRawDocument(const TDocInfo& doc) override {
      std::unique_ptr<TRawDocument> document = real->StartRawDocument(doc);
      return document ? std::make_unique<Document>(std::move(document)) : nullptr;
    }
    std::string LastError() const override { return real->LastError(); }
    std::unique_ptr<TSpoolerPrinter> real;
  };
  TCupsSpooler cups_;
};

TEST_F(TextModeE2E, RefusedSetupWriteLeavesNoPendingJob) {
  // The spooler SystemPrinting put in is dropped here; its destructor still restores the one it
  // saved before.
  SetSpooler(std::make_unique<RefuseFirstWrite>());
  // The queue is checked empty first, so the later zero shows that the refused BeginDoc left no
  // job behind.
  ASSERT_EQ(e2e::ActiveJobs("qor-raw"), 0);
  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_EQ(engine.LastError(), "Error printing document");
  EXPECT_EQ(e2e::ActiveJobs("qor-raw"), 0);
}

TEST_F(TextModeE2E, ServerStoppedMidDocumentGivesAnErrorWithinSeconds) {
  TempDir own;
  const std::string ownServer = own.File("cups");
  ASSERT_TRUE(e2e::ServerScript("start", ownServer));
  // From here the engine's jobs go to this test's own server, which it can stop without touching
  // the shared one.
  e2e::UseServer(ownServer);
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("before the stop");
  ASSERT_TRUE(e2e::ServerScript("stop", ownServer));

  const auto start = std::chrono::steady_clock::now();
  std::string message;
  try {
    // The loop is bounded so the test ends even if no print fails; it stops as soon as Printing()
    // turns false.
    for (int i = 0; i < 1000000 && engine.Printing(); ++i) engine.Print(worked::CallerLine(i));
    engine.EndDoc();
  } catch (const EPrinterError& error) {
    message = error.what();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Either prefix is accepted, since the broken connection may be noticed by a Print or only by
  // EndDoc.
  EXPECT_TRUE(message.rfind("Error printing document", 0) == 0 ||
              message.rfind("Error closing document", 0) == 0)
      << message;
  // ... and why: the connection broke, in the system's words.
  EXPECT_NE(message.find(": the connection to the print server broke: "), std::string::npos)
      << message;
  EXPECT_LT(seconds, 12.0);
  if (engine.Printing()) {
    // Abandoning cannot reach the server either; it says so in LastError, raising nothing, and
    // still closes the document.
    EXPECT_NO_THROW(engine.Abort());
    EXPECT_NE(engine.LastError(), "");
  }
  EXPECT_FALSE(engine.Printing());
  // Points later tests back at the shared server; SystemPrinting's destructor does not do this.
  e2e::UseServer(dir);
}

}  // namespace
