// Graphics jobs through the machine's printer object: the files of "Print to PDF" and the names
// jobs carry to CUPS and into the PDF.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "e2e/CupsServer.h"
#include "platform/printer/SystemPrinter.h"
#include "platform/system/CodePage.h"
#include "print/QorPrint.h"
#include "support/ChoosePrinter.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// Each test runs in a fresh current folder, where "Print to PDF" writes.
class PrintToPdfE2E : public ::testing::Test {
 protected:
  PrintToPdfE2E() {
    e2e::UseServer(e2e::ServerDir());
    previousPages = SetSystemCodePages({1252, 850});
    previousPrinter = SetPrinter(std::make_unique<TSystemPrinter>());
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    settings.Mode = 1;
    ChoosePrinter(kPrintToPdf);
  }
  ~PrintToPdfE2E() override {
    std::filesystem::current_path(previousFolder);
    SetPrinter(std::move(previousPrinter));
    SetSystemCodePages(previousPages);
  }
  void PrintJob(const std::string& title) {
    settings.Title = title;
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    engine.Print("body");
    engine.EndDoc();
  }

  TempDir dir;
  std::filesystem::path previousFolder;
  TCodePages previousPages;
  std::unique_ptr<TPrinter> previousPrinter;
  TQorPrintSet settings;
  TQorPrinter engine;
};

TEST_F(PrintToPdfE2E, FilesAreNamedAfterTheTitleAndNeverReplaceAnother) {
  std::ofstream(dir.File("Staff list.pdf")) << "mine";
  PrintJob("Staff list");
  PrintJob("Staff list");
  PrintJob("");
  EXPECT_EQ(ReadFileBytes(dir.File("Staff list.pdf")), "mine");
  EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"Staff list.pdf", "Staff list (2).pdf",
                                                        "Staff list (3).pdf", "QorPrint.pdf"}));
  EXPECT_EQ(ReadFileBytes(dir.File("Staff list (3).pdf")).substr(0, 5), "%PDF-");
}

TEST_F(PrintToPdfE2E, TitlesThatMakeNoPlainFileNameStillGiveAVisibleFile) {
  struct Case {
    std::string title, file;
  } cases[] = {
      {"...", "QorPrint.pdf"},
      {"..profile", "profile.pdf"},
      {"2024/03 report", "2024_03 report.pdf"},
      {"First\r\nSecond", "First Second.pdf"},
      {"Caf\xe9 job", "Caf\xc3\xa9 job.pdf"},  // UTF-8 on disk
  };
  for (const Case& c : cases) {
    const std::set<std::string> before = Entries(dir.Path());
    PrintJob(c.title);
    std::set<std::string> added = Entries(dir.Path());
    for (const std::string& name : before) added.erase(name);
    EXPECT_EQ(added, std::set<std::string>{c.file}) << c.title;
  }
}

// Names longer than the file system takes are cut between whole characters.
TEST_F(PrintToPdfE2E, OverlongTitlesAreCutToTheFileSystemsNameLength) {
  const long nameMax = ::pathconf(dir.Path().c_str(), _PC_NAME_MAX);
  for (const std::string& title : {std::string(400, 'x'), std::string(300, '\xe9')}) {
    for (const std::string& name : Entries(dir.Path())) std::filesystem::remove(dir.File(name));
    PrintJob(title);
    PrintJob(title);  // the numbered name fits as well
    const std::set<std::string> names = Entries(dir.Path());
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names) {
      EXPECT_LE(static_cast<long>(name.size()), nameMax) << name;
      EXPECT_EQ(QString::fromUtf8(name.c_str()).toUtf8().toStdString(), name);  // valid UTF-8
      EXPECT_EQ(name.substr(name.size() - 4), ".pdf");
      EXPECT_EQ(AnsiFromUtf8(name).substr(0, 100), title.substr(0, 100));
    }
  }
}

// While a job is drawn its file has no name in the folder, so a program killed meanwhile leaves
// nothing there, not even a hidden part; the finished job is the one file.
TEST_F(PrintToPdfE2E, AJobBeingDrawnLeavesNothingInTheFolder) {
  settings.Title = "report";
  ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
  for (int i = 0; i < 200; ++i) engine.Print("body line " + std::to_string(i));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  engine.EndDoc();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"report.pdf"});
}

TEST_F(PrintToPdfE2E, FilesAreCreatedWithTheUsersUmask) {
  const mode_t previous = ::umask(022);
  struct Case {
    mode_t mask, mode;
  } cases[] = {{022, 0644}, {002, 0664}, {077, 0600}};
  for (const Case& c : cases) {
    ::umask(c.mask);
    const std::string title = "mask " + std::to_string(c.mask);
    Printer().SetTitle(title);
    PrintJob("");
    struct stat info {};
    ASSERT_EQ(::stat(dir.File(title + ".pdf").c_str(), &info), 0) << title;
    EXPECT_EQ(info.st_mode & 0777, c.mode) << title;
  }
  ::umask(previous);
}

// Titles are ANSI bytes; the PDF's title and the CUPS job's name are the same letters in UTF-8.
TEST_F(PrintToPdfE2E, TitlesReachThePdfAndCupsInUtf8) {
  PrintJob("Caf\xe9 job");
  EXPECT_NE(
      CommandOutput("pdfinfo '" + dir.File("Caf\xc3\xa9 job.pdf") + "'").find("Caf\xc3\xa9 job"),
      std::string::npos);

  ChoosePrinter("qor-ppd");
  PrintJob("Caf\xe9 job");
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "qor-ppd", 0, CUPS_WHICHJOBS_ALL);
  ASSERT_GT(count, 0) << cupsLastErrorString();
  const cups_job_t* newest = &jobs[0];
  for (int i = 1; i < count; ++i)
    if (jobs[i].id > newest->id) newest = &jobs[i];
  EXPECT_STREQ(newest->title, "Caf\xc3\xa9 job");
  cupsFreeJobs(count, jobs);
}

}  // namespace
