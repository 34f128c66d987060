// qor::PrintJob against the private CUPS server and real files: what each destination receives,
// copies and orientation, its errors, and what an abandoned job leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/CupsServer.h"
#include "e2e/SystemPrinting.h"
#include "platform/system/CodePage.h"
#include "print/PrintJob.h"
#include "support/ChoosePrinter.h"
#include "support/CommandOutput.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

// "Pages:" and "Page size:" of pdfinfo.
std::string PdfInfo(const std::string& pdf, const std::string& field) {
  // Looks for the field's name followed by a colon, skips the spaces after it and returns the rest
  // of that line. For example, "Pages:          2" gives "2". A field pdfinfo did not print gives
  // an empty string.
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  const std::size_t at = info.find(field + ":");
  if (at == std::string::npos) return {};
  std::size_t start = info.find_first_not_of(' ', at + field.size() + 1);
  return info.substr(start, info.find('\n', start) - start);
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // Each search restarts one character past the last match, so overlapping matches each count:
  // "aa" is found twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The program's own printer object, spooler and a current printer of its own, which no job
// may change.
class PrintJobE2E : public ::testing::Test {
 protected:
  // Makes qor-ppd the program's current printer, which TearDown later checks is unchanged. The old
  // folder is recorded before switching into the empty cwd folder, so the destructor can go back.
  PrintJobE2E() {
    ChoosePrinter("qor-ppd");
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(cwd.Path());
  }
  ~PrintJobE2E() override {
    // Leaves the temporary folder before it is removed. Any job a test left queued on qor-raw is
    // cancelled so it cannot show up in a later test's capture.
    std::filesystem::current_path(previousFolder);
    e2e::CancelJobs("qor-raw");
  }
  void TearDown() override {
    // Nothing program-wide moved, and no job wrote into the current folder.
    std::string device, driver, port;
    THandle mode = 0;
    // Reads back the program's current printer. A job that switched it, or a test that did not
    // switch it back, fails here.
    Printer().GetPrinter(device, driver, port, mode);
    EXPECT_EQ(device, "qor-ppd");
    EXPECT_TRUE(std::filesystem::is_empty(cwd.Path()));
  }

  // Two pages of 40 lines on A4 with the defaults' margins in text mode (graphics mode: one
  // page of text each, after the form feed).
  static void Report(qor::PrintJob& job) {
    // Forty numbered lines, an explicit form feed, then one more line. The raw, PDF and text tests
    // count copies by the title, "Last line" and the page markers this produces.
    for (int i = 1; i <= 40; ++i) job.print(QStringLiteral("Line %1").arg(i));
    job.print("\f");
    job.print("Last line");
  }

  // Declared before printing, so it is already set when printing{server} is built: members start
  // in declaration order.
  std::string server = e2e::ServerDir();
  TempDir dir, cwd;
  std::filesystem::path previousFolder;
  TQorPrintSet settings;
  e2e::SystemPrinting printing{server};
};

TEST_F(PrintJobE2E, RawQueueTakesEveryCopyInOneJob) {
  settings.Mode = qmText;
  std::string once;
  // Copies 1 must come first, because it fills once, which the 3-copy pass compares against byte
  // for byte.
  for (uint16_t copies : {1, 3}) {
    settings.Copies = copies;
    const std::vector<int> before = e2e::CapturedJobs(server, "qor-raw");
    qor::PrintJob job(settings, qor::Destination::printer("qor-raw"), "Staff");
    Report(job);
    job.finish();
    const std::string bytes = e2e::WaitForNewJob(server, "qor-raw", before);
    const std::vector<int> after = e2e::CapturedJobs(server, "qor-raw");
    // Exactly one new captured job, whatever the copy count: the copies travel inside a single raw
    // job, not as separate submissions.
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(job.serverJobs(), std::vector<int>{after.back()});
    EXPECT_EQ(job.printerName(), "qor-raw");
    EXPECT_TRUE(job.outputFile().isEmpty());
    if (copies == 1) {
      once = bytes;
      EXPECT_EQ(Count(once, "Staff\r\n"), 1);
      EXPECT_EQ(Count(once, "\f"), 2);  // the page the form feed ends, the last page
    } else {
      // Three copies are the one-copy bytes repeated three times, title line and form feeds
      // included, with nothing between them.
      EXPECT_EQ(bytes, once + once + once);
    }
  }
}

TEST_F(PrintJobE2E, DriverQueueGetsOneGraphicsJobWithItsCopies) {
  settings.Mode = qmGraphics;
  settings.Copies = 2;
  const std::vector<int> before = e2e::CapturedJobs(server, "qor-ppd");
  ChoosePrinter("qor-raw");  // the job's printer is its own, whatever the program's current one
  qor::PrintJob job(settings, qor::Destination::printer("qor-ppd"), "Staff");
  Report(job);
  job.finish();
  // Restores the program's printer before TearDown, which expects qor-ppd.
  ChoosePrinter("qor-ppd");
  const std::string pdf = e2e::WaitForNewJob(server, "qor-ppd", before);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  const std::vector<int> after = e2e::CapturedJobs(server, "qor-ppd");
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(job.serverJobs(), std::vector<int>{after.back()});
  // Graphics copies reach the queue as the job's copies value "2" in one job, not as repeated
  // pages.
  EXPECT_EQ(e2e::CapturedCopies(server, "qor-ppd", after.back()), "2");
}

// Each copy is the whole document again, page numbers and title included; landscape from
// Portrait alone.
TEST_F(PrintJobE2E, PdfFileHoldsEveryCopyInItsOrientation) {
  struct Case {
    uint16_t copies;
    bool portrait;
    const char* size;
  } cases[] = {{1, true, "595 x 842 pts (A4)"},
               {1, false, "842 x 595 pts (A4)"},
               {3, false, "842 x 595 pts (A4)"}};
  const std::string path = dir.File("staff.pdf");
  int pagesOfOne = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size + std::to_string(c.copies));
    settings.Copies = c.copies;
    settings.Portrait = c.portrait;
    settings.Mode = qmText;  // the destination decides: a PDF file is graphics
    // Leaves a non-PDF file at the target, so the page-size and text checks below prove the job
    // replaced it.
    std::ofstream(path) << "an older file of that name";
    qor::PrintJob job(settings, qor::Destination::pdfFile(QString::fromStdString(path)), "Staff");
    Report(job);
    job.finish();
    EXPECT_EQ(job.outputFile().toStdString(), path);
    EXPECT_TRUE(job.serverJobs().empty());
    EXPECT_EQ(PdfInfo(path, "Page size"), c.size);
    // The leading "0" keeps stoi from throwing when pdfinfo gives no page count: "" becomes "0"
    // and "2" becomes "02", which is 2.
    const int pages = std::stoi("0" + PdfInfo(path, "Pages"));
    // The landscape one-copy case runs last before the 3-copy case, so pagesOfOne then holds the
    // landscape count that case is compared with.
    if (c.copies == 1)
      pagesOfOne = pages;
    else
      EXPECT_EQ(pages, pagesOfOne * c.copies);
    EXPECT_GE(pagesOfOne, 2);
    const std::string text = CommandOutput("pdftotext '" + path + "' -");
    // The title, the last line and page 2's marker each appear once per copy, so each count equals
    // the copy count.
    EXPECT_EQ(Count(text, "Staff"), c.copies);
    EXPECT_EQ(Count(text, "Last line"), c.copies);
    EXPECT_EQ(Count(text, "-2-"), c.copies);  // pdftotext drops the spaces of "- 2 -"
  }
}

TEST_F(PrintJobE2E, TextFileHoldsEveryCopy) {
  const std::string path = dir.File("staff.txt");
  std::string once;
  // Each pass writes the same path. The two-copy file equals twice the one-copy file, so the
  // second job replaced the file rather than appending to it.
  for (uint16_t copies : {1, 2}) {
    settings.Copies = copies;
    qor::PrintJob job(settings, qor::Destination::textFile(QString::fromStdString(path)), "Staff");
    Report(job);
    job.finish();
    EXPECT_EQ(job.outputFile().toStdString(), path);
    if (copies == 1)
      once = ReadFileBytes(path);
    else
      EXPECT_EQ(ReadFileBytes(path), once + once);
  }
  // The title line appears once per copy, so one copy holds exactly one.
  EXPECT_EQ(Count(once, "Staff\r\n"), 1);
}

TEST_F(PrintJobE2E, LinesEndAtLineBreaksAndPagesAtFormFeeds) {
  const std::string path = dir.File("lines.txt");
  // No page numbers and no top margin, so the file starts straight with the title line and the
  // expected bytes below stay exact.
  settings.Numbering = false;
  settings.MarginTop = 0;
  qor::PrintJob job(settings, qor::Destination::textFile(QString::fromStdString(path)), "T");
  job.print("One\nTwo\r\nThree\n");
  job.print("\f");
  job.print("Four\fFive");
  job.print(std::string_view("Six"));
  job.print("");
  job.finish();
  // Each of "\n" and "\r\n" becomes one "\r\n". A form feed starts the next page without adding a
  // blank line. "Four\fFive" ends "Four" with "\r\n" before the feed. An empty print is one empty
  // line, and finish adds the closing "\f".
  EXPECT_EQ(ReadFileBytes(path), "T\r\nOne\r\nTwo\r\nThree\r\n\fFour\r\n\fFive\r\nSix\r\n\r\n\f");
}

TEST_F(PrintJobE2E, RefusalsCarryTheirCodeAndLeaveNothing) {
  // A regular file named "plain" makes "plain/a.pdf" a path whose parent is not a folder.
  std::ofstream(dir.File("plain")) << "a file, not a folder";
  struct Case {
    const char* what;
    qor::Destination destination;
    uint8_t mode;
    std::function<void(TQorPrintSet&)> change;
    qor::PrintError code;
  } cases[] = {
      {"missing printer",
       qor::Destination::printer("qor-nowhere"),
       qmText,
       {},
       qor::PrintError::PrinterNotFound},
      {"rejecting printer",
       qor::Destination::printer("qor-reject"),
       qmText,
       {},
       qor::PrintError::PrinterUnavailable},
      {"graphics to a raw queue",
       qor::Destination::printer("qor-raw"),
       qmGraphics,
       {},
       qor::PrintError::PrinterUnavailable},
      {"file mode to a printer",
       qor::Destination::printer("qor-raw"),
       qmFile,
       {},
       qor::PrintError::InvalidSettings},
      {"PDF in no folder",
       qor::Destination::pdfFile(QString::fromStdString(dir.File("plain/a.pdf"))),
       qmGraphics,
       {},
       qor::PrintError::FileNotWritable},
      {"text file in no folder",
       qor::Destination::textFile(QString::fromStdString(dir.File("missing/a.txt"))),
       qmFile,
       {},
       qor::PrintError::FileNotWritable},
      {"no room for text", qor::Destination::textFile(QString::fromStdString(dir.File("a.txt"))),
       qmFile, [](TQorPrintSet& s) { s.MarginTop = s.MarginBottom = 150; },
       qor::PrintError::NoRoomForText},
      {"page list without a page",
       qor::Destination::pdfFile(QString::fromStdString(dir.File("a.pdf"))), qmGraphics,
       [](TQorPrintSet& s) {
         // Asks for a page list whose text names no page.
         s.PrintRange = 1;
         s.Pages = "none";
       },
       qor::PrintError::InvalidSettings},
      {"no copies", qor::Destination::printer("qor-raw"), qmText,
       [](TQorPrintSet& s) { s.Copies = 0; }, qor::PrintError::InvalidSettings},
  };
  // Each case starts from fresh default settings rather than the fixture's, so only the mode and
  // its own change differ.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TQorPrintSet s;
    s.Mode = c.mode;
    if (c.change) c.change(s);
    // Snapshot of qor-raw's captured jobs. Any refusal that still sent something to that queue
    // shows up as a difference below.
    const std::vector<int> before = e2e::CapturedJobs(server, "qor-raw");
    try {
      qor::PrintJob job(s, c.destination);
      ADD_FAILURE() << "accepted";
    } catch (const qor::PrintException& error) {
      EXPECT_EQ(error.code(), c.code) << error.what();
      EXPECT_FALSE(error.message().isEmpty());
      // The code's message and what() carry the same text.
      EXPECT_EQ(error.message().toStdString(), error.what());
      EXPECT_FALSE(error.message().contains(u".part")) << error.what();  // names the destination
    }
    EXPECT_EQ(e2e::CapturedJobs(server, "qor-raw"), before);
  }
  // The refused file destinations created nothing, and no job is left queued on qor-raw.
  EXPECT_FALSE(FileExists(dir.File("a.txt")));
  EXPECT_FALSE(FileExists(dir.File("a.pdf")));
  EXPECT_EQ(e2e::ActiveJobs("qor-raw"), 0);
}

// The engine's messages pass through the ANSI page, which lacks a letter of this printer's name
// ("Büro" in 1251): the job's message names the printer as the caller did.
TEST_F(PrintJobE2E, APrintersNameStaysWholeInTheMessage) {
  // Makes 1251 the ANSI page and 866 the OEM page, the same pair order the Print to PDF tests pass
  // as {1252, 850}.
  SetSystemCodePages({1251, 866});
  const std::string queue = "qor-B\u00fcro";
  // Removes the queue when the test ends, whether it ends through an assertion or through the
  // exception path.
  struct RawQueue {
    std::string name;
    ~RawQueue() { EXPECT_EQ(std::system(("lpadmin -x '" + name + "'").c_str()), 0); }
  } raw{queue};
  // Creates and enables a queue on a null device with no driver given. The expected message below
  // calls it raw-only.
  const std::string make = "lpadmin -p '" + queue + "' -E -v file:/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  settings.Mode = qmGraphics;  // which a raw queue refuses
  try {
    qor::PrintJob job(settings, qor::Destination::printer(QString::fromStdString(queue)));
    ADD_FAILURE() << "accepted";
  } catch (const qor::PrintException& error) {
    EXPECT_EQ(error.code(), qor::PrintError::PrinterUnavailable);
    // The name is expected exactly as given, ü included, though 1251 has no such letter.
    EXPECT_EQ(std::string(error.what()),
              "Printer \"" + queue + "\" takes raw data only and cannot print graphics");
  }
}

// Nothing new, and the files of the destinations' names as they were.
TEST_F(PrintJobE2E, AnUnfinishedJobLeavesNothing) {
  const std::string pdf = dir.File("a.pdf"), text = dir.File("a.txt");
  // Files with the destinations' names already exist. Neither an abandoned job nor its destruction
  // may touch them.
  std::ofstream(pdf) << "mine";
  std::ofstream(text) << "mine too";
  const std::vector<int> before = e2e::CapturedJobs(server, "qor-raw");
  // With destroyed true, the job is dropped with no abort or finish. With false, it is aborted
  // first and must then refuse further printing with Finished.
  for (bool destroyed : {true, false}) {
    for (const qor::Destination& destination :
         {qor::Destination::pdfFile(QString::fromStdString(pdf)),
          qor::Destination::textFile(QString::fromStdString(text)),
          qor::Destination::printer("qor-raw")}) {
      settings.Mode = qmText;
      settings.Copies = 2;
      // Held by pointer so that reset destroys it at a known point, inside the loop.
      auto job = std::make_unique<qor::PrintJob>(settings, destination, "Staff");
      Report(*job);
      if (!destroyed) {
        job->abort();
        EXPECT_FALSE(job->isActive());
        try {
          job->print("more");
          ADD_FAILURE() << "printed after abort";
        } catch (const qor::PrintException& error) {
          EXPECT_EQ(error.code(), qor::PrintError::Finished);
        }
      }
      job.reset();
    }
  }
  EXPECT_EQ(ReadFileBytes(pdf), "mine");
  EXPECT_EQ(ReadFileBytes(text), "mine too");
  // Only the two pre-existing files remain: no partial or temporary output was left beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
  EXPECT_EQ(e2e::ActiveJobs("qor-raw"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a job would be captured by now
  // No job from the raw destination was ever captured.
  EXPECT_EQ(e2e::CapturedJobs(server, "qor-raw"), before);
}

// A failure after the job opened: its code and message, and nothing left that looks like output.
TEST_F(PrintJobE2E, FailuresMidwaySaySoAndLeaveNothing) {
  struct Case {
    const char* what;
    qor::Destination destination;
    uint16_t copies;
    // FileSizeLimit presumably caps the size of files the process writes (the test's comment lists
    // 0 as none); that cap is how these cases fake a full disk.
    rlim_t fileLimit;  // 0: none
    qor::PrintError code;
  } cases[] = {
      {"full disk under a text file",
       qor::Destination::textFile(QString::fromStdString(dir.File("a.txt"))), 1, 4000,
       qor::PrintError::WriteFailed},
      {"full disk under the copies of a text file",
       qor::Destination::textFile(QString::fromStdString(dir.File("b.txt"))), 4, 40000,
       qor::PrintError::WriteFailed},
      {"full disk under a PDF file",
       qor::Destination::pdfFile(QString::fromStdString(dir.File("c.pdf"))), 1, 4000,
       qor::PrintError::WriteFailed},
      {"printer whose backend fails", qor::Destination::printer("qor-full"), 1, 0,
       qor::PrintError::JobFailed},
      {"full disk under the copies kept for a raw queue", qor::Destination::printer("qor-raw"), 2,
       4000, qor::PrintError::WriteFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.Mode = qmText;
    settings.Copies = c.copies;
    std::optional<FileSizeLimit> limit;
    // limit is declared before job, so the job is destroyed, with whatever cleanup it does, while
    // the cap still holds.
    if (c.fileLimit) limit.emplace(c.fileLimit);
    qor::PrintJob job(settings, c.destination, "Staff");
    try {
      // Each line is 48 characters plus "\r\n": 300 lines make about 15000 bytes. That passes a
      // 4000 cap on one copy. With a 40000 cap one copy fits, but four copies (about 60000) do
      // not.
      for (int i = 0; i < 300; ++i) job.print("A line of the report, long enough to fill a file");
      job.finish();
      ADD_FAILURE() << "reported success";
    } catch (const qor::PrintException& error) {
      EXPECT_EQ(error.code(), c.code) << error.what();
      EXPECT_FALSE(error.message().isEmpty());
    }
    // After a failure the job is closed: no further print is accepted as active.
    EXPECT_FALSE(job.isActive());
  }
  // Failed text and PDF jobs leave no partial file behind in the output folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  // Clears the failed job the qor-full backend leaves in the queue.
  e2e::CancelJobs("qor-full");
}

// "Zoë Łukasz Ωmega Київ 東京" through jobs: whole into a PDF and a UTF-8 file; in the code page
// of a raw queue's printer or of a text file that names one, what that page lacks told.
TEST_F(PrintJobE2E, UnicodeReachesEveryDestination) {
  const QString names = QStringLiteral("Zoë Łukasz Ωmega Київ 東京");
  // Expected lost characters: those of names the 8-bit pages cannot hold, in their order of
  // appearance.
  const QString lost = QStringLiteral("ŁΩКиїв東京");
  const std::string pdf = dir.File("names.pdf"), utf8 = dir.File("names.txt"),
                    ansi = dir.File("names-1252.txt");
  const std::vector<int> before = e2e::CapturedJobs(server, "qor-raw");
  settings.Mode = qmText;
  struct Case {
    qor::Destination destination;
    QString lost;
  } cases[] = {
      {qor::Destination::pdfFile(QString::fromStdString(pdf)), {}},
      {qor::Destination::textFile(QString::fromStdString(utf8)), {}},
      {qor::Destination::textFile(QString::fromStdString(ansi), "CP1252"), lost},
      {qor::Destination::printer("qor-raw"), lost},  // CP850, the OEM page of the locale's pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination.target().toStdString());
    qor::PrintJob job(settings, c.destination, "Staff");
    job.print(names);
    job.finish();
    // The PDF and UTF-8 file lose nothing. The CP1252 file and the raw queue report each character
    // their page lacks.
    EXPECT_EQ(job.lostCharacters(), c.lost);
  }
  EXPECT_NE(CommandOutput("pdftotext '" + pdf + "' -").find(names.toStdString()),
            std::string::npos);
  EXPECT_NE(ReadFileBytes(utf8).find(names.toStdString()), std::string::npos);
  // ë is kept as one byte in each page. Every lost character becomes one question mark, two of
  // them for the two characters of 東京.
  EXPECT_NE(ReadFileBytes(ansi).find("Zo\xEB ?ukasz ?mega ???? ??"), std::string::npos);
  EXPECT_NE(e2e::WaitForNewJob(server, "qor-raw", before).find("Zo\x89 ?ukasz ?mega ???? ??"),
            std::string::npos);
}

// The engine's state is the program's and unlocked: a job is refused on another thread, and
// stopped from one.
TEST_F(PrintJobE2E, OtherThreadsAreRefusedAndMayCancel) {
  const std::string path = dir.File("a.txt");
  std::optional<qor::PrintError> refused;
  std::thread([&] {
    try {
      // Constructed on another thread, the job is refused before it creates its file.
      qor::PrintJob job(settings, qor::Destination::textFile(QString::fromStdString(path)));
    } catch (const qor::PrintException& error) {
      refused = error.code();
    }
  }).join();
  EXPECT_EQ(refused, qor::PrintError::WrongThread);
  EXPECT_FALSE(FileExists(path));

  qor::PrintJob job(settings, qor::Destination::textFile(QString::fromStdString(path)));
  // The job belongs to the main thread. Printing from the worker thread is refused, but cancel
  // from it is accepted and ends the job.
  std::thread([&] {
    try {
      job.print("from elsewhere");
    } catch (const qor::PrintException& error) {
      refused = error.code();
    }
    job.cancel();
  }).join();
  EXPECT_EQ(refused, qor::PrintError::WrongThread);
  try {
    // After a cancel from another thread, the owning thread's next print fails with Cancelled
    // rather than writing.
    job.print("line");
    ADD_FAILURE() << "printed after cancel";
  } catch (const qor::PrintException& error) {
    EXPECT_EQ(error.code(), qor::PrintError::Cancelled);
  }
  EXPECT_FALSE(job.isActive());
  // A cancelled text job leaves no file.
  EXPECT_FALSE(FileExists(path));
}

}  // namespace
