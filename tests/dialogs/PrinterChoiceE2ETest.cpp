// The dialog on the machine's own printer object and the private CUPS server.
#include <cups/cups.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "dialogs/DiPrint.h"
#include "e2e/CupsServer.h"
#include "gtest/gtest.h"
#include "platform/forms/CommonDialogs.h"
#include "platform/printer/PaperCapabilities.h"
#include "platform/printer/SystemPrinter.h"
#include "support/ChoosePrinter.h"
#include "support/DialogDoubles.h"
#include "support/ShortWaits.h"

using namespace qor;

namespace {

class PrinterChoiceE2E : public ::testing::Test {
 protected:
  PrinterChoiceE2E() : previous(SetPrinter(std::make_unique<TSystemPrinter>())) {
    cupsSetServer(nullptr);  // CUPS_SERVER of the test's environment
  }
  ~PrinterChoiceE2E() override { SetPrinter(std::move(previous)); }
  QStringList Papers() const {
    QStringList names;
    for (int i = 0; i < dialog.ComboBoxPapers->count(); ++i)
      names << dialog.ComboBoxPapers->itemText(i);
    return names;
  }
  std::unique_ptr<TPrinter> previous;
  ScopedCommonDialogs dialogs;
  TDialPrint dialog;
};

TEST_F(PrinterChoiceE2E, PapersOfRealQueues) {
  dialog.RadioGroupOrient->SetItemIndex(0);
  dialog.SpinEditPageWidth->SetValue(210);
  dialog.SpinEditPageHeight->SetValue(297);
  ChoosePrinter("qor-ppd");
  dialog.RefreshPrinterPapers();
  EXPECT_EQ(dialog.LabelPrinter->text(), "qor-ppd");
  EXPECT_EQ(Papers().size(), 5);
  EXPECT_TRUE(Papers().contains("A4")) << Papers().join(", ").toStdString();
  EXPECT_EQ(Papers().last(), "Custom size");
  EXPECT_EQ(dialog.ComboBoxPapers->currentText(), "A4");  // 210 x 297 in the edits

  ChoosePrinter("qor-raw");
  dialog.RefreshPrinterPapers();
  EXPECT_EQ(Papers(), QStringList{"Custom size"});

  ChoosePrinter("Print to PDF");
  dialog.RefreshPrinterPapers();
  EXPECT_EQ(Papers().first(), "A4");
  EXPECT_EQ(Papers().size(), 8);
}

// The printer object and the dialog's papers share one answer of the server: a queue changed
// meanwhile shows in both once that answer has had its time, never in one of them only.
TEST_F(PrinterChoiceE2E, PrinterAndDialogShareOneAnswerOfPapers) {
  TFastClock clock(TFastClock::TSleeps::Real);
  const std::string dir = e2e::ServerDir();
  const std::string withA5 = dir + "/qor-wide.ppd", withoutA5 = dir + "/qor-shared.ppd";
  ASSERT_EQ(std::system(("sed '/A5/d' '" + withA5 + "' >'" + withoutA5 + "'").c_str()), 0);
  struct Queue {
    ~Queue() { EXPECT_EQ(std::system("lpadmin -x qor-shared"), 0); }
  } queue;
  ASSERT_EQ(std::system(("lpadmin -p qor-shared -E -v file:/dev/null -P '" + withA5 + "'").c_str()),
            0);
  clock.Advance(std::chrono::milliseconds(2100));  // a list that holds the new queue
  ChoosePrinter("qor-shared");
  EXPECT_GT(Printer().PageWidth(), 0);  // the printer asks for its papers
  ASSERT_EQ(std::system(("lpadmin -p qor-shared -P '" + withoutA5 + "'").c_str()), 0);

  dialog.RefreshPrinterPapers();
  EXPECT_TRUE(Papers().contains("A5")) << Papers().join(", ").toStdString();
  clock.Advance(std::chrono::milliseconds(2100));
  dialog.RefreshPrinterPapers();
  EXPECT_FALSE(Papers().contains("A5")) << Papers().join(", ").toStdString();
  EXPECT_EQ(Papers().size(), 4);
}

TEST_F(PrinterChoiceE2E, PrinterSetupChangesLabelAndListAndKeepsTheSize) {
  ChoosePrinter("qor-raw");
  dialog.SpinEditPageWidth->SetValue(123);
  dialog.RefreshPrinterPapers();
  dialogs->printerSetup = [&] {
    ChoosePrinter("qor-ppd");
    return true;
  };
  dialog.BitBtnPrinter->click();
  EXPECT_EQ(dialog.LabelPrinter->text(), "qor-ppd");
  EXPECT_EQ(dialog.ComboBoxPapers->count(), 5);
  EXPECT_EQ(dialog.SpinEditPageWidth->Text(), "123");
  dialogs->printerSetup = [] { return false; };
  dialog.BitBtnPrinter->click();  // cancelled: the list stays
  EXPECT_EQ(dialog.ComboBoxPapers->count(), 5);
  EXPECT_EQ(dialog.LabelPrinter->text(), "qor-ppd");
}

TEST_F(PrinterChoiceE2E, PrinterChoiceShowsStatesAndTheDefault) {
  const QStringList items = PrinterChoiceItems();
  const QString dash = QStringLiteral(" \u2014 ");
  EXPECT_TRUE(items.contains("qor-raw (default)" + dash + "idle"))
      << items.join(", ").toStdString();
  EXPECT_TRUE(items.contains("qor-reject" + dash + "rejecting jobs"));
  EXPECT_TRUE(items.contains("qor-ppd" + dash + "idle"));
  EXPECT_EQ(items.last(), "Print to PDF" + dash + "PDF file");
}

// A server that takes connections and never answers: the dialog still opens within its waits'
// bounds, showing the printer the user chose, and that it cannot be reached.
TEST_F(PrinterChoiceE2E, OpeningWithAHungServerTakesSeconds) {
  TShortWaits bounds(ShortServerWaits());
  TFastClock clock(TFastClock::TSleeps::Real);
  e2e::Listener hung(0, true);
  ChoosePrinter("qor-ppd");
  e2e::UseServerAt("127.0.0.1:" + std::to_string(hung.Port()));
  clock.Advance(std::chrono::milliseconds(2100));  // past the reuse of the list
  const auto start = std::chrono::steady_clock::now();
  dialog.RefreshPrinterPapers();
  PrinterChoiceItems();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  e2e::UseServer(e2e::ServerDir());
  EXPECT_LT(seconds, 5.0);
  EXPECT_EQ(dialog.LabelPrinter->text(), "qor-ppd (not reachable)");
  EXPECT_EQ(Papers(), QStringList{"Custom size"});
}

// The server hangs just after the dialog read the printer list: the printer's papers are asked
// on a connection that gives up within its bounds, never on one that waits a minute.
TEST_F(PrinterChoiceE2E, OpeningWithTheServerHungRightAfterTheListTakesSeconds) {
  TShortWaits bounds(ShortServerWaits());
  e2e::Listener hung(0, true);
  ChoosePrinter("qor-ppd");  // reads the list
  e2e::UseServerAt("127.0.0.1:" + std::to_string(hung.Port()));
  const auto start = std::chrono::steady_clock::now();
  dialog.RefreshPrinterPapers();
  PrinterChoiceItems();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  e2e::UseServer(e2e::ServerDir());
  EXPECT_LT(seconds, 5.0);
  EXPECT_EQ(dialog.LabelPrinter->text(), "qor-ppd");
}

}  // namespace
