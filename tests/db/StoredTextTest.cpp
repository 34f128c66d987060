// Text is stored as UTF-8 and shown in the ANSI code page of the user's locale: what the page
// cannot show is shown replaced but never written back replaced.
#include <gtest/gtest.h>

#include <cstdlib>

#include "db/PeopleFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/CodePage.h"

using namespace qor;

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

// Under every locale, texts and column names that its ANSI page cannot hold (or cannot tell
// apart: "Zo\xc3\xab" and "Zoe" are both "Zoe" in the Cyrillic page) keep working as stored:
// details follow the master's stored value, lookups find the stored key, and each column is
// read and written under its own name.
TEST(StoredText, ValuesAndColumnNamesBeyondTheAnsiPageWorkAsStored) {
  const std::string zoe2 = "Zo\xc3\xab", lodz = "\xc5\x81\xc3\xb3\x64\xc5\xba",
                    kyiv = "\xd0\x9a\xd0\xb8\xd1\x97\xd0\xb2";
  const std::string name = "\xd0\x98\xd0\xbc\xd1\x8f",
                    town = "\xd0\x93\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb4";
  for (const char* locale : {"C.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8", "pl_PL.UTF-8"}) {
    const TCodePages previous = SetSystemCodePages(CodePagesForLocale(locale));
    TempDir dir;
    fixture::Exec(dir.File("City.DB"),
                  "CREATE TABLE City (City TEXT, Code INTEGER);"
                  "INSERT INTO City VALUES ('" +
                      zoe2 + "', 1), ('Zoe', 2), ('" + lodz + "', 3), ('" + kyiv + "', 4);");
    fixture::Exec(dir.File("Visit.DB"),
                  "CREATE TABLE Visit (City TEXT, N INTEGER);"
                  "INSERT INTO Visit VALUES ('" +
                      zoe2 + "', 1), ('" + zoe2 + "', 2), ('Zoe', 3), ('" + lodz + "', 4), ('" +
                      kyiv + "', 5), ('" + kyiv + "', 6);");
    fixture::Exec(dir.File("Folk.DB"), "CREATE TABLE Folk (\"" + name + "\" TEXT, \"" + town +
                                           "\" TEXT, \"" + zoe2 +
                                           "\" INTEGER, Zoe INTEGER);"
                                           "INSERT INTO Folk VALUES ('Anna', '" +
                                           kyiv + "', 1, 2);");
    auto open = [&](TDBDataSet& dataSet) {
      dataSet.DatabaseName = dir.Path();
      dataSet.Open();
    };
    TTable city;
    city.TableName = "City.DB";
    TDataSource source;
    source.SetDataSet(&city);
    TTable visits;
    visits.TableName = "Visit.DB";
    visits.MasterFields = "City";
    visits.SetMasterSource(&source);
    TQuery query;
    query.SQL = "SELECT N FROM Visit WHERE City = :City ORDER BY N";
    query.SetDataSource(&source);
    open(city);
    open(visits);
    open(query);
    auto numbers = [](TDataSet& dataSet) {
      std::vector<int64_t> n;
      for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        n.push_back(dataSet.FieldByName("N")->AsInteger());
      return n;
    };
    const std::vector<std::vector<int64_t>> expected = {{1, 2}, {3}, {4}, {5, 6}};
    for (const auto& n : expected) {
      const int64_t code = city.FieldByName("Code")->AsInteger();
      EXPECT_EQ(numbers(visits), n) << locale << ": table, city " << code;
      EXPECT_EQ(numbers(query), n) << locale << ": query, city " << code;
      city.Next();
    }

    // A lookup field shows the code of each visit's city.
    TTable lookups;
    lookups.TableName = "Visit.DB";
    TStringField cityField(nullptr, 20);
    cityField.FieldName = "City";
    cityField.SetDataSet(&lookups);
    TIntegerField n(nullptr);
    n.FieldName = "N";
    n.SetDataSet(&lookups);
    TStringField code(nullptr, 20);
    code.FieldName = "Code";
    code.FieldKind = TFieldKind::fkLookup;
    code.LookupDataSet = &city;
    code.KeyFields = code.LookupKeyFields = "City";
    code.LookupResultField = "Code";
    code.SetDataSet(&lookups);
    open(lookups);
    std::vector<std::string> codes;
    for (; !lookups.Eof(); lookups.Next()) codes.push_back(code.AsString());
    EXPECT_EQ(codes, (std::vector<std::string>{"1", "1", "2", "3", "4", "4"})) << locale;

    // Each column under its own name: read, found and written.
    TTable folk;
    folk.TableName = "Folk.DB";
    open(folk);
    ASSERT_EQ(folk.FieldCount(), 4) << locale;
    EXPECT_EQ(folk.Fields(0)->FieldName, AnsiFromUtf8(name)) << locale;
    EXPECT_EQ(folk.Fields(0)->AsString(), "Anna") << locale;
    EXPECT_EQ(folk.Fields(1)->AsString(), AnsiFromUtf8(kyiv)) << locale;
    EXPECT_EQ(folk.Fields(2)->AsInteger(), 1) << locale;
    EXPECT_EQ(folk.Fields(3)->AsInteger(), 2) << locale;
    EXPECT_EQ(folk.FieldByName("Zoe"), folk.Fields(3)) << locale;
    folk.Edit();
    folk.Fields(1)->SetAsString("Odesa");
    folk.Fields(2)->SetAsInteger(7);
    folk.Post();
    EXPECT_EQ(fixture::Strings(dir.File("Folk.DB"), "SELECT \"" + name + "\" || '/' || \"" + town +
                                                        "\" || '/' || \"" + zoe2 +
                                                        "\" || '/' || Zoe FROM Folk"),
              std::vector<std::string>{"Anna/Odesa/7/2"})
        << locale;
    SetSystemCodePages(previous);
  }
}

// A table made outside the layer holds bytes, real numbers and text in columns of any type: an
// edit of one field posts and leaves every other value as it was stored, type and bytes.
TEST(StoredText, EveryValueKeepsItsStoredTypeThroughEditsAndDeletes) {
  TempDir dir;
  const std::string path = dir.File("Things.DB");
  const std::string row =
      "typeof(Picture) || ':' || hex(Picture) || ':' || typeof(Weight) || ':' || "
      "Weight || ':' || typeof(Note) || ':' || hex(Note)";
  fixture::Exec(path,
                "CREATE TABLE Things (Name TEXT, Picture BLOB, Weight REAL, Note);"
                "INSERT INTO Things VALUES ('a', x'00FFC3A9', 1.5, x'C3'), ('b', x'', 2.0, 'x');");
  TTable table;
  table.DatabaseName = dir.Path();
  table.TableName = "Things.DB";
  table.Open();
  EXPECT_EQ(table.FieldByName("Weight")->AsString(), "1.5");
  table.Edit();
  table.FieldByName("Weight")->SetAsString("2.5");  // the column stores it as a number
  table.Post();
  table.Edit();  // what is shown is what is stored
  table.FieldByName("Name")->SetAsString("renamed");
  table.Post();
  table.Next();
  EXPECT_EQ(table.FieldByName("Weight")->AsString(), "2.0");
  table.Delete();
  EXPECT_EQ(fixture::Strings(path, "SELECT Name || ':' || " + row + " FROM Things"),
            std::vector<std::string>{"renamed:blob:00FFC3A9:real:2.5:blob:C3"});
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
