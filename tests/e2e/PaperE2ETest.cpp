// Graphics jobs on the private CUPS server come out on the paper and in the place chosen: the
// page size of the PDF that reaches the printer, and where its lines stand on the sheet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "e2e/CupsServer.h"
#include "platform/printer/SystemPrinter.h"
#include "print/QorPrint.h"
#include "support/ChoosePrinter.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

std::string Run(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// "612 x 1008" from pdfinfo's page size.
std::string PageSize(const std::string& pdf) {
  std::smatch match;
  const std::string info = Run("pdfinfo '" + pdf + "'");
  return std::regex_search(info, match, std::regex("Page size:\\s+([0-9.]+ x [0-9.]+) pts"))
             ? std::string(match[1])
             : info;
}

struct Word {
  std::string text;
  double xMin, yMin, yMax;
};
// Every word of the first page with its box, in points from the top left corner of the sheet.
std::vector<Word> Words(const std::string& pdf) {
  const std::string boxes = Run("pdftotext -f 1 -l 1 -bbox '" + pdf + "' -");
  static const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)<");
  std::vector<Word> words;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
       it != std::sregex_iterator(); ++it)
    words.push_back({(*it)[4], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
  return words;
}

// Keeps a captured job as a file that poppler can read; answers its path.
std::string Saved(const std::string& bytes, const std::string& path) {
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

class PaperE2E : public ::testing::Test {
 protected:
  PaperE2E() {
    e2e::UseServer(dir);
    previousPrinter = SetPrinter(std::make_unique<TSystemPrinter>());
    char cwd[4096];
    previousDir = getcwd(cwd, sizeof cwd) ? cwd : "/";
    EXPECT_EQ(chdir(work.Path().c_str()), 0);  // where Print to PDF writes
    settings.Mode = 1;
    settings.Numbering = false;
  }
  ~PaperE2E() override {
    EXPECT_EQ(chdir(previousDir.c_str()), 0);
    SetPrinter(std::move(previousPrinter));
  }
  // Prints lines "L1" to "L<count>" as one job.
  void PrintLines(int count) {
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    for (int i = 1; i <= count && engine.MorePages(); ++i) engine.Print("L" + std::to_string(i));
    engine.EndDoc();
  }
  std::string PdfInWork() const {
    for (const auto& entry : std::filesystem::directory_iterator(work.Path()))
      if (entry.path().extension() == ".pdf") return entry.path().string();
    return {};
  }

  std::string dir = e2e::ServerDir();
  TempDir work;
  std::string previousDir;
  std::unique_ptr<TPrinter> previousPrinter;
  TQorPrintSet settings;
  TQorPrinter engine;
};

// Legal from an IPP Everywhere printer's own list arrives as Legal, every line on the sheet:
// the printer gets the paper with the job, and the PDF is laid out at that size.
TEST_F(PaperE2E, ChosenPaperIsThePrintedPaper) {
  ChoosePrinter("qor-ipp");
  settings.PageWidth = 216;
  settings.PageHeight = 356;
  const std::size_t before = e2e::IppDocuments(dir).size();
  PrintLines(50);
  std::vector<std::string> documents;
  for (int i = 0; i < 300 && documents.size() <= before; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    documents = e2e::IppDocuments(dir);
  }
  ASSERT_GT(documents.size(), before);
  EXPECT_EQ(PageSize(documents.back()), "612 x 1008");
  const std::vector<Word> words = Words(documents.back());
  ASSERT_EQ(words.size(), 50u);
  EXPECT_EQ(words.back().text, "L50");
  EXPECT_LT(words.back().yMax, 1008 - 20 * 72 / 25.4);  // above the bottom margin
}

// "Print to PDF" makes any paper its list offers: A3 keeps the lines that A4 would lose.
TEST_F(PaperE2E, PrintToPdfMakesTheChosenPaper) {
  ChoosePrinter("Print to PDF");
  settings.PageWidth = 297;
  settings.PageHeight = 420;
  PrintLines(85);
  const std::string pdf = PdfInWork();
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(PageSize(pdf), "842 x 1191");
  const std::vector<Word> words = Words(pdf);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.back().text, "L" + std::to_string(words.size()));
  EXPECT_GT(words.back().yMax, 842);  // past the end of an A4 sheet
}

TEST_F(PaperE2E, ASizeNoPaperMatchesIsRefusedAtBeginDoc) {
  ChoosePrinter("qor-ppd");
  settings.PageWidth = 100;
  settings.PageHeight = 150;
  const std::vector<int> before = e2e::CapturedJobs(dir, "qor-ppd");
  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_EQ(engine.LastError(), "Printer \"qor-ppd\" has no paper of 100 x 150 mm");
  EXPECT_FALSE(engine.Printing());
  // Landscape A5 is A5 turned: it matches.
  settings.PageWidth = 210;
  settings.PageHeight = 148;
  settings.Portrait = false;
  PrintLines(3);
  const std::string pdf = e2e::WaitForNewJob(dir, "qor-ppd", before);
  EXPECT_EQ(PageSize(Saved(pdf, work.File("a5.pdf"))), "595 x 420");
}

// A landscape job on a printer whose unprintable edges differ (1/4 inch at the sides, 1/2 inch
// at top and bottom) puts its first line 20 mm from the sheet's left and top edges, in the first
// job and in the next.
TEST_F(PaperE2E, LandscapeMarginsHoldOnEveryJob) {
  ChoosePrinter("qor-ppd");
  settings.PageWidth = 279;
  settings.PageHeight = 216;
  settings.Portrait = false;
  settings.Title = "Top";
  for (int job = 1; job <= 2; ++job) {
    const std::vector<int> before = e2e::CapturedJobs(dir, "qor-ppd");
    PrintLines(3);
    const std::string path = Saved(e2e::WaitForNewJob(dir, "qor-ppd", before),
                                   work.File("job" + std::to_string(job) + ".pdf"));
    EXPECT_EQ(PageSize(path), "792 x 612") << job;
    const std::vector<Word> words = Words(path);
    ASSERT_EQ(words.size(), 4u) << job;
    EXPECT_NEAR(words[0].xMin, 56.69, 1.5) << job;  // 20 mm
    EXPECT_NEAR(words[0].yMin, 56.69, 6.0) << job;  // 20 mm, less the font's inner leading
  }
}

// A printer of 600 x 300 dpi gets one resolution for fonts and layout alike: its page fills
// down to the bottom margin, not half of it.
TEST_F(PaperE2E, NonSquareResolutionFillsThePage) {
  ChoosePrinter("qor-wide");
  EXPECT_EQ(Printer().GetDeviceCaps(LOGPIXELSX), Printer().GetDeviceCaps(LOGPIXELSY));
  settings.PageWidth = 216;
  settings.PageHeight = 279;
  const std::vector<int> before = e2e::CapturedJobs(dir, "qor-wide");
  PrintLines(200);
  const std::vector<Word> words =
      Words(Saved(e2e::WaitForNewJob(dir, "qor-wide", before), work.File("wide.pdf")));
  ASSERT_FALSE(words.empty());
  EXPECT_GT(words.back().yMax, 792 - 20 * 72 / 25.4 - 30);  // close to the bottom margin
  EXPECT_LT(words.back().yMax, 792 - 20 * 72 / 25.4 + 1);
}

}  // namespace
