// Queues as Linux printer set-up makes them, on the private CUPS server: text mode reaches the
// printers that take their own language through their drivers' queues, byte for byte, and is
// refused where the printer expects a page description; fan-fold paper goes as a custom size;
// a class is judged by its members.
#include <gtest/gtest.h>

#include <chrono>

#include "e2e/CupsServer.h"
#include "e2e/SystemPrinting.h"
#include "platform/printer/CupsSpooler.h"
#include "print/QorPrint.h"
#include "support/ChoosePrinter.h"
#include "support/WorkedDocument.h"

using namespace qor;

namespace {

class DriverQueuesE2E : public ::testing::Test {
 protected:
  DriverQueuesE2E() { CancelQueued(); }
  ~DriverQueuesE2E() override {
    CancelQueued();
    e2e::UseServer(dir);
  }

  // A job whose printer stopped listening stays queued and would reach the next test's printer.
  static void CancelQueued() {
    for (const char* queue : {"qor-epson9", "qor-epson24", "qor-text", "qor-dots"})
      e2e::CancelJobs(queue);
  }

  std::string dir = e2e::ServerDir();
  TQorPrintSet settings;
  TQorPrinter engine;
  e2e::SystemPrinting printing{dir};
};

// Every byte value, as the spooler writes it, reaches the printer untouched by the driver.
TEST_F(DriverQueuesE2E, RawBytesReachThePrinterThroughItsDriversQueue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "\x1b@\x1bP\x12line\r\n\f";
  for (const char* queue : {"qor-epson9", "qor-epson24", "qor-text"}) {
    e2e::Listener printer(e2e::QueuePort(dir, queue));
    TCupsSpooler spooler;
    std::unique_ptr<TSpoolerPrinter> opened = spooler.OpenPrinter(queue);
    ASSERT_TRUE(opened) << spooler.LastError();
    std::unique_ptr<TRawDocument> document = opened->StartRawDocument({"bytes"});
    ASSERT_TRUE(document) << queue << ": " << opened->LastError();
    EXPECT_NE(document->JobNumber(), 0u);
    EXPECT_TRUE(document->Write(bytes.data(), bytes.size()));
    EXPECT_TRUE(document->End()) << document->LastError();
    document.reset();
    opened.reset();
    EXPECT_EQ(printer.WaitForJob(0), bytes) << queue;
  }
}

TEST_F(DriverQueuesE2E, TextModeDocumentArrivesAsPrintedOnATextOnlyPrinter) {
  e2e::Listener printer(e2e::QueuePort(dir, "qor-text"));
  ChoosePrinter("qor-text");  // edges of 0.1 pt: the layout of a raw queue
  settings.Mode = 0;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  for (int i = 1; i <= 62; ++i) engine.Print(worked::CallerLine(i));
  engine.EndDoc();
  EXPECT_EQ(printer.WaitForJob(0), worked::TextDocument());
}

TEST_F(DriverQueuesE2E, TextModeIsRefusedWherePrintersExpectAPageDescription) {
  for (const char* queue : {"qor-ps", "qor-pcl", "qor-ipp", "qor-lasers", "qor-mixed"}) {
    const int jobs = e2e::ActiveJobs(queue);
    ChoosePrinter(queue);
    settings.Mode = 0;
    EXPECT_FALSE(engine.BeginDoc(&settings)) << queue;
    EXPECT_EQ(engine.LastError(), std::string("Error opening document print: printer \"") + queue +
                                      "\" cannot print text mode: it expects a page description, "
                                      "not ESC/P or plain text");
    EXPECT_FALSE(engine.Printing());
    EXPECT_LE(e2e::ActiveJobs(queue), jobs) << queue;
  }
}

// 12-inch fan-fold paper, which the 9-pin driver takes as a custom size: its raster tells the
// printer a page 12 inches long (ESC C 72) and 9.4 inches wide at 10 cpi (ESC Q 94).
TEST_F(DriverQueuesE2E, FanFoldPaperGoesAsACustomSize) {
  e2e::Listener printer(e2e::QueuePort(dir, "qor-epson9"));
  ChoosePrinter("qor-epson9");
  settings.Mode = 1;
  settings.PageWidth = 240;
  settings.PageHeight = 305;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("fan-fold");
  engine.EndDoc();
  const std::string raster = printer.WaitForJob(0, 60);
  EXPECT_NE(raster.find("\x1b\x43\x48"), std::string::npos);
  EXPECT_NE(raster.find("\x1b\x51\x5e"), std::string::npos);

  // A size beyond the printer's reach (15 inches wide) stays refused.
  settings.PageWidth = 400;
  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_EQ(engine.LastError(), "Printer \"qor-epson9\" has no paper of 400 x 305 mm");
}

TEST_F(DriverQueuesE2E, AClassIsJudgedByItsMembers) {
  e2e::Listener nine(e2e::QueuePort(dir, "qor-epson9"));
  e2e::Listener twentyFour(e2e::QueuePort(dir, "qor-epson24"));
  // The documents the class's printers received, once `count` have come (or a minute passed).
  auto received = [&](std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (nine.Jobs() + twentyFour.Jobs() < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> documents;
    for (e2e::Listener* printer : {&nine, &twentyFour})
      for (std::size_t i = 0; i < printer->Jobs(); ++i) documents.push_back(printer->WaitForJob(i));
    return documents;
  };
  ChoosePrinter("qor-dots");  // two dot-matrix printers: text mode goes to either
  settings.Mode = 0;
  settings.WithoutPages = true;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("to the class");
  engine.EndDoc();
  std::vector<std::string> documents = received(1);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_NE(documents[0].find("to the class\r\n"), std::string::npos);

  // Graphics mode: on a paper both members have, through the member's driver.
  settings.Mode = 1;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  engine.Print("drawn");
  EXPECT_NO_THROW(engine.EndDoc());
  documents = received(2);
  ASSERT_EQ(documents.size(), 2u);

  // A raw printer among them cannot print graphics.
  ChoosePrinter("qor-mixed");
  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_EQ(engine.LastError(),
            "Printer \"qor-mixed\" takes raw data only and cannot print graphics");
}

}  // namespace
