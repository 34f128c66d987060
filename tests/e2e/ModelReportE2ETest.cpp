// An item model's report through the real outputs: text mode's bytes at a raw queue of the
// private CUPS server, graphics mode's PDF as pdftotext reads it.
#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "e2e/CupsServer.h"
#include "e2e/SystemPrinting.h"
#include "platform/printer/SystemPrinter.h"
#include "print/ModelReport.h"
#include "print/ModelReportFixture.h"
#include "print/QorPrint.h"
#include "support/ChoosePrinter.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

class ModelReportE2E : public ::testing::Test {
 protected:
  ModelReportE2E() {
    FillPeople(model);
    settings.Title = "People";
  }

  std::string dir = e2e::ServerDir();
  QStandardItemModel model;
  qor::ModelReport report{model,
                          {{0, {}, 4, -1}, {1, {}, 12, -1}, {2, {}, 6, -1}, {3, {}, 10, -1}}};
  TQorPrintSet settings;
  TQorPrinter engine;
  e2e::SystemPrinting printing{dir};
};

// Two copies, each a job of its own; the lines in the printer's code page (850: "ë" is 0x89).
TEST_F(ModelReportE2E, TextModeSendsEachCopyToTheQueueByteForByte) {
  settings.Mode = qmText;
  settings.WithoutPages = true;
  settings.Copies = 2;
  ChoosePrinter("qor-raw");
  std::vector<int> before = e2e::CapturedJobs(dir, "qor-raw");
  ASSERT_TRUE(report.printDocuments(engine, settings)) << engine.LastError();

  const std::string margin(6, ' ');
  const std::string expected =
      "\x1bP\x12\x1b"
      "3$" +
      margin + "People\r\n" +                               //
      margin + " Id |    Name    | City |   Note   \r\n" +  //
      margin + std::string(35, '-') + "\r\n" +              //
      margin + "   1|Zo\x89 ?ukasz  |????  |          \r\n" + margin +
      "  22|?mega ??    |      |a very lon\r\n" + margin +
      " 333|Ann         | Oslo |line  brea\r\n" +  //
      margin + "\x1b@\r\n";
  for (int copy = 1; copy <= 2; ++copy) {
    SCOPED_TRACE(copy);
    EXPECT_EQ(e2e::WaitForNewJob(dir, "qor-raw", before), expected);
    for (int job : e2e::CapturedJobs(dir, "qor-raw"))  // the job just read
      if (std::find(before.begin(), before.end(), job) == before.end()) {
        before.push_back(job);
        break;
      }
  }
}

// Graphics mode to "Print to PDF": the PDF holds the lines as they were printed.
TEST_F(ModelReportE2E, GraphicsModeDrawsTheRowsIntoThePdf) {
  TempDir folder;
  const std::filesystem::path previousFolder = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  settings.Mode = qmGraphics;
  ChoosePrinter(kPrintToPdf);
  const bool printed = report.printDocuments(engine, settings);
  std::filesystem::current_path(previousFolder);
  ASSERT_TRUE(printed) << engine.LastError();

  // pdftotext's layout keeps the words and their order, not the count of spaces between them.
  std::string text = CommandOutput("pdftotext -layout '" + folder.File("People.pdf") + "' -");
  text = std::regex_replace(text, std::regex(" +"), " ");
  text = std::regex_replace(text, std::regex(" *\n *"), "\n");
  EXPECT_EQ(text,
            "People\n"
            "Id | Name | City | Note\n" +
                std::string(35, '-') +
                "\n"
                "1|Zo\u00eb ?ukasz |???? |\n"
                "22|?mega ?? | |a very lon\n"
                "333|Ann | Oslo |line brea\n\f");
}

}  // namespace
