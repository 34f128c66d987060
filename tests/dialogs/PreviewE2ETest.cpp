// The preview's pages are the printed pages, in each mode: text mode against the bytes a raw CUPS
// queue receives, file mode against the written file, graphics mode against the PDF that "Print
// to PDF" writes. The same document each time: a title, page numbers and the page list "2,4-5".
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <regex>

#include "dialogs/PreviewCapture.h"
#include "e2e/CupsServer.h"
#include "platform/printer/CupsSpooler.h"
#include "platform/printer/SystemPrinter.h"
#include "platform/system/CodePage.h"
#include "print/QorPrint.h"
#include "support/ChoosePrinter.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

struct Case {
  const char* name;
  uint8_t mode;
};

// Test listings name the mode, not the bytes of the case.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The pieces of a stream that end at its form feeds, and what follows the last one.
std::vector<std::string> SplitAfterFormFeeds(const std::string& bytes) {
  std::vector<std::string> pieces(1);
  for (char c : bytes) {
    pieces.back() += c;
    if (c == '\f') pieces.emplace_back();
  }
  return pieces;
}

std::string Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(30000);
  return process.readAllStandardOutput().toStdString();
}

// Page number (from 1) of a PDF: its size as pdfinfo tells it, and its text.
std::pair<std::string, std::string> PdfPage(const QString& file, int page) {
  const QString n = QString::number(page);
  const std::string info = Output("pdfinfo", {"-f", n, "-l", n, file});
  std::smatch size;
  std::regex_search(info, size, std::regex("size: *([0-9. x]+pts)"));
  return {size.size() > 1 ? size[1].str() : info,
          Output("pdftotext", {"-f", n, "-l", n, "-layout", file, "-"})};
}

class PreviewE2E : public ::testing::TestWithParam<Case> {
 protected:
  PreviewE2E() : previousPages(SetSystemCodePages({1252, 850})) {
    cupsSetServer(nullptr);  // CUPS_SERVER of the test's environment
    previousPrinter = SetPrinter(std::make_unique<TSystemPrinter>());
    previousSpooler = SetSpooler(std::make_unique<TCupsSpooler>());
    char cwd[4096];
    previousDir = getcwd(cwd, sizeof cwd) ? cwd : "/";
    EXPECT_EQ(chdir(dir.Path().c_str()), 0);  // where Print to PDF writes
    settings.Mode = GetParam().mode;
    settings.Title = "Preview check";
    settings.PrintRange = 1;
    settings.Pages = "2,4-5";
    settings.FileName = settings.Mode == qmFile ? dir.File("report.txt") : "";
  }
  ~PreviewE2E() override {
    EXPECT_EQ(chdir(previousDir.c_str()), 0);
    SetSpooler(std::move(previousSpooler));
    SetPrinter(std::move(previousPrinter));
    SetSystemCodePages(previousPages);
  }
  void PrintDocument() {
    TQorPrinter& printer = QorPrinter();
    ASSERT_TRUE(printer.BeginDoc(&settings)) << printer.LastError();
    for (int i = 1; i <= 400 && printer.MorePages(); ++i)
      printer.Print("Line " + std::to_string(i) + " Ren\xe9");
    printer.EndDoc();
  }
  QStringList Files() const {
    return QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files | QDir::Hidden);
  }

  TempDir dir;
  TCodePages previousPages;
  std::unique_ptr<TPrinter> previousPrinter;
  std::unique_ptr<TSpooler> previousSpooler;
  std::string previousDir;
  TQorPrintSet settings;
  std::string server = e2e::ServerDir();
};

TEST_P(PreviewE2E, PreviewedPagesAreThePrintedPages) {
  ChoosePrinter(settings.Mode == qmText ? "qor-raw" : "Print to PDF");
  const std::vector<int> jobsBefore = e2e::CapturedJobs(server, "qor-raw");
  TPreviewCapture capture({});
  PrintDocument();
  capture.Restore();
  const TPreviewPages& preview = capture.Pages();
  ASSERT_EQ(preview.Count(), 3);                                       // pages 2, 4 and 5
  EXPECT_TRUE(Files().isEmpty()) << Files().join(", ").toStdString();  // no file, no PDF

  PrintDocument();
  if (settings.Mode == qmGraphics) {
    const QString pdf = QString::fromStdString(dir.File("Preview check.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(std::regex_search(Output("pdfinfo", {pdf}), std::regex("Pages: +3\\n")));
    for (int page = 0; page < preview.Count(); ++page) {
      const auto printed = PdfPage(pdf, page + 1);
      EXPECT_EQ(PdfPage(preview.PdfFile(page), preview.PdfIndex(page) + 1), printed) << page;
      EXPECT_NE(printed.second.find("Ren\xc3\xa9"), std::string::npos);
    }
    return;
  }
  const std::string printed = settings.Mode == qmText
                                  ? e2e::WaitForNewJob(server, "qor-raw", jobsBefore)
                                  : ReadFileBytes(settings.FileName);
  const std::vector<std::string> pieces = SplitAfterFormFeeds(printed);
  ASSERT_EQ(pieces.size(), 4u) << printed;  // the pages, and nothing after the last form feed
  EXPECT_EQ(pieces.back(), "");
  for (int page = 0; page < preview.Count(); ++page)
    EXPECT_EQ(preview.PageBytes(page), pieces[page]) << page;
  // Shown as printed: page 4's number in the top margin (on its second line in text mode, on its
  // first in file mode, whose margin is two lines high), printer commands left out.
  const QStringList lines = preview.PageLines(1);
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[settings.Mode == qmText ? 1 : 0].trimmed(), "- 4 -");
  EXPECT_TRUE(lines.join('\n').contains(QString::fromUtf8("Ren\xc3\xa9")))
      << lines.join('\n').toStdString();
  // The preview sent nothing to the queue: the one job there is the real print's.
  EXPECT_EQ(e2e::CapturedJobs(server, "qor-raw").size(),
            jobsBefore.size() + (settings.Mode == qmText ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Modes, PreviewE2E,
                         ::testing::Values(Case{"Text", qmText}, Case{"File", qmFile},
                                           Case{"Graphics", qmGraphics}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
