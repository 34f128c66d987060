// The machine's printer object on the private CUPS server: its list, its current printer and
// the device metrics of real destinations.
#include <gtest/gtest.h>

#include "e2e/CupsServer.h"
#include "platform/printer/SystemPrinter.h"
#include "print/QorPrint.h"
#include "support/ChoosePrinter.h"
#include "support/SpoolerDouble.h"

using namespace qor;

namespace {

// Makes the engine's protected text-mode geometry readable by the test, without changing
// behaviour.
class EngineProbe : public TQorPrinter {
 public:
  using TQorPrinter::BottomY;
  using TQorPrinter::LeftX;
  using TQorPrinter::PageEndY;
  using TQorPrinter::RightX;
  using TQorPrinter::TopY;
};

class PrinterE2E : public ::testing::Test {
 protected:
  // Swaps in the system printer backed by the test CUPS server, keeping the previous printer so
  // the destructor can put it back.
  PrinterE2E() {
    e2e::UseServer(e2e::ServerDir());
    previous = SetPrinter(std::make_unique<TSystemPrinter>());
  }
  ~PrinterE2E() override { SetPrinter(std::move(previous)); }
  std::unique_ptr<TPrinter> previous;
};

TEST_F(PrinterE2E, DestinationsComeBeforePrintToPdfAndTheDefaultIsCurrent) {
  const std::vector<std::string> printers = Printer().Printers();
  // The CUPS queues in name order, then "Print to PDF" last.
  EXPECT_EQ(printers, (std::vector<std::string>{
                          "qor-cp866", "qor-dots", "qor-epson24", "qor-epson9", "qor-filter-fail",
                          "qor-full", "qor-ipp", "qor-lasers", "qor-mixed", "qor-pcl", "qor-ppd",
                          "qor-ps", "qor-raw", "qor-reject", "qor-socket", "qor-stopping",
                          "qor-text", "qor-wide", "Print to PDF"}));
  // Before any choice, the current printer is the server's default, qor-raw.
  EXPECT_EQ(printers[Printer().PrinterIndex()], "qor-raw");
  ChoosePrinter("qor-ppd");
  EXPECT_EQ(printers[Printer().PrinterIndex()], "qor-ppd");
}

TEST_F(PrinterE2E, ThePrinterListWithStatesAndTheChoiceByName) {
  auto listed = [] {
    std::vector<std::string> rows;
    for (const TQorPrinterEntry& p : QorPrinters())
      rows.push_back(p.Name + (p.Current ? " current" : "") + (p.Default ? " default" : "") +
                     (p.Accepting ? "" : " refusing: " + p.State));
    return rows;
  };
  EXPECT_EQ(listed(),
            (std::vector<std::string>{
                "qor-cp866", "qor-dots", "qor-epson24", "qor-epson9", "qor-filter-fail", "qor-full",
                "qor-ipp", "qor-lasers", "qor-mixed", "qor-pcl", "qor-ppd", "qor-ps",
                "qor-raw current default", "qor-reject refusing: rejecting jobs", "qor-socket",
                "qor-stopping", "qor-text", "qor-wide", "Print to PDF"}));
  EXPECT_TRUE(SelectPrinter("Print to PDF"));
  EXPECT_FALSE(SelectPrinter("no-such-queue"));
  // A name differing only in case is not found.
  EXPECT_FALSE(SelectPrinter("print to pdf"));  // names are matched exactly
  EXPECT_EQ(listed().back(), "Print to PDF current");
  EXPECT_EQ(QorPrinters().back().State, "PDF file");
}

TEST_F(PrinterE2E, MetricsOfDestinations) {
  struct Case {
    const char* printer;
    TPrinterOrientation orientation;
    int horz, vert, dpiX, dpiY, offX, offY;
  } cases[] = {
      // Letter with 1/4 inch sides and 1/2 inch top and bottom, at 300 dpi.
      {"qor-ppd", TPrinterOrientation::poPortrait, 203, 254, 300, 300, 75, 150},
      {"qor-ppd", TPrinterOrientation::poLandscape, 254, 203, 300, 300, 150, 75},
      // 600 x 300 dpi: drawn at 600 on both axes.
      {"qor-wide", TPrinterOrientation::poPortrait, 203, 254, 600, 600, 150, 300},
      // No paper data: A4 at 600 dpi without an unprintable edge.
      {"qor-raw", TPrinterOrientation::poPortrait, 210, 297, 600, 600, 0, 0},
      {"Print to PDF", TPrinterOrientation::poPortrait, 210, 297, 600, 600, 0, 0},
  };
  for (const Case& c : cases) {
    ChoosePrinter(c.printer);
    Printer().SetOrientation(c.orientation);
    EXPECT_EQ(Printer().GetDeviceCaps(HORZSIZE), c.horz) << c.printer;
    EXPECT_EQ(Printer().GetDeviceCaps(VERTSIZE), c.vert) << c.printer;
    EXPECT_EQ(Printer().GetDeviceCaps(LOGPIXELSX), c.dpiX) << c.printer;
    EXPECT_EQ(Printer().GetDeviceCaps(LOGPIXELSY), c.dpiY) << c.printer;
    EXPECT_EQ(Printer().GetDeviceCaps(PHYSICALOFFSETX), c.offX) << c.printer;
    EXPECT_EQ(Printer().GetDeviceCaps(PHYSICALOFFSETY), c.offY) << c.printer;
  }
  // Orientation stays set on the program-wide printer object, so it is put back to portrait for
  // the tests that follow.
  Printer().SetOrientation(TPrinterOrientation::poPortrait);
}

TEST_F(PrinterE2E, TextModeGeometryFollowsTheDestinationsEdges) {
  ScopedSpoolerDouble spooler;  // the geometry only: no job for the real queue
  ChoosePrinter("qor-ppd");
  TQorPrintSet settings;
  settings.Mode = 0;
  EngineProbe engine;
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  // 75 pixels at 300 dpi are 2 columns; 150 pixels are 3 lines.
  EXPECT_EQ(engine.LeftX, 7 - 2);
  // Every horizontal value shifts by the same 2 columns, and every vertical one by the same 3
  // lines. Positions are counted from the printable area's corner, not the sheet's.
  EXPECT_EQ(engine.RightX, 76 - 2);
  EXPECT_EQ(engine.TopY, 4 - 3);
  EXPECT_EQ(engine.BottomY, 65 - 3);
  EXPECT_EQ(engine.PageEndY, 70 - 3);
  // Ends the started document without printing.
  engine.Abort();
}

}  // namespace
