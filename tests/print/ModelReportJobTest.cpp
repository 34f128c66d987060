// A model report printed into a print job: the bytes of the text file the job writes.
#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "print/ModelReportFixture.h"
#include "print/ModelReportJob.h"
#include "support/TempDir.h"

namespace qor {
namespace {

// In UTF-8 every character is kept and the columns stand as an editor shows them ("東京" takes
// four); in a code page what it lacks becomes "?" (a column each) and the columns still stand.
TEST(ModelReportJobTest, TheFileHoldsTheReportInItsEncodingWithItsColumnsStanding) {
  QStandardItemModel model;
  FillPeople(model);
  const ModelReport report(model);
  TQorPrintSet settings;
  settings.WithoutPages = true;
  const struct {
    std::string codePage;
    const char* bytes;
    const char16_t* lost;
  } cases[] = {
      {"",
       "People\r\n"
       "Id |   Name   |City|            Note            \r\n"
       "------------------------------------------------\r\n"
       "  1|Zo\u00eb \u0141ukasz|\u041a\u0438\u0457\u0432|                            \r\n"
       " 22|\u03a9mega \u6771\u4eac|    |a very long note that is cut\r\n"
       "333|Ann       |Oslo|line  break                 \r\n",
       u""},
      {"CP1252",
       "People\r\n"
       "Id |   Name   |City|            Note            \r\n"
       "------------------------------------------------\r\n"
       "  1|Zo\xeb ?ukasz|????|                            \r\n"
       " 22|?mega ??  |    |a very long note that is cut\r\n"
       "333|Ann       |Oslo|line  break                 \r\n",
       u"\u0141\u041a\u0438\u0457\u0432\u03a9\u6771\u4eac"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    const std::string path = dir.File("people" + c.codePage + ".txt");
    PrintJob job(settings, Destination::textFile(QString::fromStdString(path), c.codePage),
                 u"People"_qs);
    printReport(job, report);
    job.finish();
    EXPECT_EQ(ReadFileBytes(path), c.bytes);
    EXPECT_EQ(job.lostCharacters(), QString::fromUtf16(c.lost));
  }
}

}  // namespace
}  // namespace qor
