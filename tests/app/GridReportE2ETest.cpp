// "Print Grid" in the real program's window, on the machine's printer object, the private CUPS
// server and real PDF files.
#include <cups/cups.h>
#include <unistd.h>

#include <QLabel>
#include <QProcess>
#include <regex>

#include "app/ProgressFixture.h"
#include "app/ReportFixture.h"
#include "e2e/CupsServer.h"
#include "platform/printer/CupsSpooler.h"
#include "platform/printer/SystemPrinter.h"
#include "support/ChoosePrinter.h"

using namespace qor;

namespace {

// Runs the report fixture on the system printer object and the CUPS spooler rather than test
// doubles, inside the temporary folder, and restores the previous printer, spooler and working
// folder afterwards.
class ReportE2E : public ReportTest {
 protected:
  ReportE2E() {
    cupsSetServer(nullptr);  // CUPS_SERVER of the test's environment
    // SetPrinter and SetSpooler hand back the objects they replace; keeping them lets the
    // destructor put them back in reverse order.
    previousPrinter = SetPrinter(std::make_unique<TSystemPrinter>());
    previousSpooler = SetSpooler(std::make_unique<TCupsSpooler>());
    char cwd[4096];
    // If getcwd fails, the destructor returns to the root folder instead.
    previousDir = getcwd(cwd, sizeof cwd) ? cwd : "/";
    EXPECT_EQ(chdir(dir.Path().c_str()), 0);  // where Print to PDF writes
  }
  ~ReportE2E() override {
    EXPECT_EQ(chdir(previousDir.c_str()), 0);
    SetSpooler(std::move(previousSpooler));
    SetPrinter(std::move(previousPrinter));
  }
  // Runs a command-line tool, waits up to 30 seconds and returns only what it wrote on standard
  // output, which may be empty.
  static std::string Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput().toStdString();
  }

  // Folder of the private CUPS server whose captured jobs the e2e helpers read.
  std::string server = e2e::ServerDir();
  std::unique_ptr<TPrinter> previousPrinter;
  std::unique_ptr<TSpooler> previousSpooler;
  std::string previousDir;
};

// Three text-mode copies must arrive as three separate raw jobs with identical bytes. Each starts
// at record 1 although the grid stands on the last record, and afterwards the grid is back on
// record 3.
TEST_F(ReportE2E, TextModeCopiesAreWholeDocumentsEachFromTheFirstRecord) {
  TForm1& f = Open(3);
  f.Table1->Last();
  const std::vector<int> before = e2e::CapturedJobs(server, "qor-raw");
  PrintGrid([](TDialPrint& d) {
    d.EditFilename->setText("");
    d.RadioGroupMode->SetItemIndex(0);
    d.SpinEditCopies->SetValue(3);
  });
  EXPECT_TRUE(messages.empty());
  std::vector<std::string> documents;
  std::vector<int> seen = before;
  // WaitForNewJob is given the jobs already read, so each pass takes one further job; marking the
  // job as seen makes the next pass wait for the following copy.
  for (int copy = 0; copy < 3; ++copy) {
    documents.push_back(e2e::WaitForNewJob(server, "qor-raw", seen));
    const std::vector<int> now = e2e::CapturedJobs(server, "qor-raw");
    for (int job : now)  // the lowest new job is the one just read
      if (std::find(seen.begin(), seen.end(), job) == seen.end()) {
        seen.push_back(job);
        break;
      }
  }
  // Control bytes come first, then three blank lines. The title, header, 37 dashes and rows
  // follow, each indented six spaces, then a form feed and a closing escape sequence.
  const std::string expected = std::string("\x1b\x50\x12\x1b\x33\x24", 6) + "\r\n\r\n\r\n" +
                               "      Test\r\n      " + kHeader + "\r\n      " +
                               std::string(37, '-') + "\r\n      " + Row(1) + "\r\n      " +
                               Row(2) + "\r\n      " + Row(3) + "\r\n\f      \x1b@\r\n";
  for (const std::string& document : documents) EXPECT_EQ(document, expected);
  EXPECT_EQ(f.Table1Id->AsInteger(), 3);
}

// Graphics mode hands the copies to CUPS as one PDF job with a copies option of 3, not as three
// jobs.
TEST_F(ReportE2E, GraphicsModeCopiesGoToThePrinterAsOneJob) {
  Open(3);
  ChoosePrinter("qor-ppd");
  const std::vector<int> before = e2e::CapturedJobs(server, "qor-ppd");
  PrintGrid([](TDialPrint& d) {
    d.EditFilename->setText("");
    d.RadioGroupMode->SetItemIndex(1);
    d.SpinEditCopies->SetValue(3);
  });
  EXPECT_TRUE(messages.empty());
  const std::string pdf = e2e::WaitForNewJob(server, "qor-ppd", before);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  const std::vector<int> after = e2e::CapturedJobs(server, "qor-ppd");
  // Exactly one job more than before, so the copies were not split into several jobs.
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(e2e::CapturedCopies(server, "qor-ppd", after.back()), "3");
}

// Print to PDF writes into the working folder set by the constructor, naming the file after the
// report's title; the one-page text must hold the title, the header and both names, the accent
// included.
TEST_F(ReportE2E, PrintToPdfWritesTheReportAsAPdfFile) {
  fixture::MakePeople(dir.Path(), 0);
  fixture::Exec(dir.File("People.DB"),
                "INSERT INTO People VALUES (1, 'Ren\xc3\xa9 Abend', 1, 1, 1, 'P-1'), "
                "(2, 'Person 2', 2, 2, 2, 'P-2')");
  form = std::make_unique<TForm1>();
  PrepareFormDataSets(form.get(), false);
  ChoosePrinter("Print to PDF");
  PrintGrid([](TDialPrint& d) {
    d.EditFilename->setText("");
    d.RadioGroupMode->SetItemIndex(1);
  });
  EXPECT_TRUE(messages.empty());
  const QString pdf = QString::fromStdString(dir.File("Test.pdf"));  // the report's title
  ASSERT_TRUE(QFile::exists(pdf));
  const std::string text = Run("pdftotext", {"-layout", pdf, "-"});
  EXPECT_NE(text.find("Test"), std::string::npos) << text;
  EXPECT_NE(text.find("Name"), std::string::npos) << text;
  EXPECT_NE(text.find("Ren\xc3\xa9 Abend"), std::string::npos) << text;  // UTF-8 "é"
  EXPECT_NE(text.find("Person 2"), std::string::npos) << text;
  EXPECT_TRUE(std::regex_search(Run("pdfinfo", {pdf}), std::regex("Pages:\\s+1\\n")));

  // The first line starts 20 mm from the sheet's left edge (56.69 points), within 0.5 mm.
  const std::string boxes = Run("pdftotext", {"-bbox", pdf, "-"});
  std::smatch match;
  ASSERT_TRUE(std::regex_search(boxes, match, std::regex("xMin=\"([0-9.]+)\"")));
  // 0.5 mm is 0.5 × 72 / 25.4 ≈ 1.42 points, so the first word's xMin may lie between about 55.27
  // and 58.11.
  EXPECT_NEAR(std::stod(match[1]), 56.69, 0.5 * 72 / 25.4);
}

// The same accented name in file mode and in text mode on the raw queue: each mode must write the
// letter as one byte rather than UTF-8's two, and the two modes use different bytes.
TEST_F(ReportE2E, AccentedNamesInFileAndTextMode) {
  fixture::MakePeople(dir.Path(), 0);
  fixture::Exec(dir.File("People.DB"),
                "INSERT INTO People VALUES (1, 'Ren\xc3\xa9', 1, 1, 1, 'P-1')");
  form = std::make_unique<TForm1>();
  PrepareFormDataSets(form.get(), false);
  const std::string file = dir.File("accent.txt");
  PrintGrid([&](TDialPrint& d) { d.EditFilename->setText(QString::fromStdString(file)); });
  EXPECT_NE(ReadFileBytes(file).find("Ren\xe9"), std::string::npos);

  const std::vector<int> before = e2e::CapturedJobs(server, "qor-raw");
  ChoosePrinter("qor-raw");
  PrintGrid([](TDialPrint& d) {
    d.EditFilename->setText("");
    d.RadioGroupMode->SetItemIndex(0);
  });
  EXPECT_NE(e2e::WaitForNewJob(server, "qor-raw", before).find("Ren\x82"), std::string::npos);
}

// A graphics job on the raw queue and on the rejecting queue must each produce exactly one
// message, and that message names the queue.
TEST_F(ReportE2E, GraphicsJobsThatCannotStartSayWhy) {
  Open(2);
  for (const char* queue : {"qor-raw", "qor-reject"}) {
    messages.clear();
    ChoosePrinter(queue);
    PrintGrid([](TDialPrint& d) {
      d.EditFilename->setText("");
      d.RadioGroupMode->SetItemIndex(1);
    });
    ASSERT_EQ(messages.size(), 1u) << queue;
    EXPECT_NE(messages[0].find(queue), std::string::npos) << messages[0];
  }
}

// After BeginDoc, one Print and Abort, Print to PDF leaves no QorPrint file, hidden ones included.
// The PPD queue gets no job within WaitForNewJob's limit of 2, which shows as an empty result.
TEST_F(ReportE2E, AnAbandonedGraphicsJobLeavesNoFileAndNoJob) {
  TQorPrintSet settings;
  settings.Mode = 1;
  ChoosePrinter("Print to PDF");
  TQorPrinter engine;
  ASSERT_TRUE(engine.BeginDoc(&settings));
  engine.Print("never printed");
  engine.Abort();
  EXPECT_TRUE(QDir(QString::fromStdString(dir.Path()))
                  .entryList({"*QorPrint*"}, QDir::Files | QDir::Hidden)
                  .isEmpty());

  ChoosePrinter("qor-ppd");
  const std::vector<int> before = e2e::CapturedJobs(server, "qor-ppd");
  // The same engine and settings are used again, so Abort has to leave the engine able to begin a
  // new document.
  ASSERT_TRUE(engine.BeginDoc(&settings));
  engine.Print("never printed");
  engine.Abort();
  EXPECT_EQ(e2e::WaitForNewJob(server, "qor-ppd", before, 2), "");
}

// Escape in the progress window of a long report: text mode with three copies cancels the first
// copy's job on the server and starts no other; graphics mode into "Print to PDF" leaves no PDF.
TEST_F(ReportE2E, CancelledReportsLeaveNoJobAndNoFile) {
  // 200000 rows keep the report running long enough for the Escape, sent as soon as the progress
  // window appears, to stop it mid-run; the grid must still return to the last record.
  TForm1& f = Open(200000);
  f.Table1->Last();
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    ChoosePrinter(mode == 0 ? "qor-raw" : "Print to PDF");
    // Both passes count the raw queue's jobs, but only mode 0 uses them.
    const std::vector<int> before = e2e::CapturedJobs(server, "qor-raw");
    ScopedRecordingPrinter printer;
    ScopedShowAtOnce showAtOnce;
    TProgressWatch watch([](QWidget* window) {
      QTest::keyClick(window, Qt::Key_Escape);
      return true;
    });
    PrintGrid([mode](TDialPrint& d) {
      d.EditFilename->setText("");
      d.RadioGroupMode->SetItemIndex(mode);
      d.SpinEditCopies->SetValue(3);
    });
    ASSERT_TRUE(watch.Done());
    // Only BeginDoc and Abort: the first copy ended in Abort and no second copy began.
    EXPECT_EQ(printer->calls, (std::vector<std::string>{"BeginDoc", "Abort"}));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f.Table1Id->AsInteger(), 200000);
    if (mode == 0) {
      EXPECT_EQ(e2e::WaitForNewJob(server, "qor-raw", before, 2), "");
      EXPECT_EQ(e2e::ActiveJobs("qor-raw"), 0);
    } else {
      EXPECT_TRUE(QDir(QString::fromStdString(dir.Path()))
                      .entryList({"*.pdf", "*QorPrint*"}, QDir::Files | QDir::Hidden)
                      .isEmpty());
    }
  }
}

// Text mode on a printer that is off: when the report's last lines are out, the job is still being
// sent. A Cancel given then is honoured (the job is cancelled) or refused in sight (Cancel disabled
// and the window saying why, while it goes on repainting); it is never taken and ignored.
TEST_F(ReportE2E, CancelAtTheEndIsHonouredOrRefusedInSight) {
  constexpr long kRows = 20000;
  Open(kRows);
  ChoosePrinter("qor-socket");  // nobody listens at its port
  const int jobsBefore = e2e::ActiveJobs("qor-socket");
  ScopedRecordingPrinter printer;
  ScopedShowAtOnce showAtOnce;
  int ticksAtTheEnd = 0;
  bool clicked = false, refusedInSight = false;
  TProgressWatch watch([&](QWidget* window) {
    // Waits until every row plus the header and dash lines are out, that is until Lines reaches
    // 20002.
    if (printer->Progress().Lines < kRows + 2) return false;  // the header and dashes too
    ++ticksAtTheEnd;
    QPushButton* cancel = ButtonOf(window, "Cancel");
    // Tries only once. After a click or a visible refusal the callback just counts ticks, and
    // returning false keeps the watch running until the report ends.
    if (!clicked && !refusedInSight && cancel) {
      if (cancel->isEnabled()) {
        QTest::mouseClick(cancel, Qt::LeftButton);
        clicked = true;
      } else {
        const QLabel* reason = window->findChild<QLabel*>("HandingOver");
        refusedInSight = reason && reason->isVisible();
      }
    }
    return false;
  });
  PrintGrid([](TDialPrint& d) {
    d.EditFilename->setText("");
    d.RadioGroupMode->SetItemIndex(0);
  });
  EXPECT_GT(ticksAtTheEnd, 0);  // the window was live once the lines were out
  EXPECT_TRUE(clicked || refusedInSight);
  EXPECT_TRUE(messages.empty());
  if (clicked) {
    EXPECT_TRUE(printer->Cancelled());
    EXPECT_EQ(printer->calls.back(), "Abort");
    EXPECT_EQ(e2e::ActiveJobs("qor-socket"), jobsBefore);
  } else {
    EXPECT_FALSE(printer->Cancelled());
    // The job nobody answers stays on the queue, one more than before.
    EXPECT_EQ(e2e::ActiveJobs("qor-socket"), jobsBefore + 1);  // waiting for the printer
  }
  // Clears the queue for later tests whichever branch ran.
  e2e::CancelJobs("qor-socket");
}

}  // namespace
