// Text is stored as UTF-8 and shown in the ANSI code page of the user's locale: what the page
// cannot show is shown replaced but never written back replaced.
#include <gtest/gtest.h>

#include <cstdlib>

#include "db/PeopleFixture.h"
#include "platform/db/Table.h"
#include "platform/system/CodePage.h"

namespace {

const std::vector<std::string> kNames = {"\xc5\x81ukasz", "Zo\xc3\xab", "\xce\xa9mega"};

TEST(StoredText, EditsOfOtherFieldsLeaveTextsTheAnsiPageLacksByteForByte) {
  for (const TCodePages pages : {TCodePages{1251, 866}, TCodePages{1252, 850}}) {
    const TCodePages previous = SetSystemCodePages(pages);
    TempDir dir;
    const std::string path = dir.File("People.DB");
    fixture::MakePeople(dir.Path(), 0);
    fixture::Exec(path, "INSERT INTO People (Id, Name, Prof) VALUES (1, '" + kNames[0] +
                            "', 1), (2, '" + kNames[1] + "', 2), (3, '" + kNames[2] + "', 3)");
    TTable table;
    table.DatabaseName = dir.Path();
    table.TableName = "People.DB";
    table.Open();
    // Nothing changed: nothing written, not even a name given back as it is shown.
    const std::string before = ReadFileBytes(path);
    for (; !table.Eof(); table.Next()) {
      table.Edit();
      table.Post();
      table.Edit();
      table.FieldByName("Name")->SetAsString(table.FieldByName("Name")->AsString());
      table.Post();
    }
    EXPECT_EQ(ReadFileBytes(path), before) << pages.Ansi;
    // Another field changed: the names stay as stored.
    for (table.First(); !table.Eof(); table.Next()) {
      table.Edit();
      table.FieldByName("Prof")->SetAsInteger(table.FieldByName("Prof")->AsInteger() + 10);
      table.Post();
    }
    EXPECT_EQ(fixture::Strings(path, "SELECT Name FROM People ORDER BY rowid"), kNames)
        << pages.Ansi;
    EXPECT_EQ(fixture::Strings(path, "SELECT Prof FROM People ORDER BY rowid"),
              (std::vector<std::string>{"11", "12", "13"}));
    SetSystemCodePages(previous);
  }
}

// The maker of the demo table stores the names of its text file whatever the locale.
TEST(StoredText, ThePeopleTableIsTheSameUnderEveryLocale) {
  TempDir dir;
  std::vector<std::string> tables;
  for (const char* locale : {"C.UTF-8", "ru_RU.UTF-8", "pl_PL.UTF-8"}) {
    const std::string folder = dir.File(locale);
    const std::string command = std::string("mkdir -p '") + folder + "' && env -u LC_ALL -u " +
                                "LC_CTYPE LANG=" + locale + " '" + MAKE_PEOPLE_DB + "' '" +
                                PEOPLE_TXT + "' '" + folder + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << locale;
    tables.push_back(ReadFileBytes(folder + "/People.DB"));
  }
  EXPECT_EQ(tables[1], tables[0]);
  EXPECT_EQ(tables[2], tables[0]);
  EXPECT_EQ(fixture::Strings(dir.File("ru_RU.UTF-8") + "/People.DB",
                             "SELECT Name FROM People WHERE Id = 2"),
            std::vector<std::string>{"Aldo Lef\xc3\xa8vre"});
}

}  // namespace
