// Jobs that cannot come out as chosen, on the private CUPS server: each fails and says why,
// within seconds, and never reports success for output that did not arrive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "e2e/CupsServer.h"
#include "e2e/SystemPrinting.h"
#include "platform/printer/CupsSpooler.h"
#include "platform/printer/SystemPrinter.h"
#include "platform/system/CodePage.h"
#include "print/QorPrint.h"
#include "support/ChoosePrinter.h"
#include "support/ShortWaits.h"
#include "support/TempDir.h"
#include "support/WorkedDocument.h"

using namespace qor;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class FailuresE2E : public ::testing::Test {
 protected:
  FailuresE2E() {
    char cwd[4096];
    previousDir = getcwd(cwd, sizeof cwd) ? cwd : "/";
    EXPECT_EQ(chdir(work.Path().c_str()), 0);  // where Print to PDF would write
  }
  ~FailuresE2E() override {
    EXPECT_EQ(chdir(previousDir.c_str()), 0);
    e2e::UseServer(dir);
  }
  bool NoFileWritten() const { return std::filesystem::is_empty(work.Path()); }

  std::string dir = e2e::ServerDir();
  TempDir work;
  std::string previousDir;
  TQorPrintSet settings;
  TQorPrinter engine;
  e2e::SystemPrinting printing{dir};
};

TEST_F(FailuresE2E, DocumentsThatCannotStartSayWhy) {
  struct Case {
    const char* printer;
    uint8_t mode;
    const char* message;
  } cases[] = {
      // A queue with a driver takes raw bytes and prints nothing: text mode is refused there.
      {"qor-ipp", 0,
       "Error opening document print: printer \"qor-ipp\" cannot print text mode: it "
       "expects a page description, not ESC/P or plain text"},
      {"qor-ppd", 0,
       "Error opening document print: printer \"qor-ppd\" cannot print text mode: it "
       "expects a page description, not ESC/P or plain text"},
      // The server's own reason for refusing the job.
      {"qor-reject", 0,
       "Error opening document print: printer \"qor-reject\" refused the job: Destination "
       "\"qor-reject\" is not accepting jobs."},
      {"qor-raw", 1, "Printer \"qor-raw\" takes raw data only and cannot print graphics"},
  };
  const int ippJobs = e2e::ActiveJobs("qor-ipp");
  for (const Case& c : cases) {
    ChoosePrinter(c.printer);
    settings.Mode = c.mode;
    EXPECT_FALSE(engine.BeginDoc(&settings)) << c.printer;
    EXPECT_EQ(engine.LastError().substr(0, std::string(c.message).size()), c.message)
        << engine.LastError();
    EXPECT_FALSE(engine.Printing());
  }
  EXPECT_LE(e2e::ActiveJobs("qor-ipp"), ippJobs);  // no job was made for the refused text
  EXPECT_TRUE(NoFileWritten());
}

// The server's reason is UTF-8 (here it names a Cyrillic queue); the spooler tells it in the ANSI
// page, where it follows the engine's own text.
TEST_F(FailuresE2E, TheServersReasonComesInTheAnsiPage) {
  SetSystemCodePages({1251, 866});
  const std::string queue = "qor-\u043e\u0442\u043a\u0430\u0437";  // "qor-otkaz" in Cyrillic
  const std::string ansi = "qor-\xee\xf2\xea\xe0\xe7";             // the same in code page 1251
  struct RejectingQueue {
    std::string name;
    ~RejectingQueue() { EXPECT_EQ(std::system(("lpadmin -x '" + name + "'").c_str()), 0); }
  } rejecting{queue};
  const std::string make =
      "lpadmin -p '" + queue + "' -E -v file:/dev/null && cupsreject '" + queue + "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  TCupsSpooler spooler;
  std::unique_ptr<TSpoolerPrinter> opened = spooler.OpenPrinter(queue);
  ASSERT_TRUE(opened) << spooler.LastError();
  EXPECT_FALSE(opened->StartRawDocument({"refused"}));
  EXPECT_EQ(opened->LastError(), "printer \"" + ansi + "\" refused the job: Destination \"" + ansi +
                                     "\" is not accepting jobs.");
}

TEST_F(FailuresE2E, AJobTheServerAbortsIsReportedAtEndDoc) {
  ChoosePrinter("qor-full");  // its backend fails every write
  settings.Mode = 0;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("lost");
  try {
    engine.EndDoc();
    ADD_FAILURE() << "EndDoc reported success";
  } catch (const EPrinterError& error) {
    EXPECT_NE(std::string(error.what()).find("Error closing document: the print server aborted"),
              std::string::npos)
        << error.what();
  }
  EXPECT_FALSE(engine.Printing());
}

// The chosen printer stays chosen when the server goes away: jobs fail naming it, and nothing
// goes to "Print to PDF" instead.
TEST_F(FailuresE2E, AChosenPrinterThatCannotBeReachedIsKeptAndNamed) {
  TFastClock clock(TFastClock::TSleeps::Real);
  ChoosePrinter("qor-ppd");
  e2e::UseServerAt(work.File("no-server.sock"));
  clock.Advance(std::chrono::milliseconds(2100));  // past the reuse of the list
  const std::vector<std::string> printers = Printer().Printers();
  ASSERT_EQ(printers, (std::vector<std::string>{"qor-ppd", "Print to PDF"}));
  EXPECT_EQ(Printer().PrinterIndex(), 0);
  const std::pair<uint8_t, std::string> starts[] = {
      {0, "Error connecting to printer: printer \"qor-ppd\" cannot be reached: "},
      {1, "Printer \"qor-ppd\" cannot be reached: "}};
  for (const auto& [mode, start] : starts) {
    settings.Mode = mode;
    EXPECT_FALSE(engine.BeginDoc(&settings));
    EXPECT_EQ(engine.LastError().rfind(start, 0), 0u) << engine.LastError();
  }
  EXPECT_TRUE(NoFileWritten());

  // Nothing chosen: the default the server named stays current.
  SetPrinter(std::make_unique<TSystemPrinter>());
  e2e::UseServer(dir);
  EXPECT_EQ(Printer().Printers()[Printer().PrinterIndex()], "qor-raw");
  e2e::UseServerAt(work.File("no-server.sock"));
  clock.Advance(std::chrono::milliseconds(2100));
  EXPECT_EQ(Printer().Printers()[Printer().PrinterIndex()], "qor-raw");
  settings.Mode = 1;
  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_TRUE(NoFileWritten());

  // Only when nothing was chosen and no default was ever named does "Print to PDF" stand in.
  SetPrinter(std::make_unique<TSystemPrinter>());
  EXPECT_EQ(Printer().Printers()[Printer().PrinterIndex()], "Print to PDF");
}

// A server frozen in the middle of a job: the writes that it does not take within their bound
// fail the job, so the document never counts as printed with lines missing. Abort, the clean-up,
// raises nothing; the job, held at the server, is cancelled once the server answers again, so
// nothing of the document prints and no job of it is left for an operator to release.
TEST_F(FailuresE2E, AServerFrozenMidJobFailsTheJob) {
  TShortWaits bounds(ShortServerWaits());
  e2e::Listener printer(e2e::SocketPort(dir));
  ChoosePrinter("qor-socket");
  settings.Mode = 0;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("before the freeze");
  std::string message;
  Clock::time_point frozenAt;
  {
    e2e::Frozen frozen(dir);
    frozenAt = Clock::now();
    try {
      for (int i = 1; i <= 200000 && engine.Printing(); ++i) engine.Print(worked::CallerLine(i));
      engine.EndDoc();
    } catch (const EPrinterError& error) {
      message = error.what();
    }
    if (engine.Printing()) {
      EXPECT_NO_THROW(engine.Abort());
    }
  }
  EXPECT_EQ(message.substr(0, 23), "Error printing document") << message;
  EXPECT_LT(SecondsSince(frozenAt), 8.0);  // the shipped bound alone is 10 seconds
  EXPECT_FALSE(engine.Printing());
  // Thawed: the held job goes, and nothing of the document it got only part of prints.
  for (int i = 0; i < 150 && e2e::ActiveJobs("qor-socket") > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(e2e::ActiveJobs("qor-socket"), 0);
  EXPECT_EQ(printer.WaitForJob(0, 3), "");
  e2e::CancelJobs("qor-socket");
}

TEST_F(FailuresE2E, TextModeThroughTheSocketBackendArrivesByteForByte) {
  e2e::Listener printer(e2e::SocketPort(dir));
  ChoosePrinter("qor-socket");
  settings.Mode = 0;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  for (int i = 1; i <= 62; ++i) engine.Print(worked::CallerLine(i));
  engine.EndDoc();
  EXPECT_EQ(printer.WaitForJob(0), worked::TextDocument());
}

// A server that takes connections and never answers costs one bounded wait, not one per
// question: listing the printers and starting a job each end within seconds. The shipped bounds,
// against a real hung server.
TEST_F(FailuresE2E, AHungServerBoundsEveryWait) {
  TFastClock clock(TFastClock::TSleeps::Real);
  e2e::Listener hung(0, true);
  ChoosePrinter("qor-raw");
  e2e::UseServerAt("127.0.0.1:" + std::to_string(hung.Port()));
  clock.Advance(std::chrono::milliseconds(2100));  // past the reuse of the list
  auto start = Clock::now();
  const std::vector<std::string> printers = Printer().Printers();
  Printer().PrinterIndex();
  Printer().GetDeviceCaps(LOGPIXELSX);
  EXPECT_LT(SecondsSince(start), 5.0);
  EXPECT_EQ(printers, (std::vector<std::string>{"qor-raw", "Print to PDF"}));

  for (uint8_t mode : {0, 1}) {
    settings.Mode = mode;
    start = Clock::now();
    EXPECT_FALSE(engine.BeginDoc(&settings));
    EXPECT_LT(SecondsSince(start), 5.0) << int{mode};
    EXPECT_NE(engine.LastError().find("qor-raw"), std::string::npos) << engine.LastError();
  }
  EXPECT_TRUE(NoFileWritten());

  // "Print to PDF" and file mode do not ask the server anything.
  ChoosePrinter("Print to PDF");
  const std::size_t connections = hung.Connections();
  start = Clock::now();
  for (uint8_t mode : {1, 2}) {
    settings.Mode = mode;
    settings.FileName = work.File("report.txt");
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    engine.Print("line");
    engine.EndDoc();
  }
  EXPECT_LT(SecondsSince(start), 2.0);
  EXPECT_EQ(hung.Connections(), connections);
}

// The server hangs while a graphics document is drawn: EndDoc looks the printer up again to send
// the job, and gives up within its waits' bounds.
TEST_F(FailuresE2E, AGraphicsEndDocWithTheServerHungFailsWithinSeconds) {
  TShortWaits bounds(ShortServerWaits());
  e2e::Listener hung(0, true);
  ChoosePrinter("qor-ppd");
  settings.Mode = 1;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("drawn before the server hung");
  e2e::UseServerAt("127.0.0.1:" + std::to_string(hung.Port()));
  const auto start = Clock::now();
  EXPECT_THROW(engine.EndDoc(), EPrinterError);
  EXPECT_LT(SecondsSince(start), 5.0);
  EXPECT_FALSE(engine.Printing());
}

}  // namespace
