// Tables: browsing, editing and durability of table files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "db/PeopleFixture.h"
#include "platform/db/Table.h"
#include "platform/system/CodePage.h"

using namespace qor;

namespace {

class TableTest : public ::testing::Test {
 protected:
  void OpenPeople(long rows) {
    fixture::MakePeople(dir.Path(), rows);
    table.DatabaseName = dir.Path();
    table.TableName = "People.DB";
    table.Open();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (table.First(); !table.Eof(); table.Next())
      names.push_back(table.FieldByName("Name")->AsString());
    return names;
  }

  TempDir dir;
  TTable table;
};

TEST_F(TableTest, FieldsFollowTheTableDefinition) {
  OpenPeople(3);
  ASSERT_EQ(table.FieldCount(), 6);
  struct Expected {
    const char* name;
    TFieldType type;
    TAlignment alignment;
    const char* text;
  } expected[] = {
      {"Id", TFieldType::ftInteger, TAlignment::taRightJustify, "1"},
      {"Name", TFieldType::ftString, TAlignment::taLeftJustify, "Person 1"},
      {"Prof", TFieldType::ftSmallint, TAlignment::taRightJustify, "1"},
      {"Continent", TFieldType::ftSmallint, TAlignment::taRightJustify, "1"},
      {"Country", TFieldType::ftSmallint, TAlignment::taRightJustify, "1"},
      {"Pasport", TFieldType::ftString, TAlignment::taLeftJustify, "P-1"},
  };
  for (int i = 0; i < 6; ++i) {
    TField* field = table.Fields(i);
    EXPECT_EQ(field->FieldName, expected[i].name);
    EXPECT_EQ(field->DisplayLabel(), expected[i].name);
    EXPECT_EQ(field->DataType, expected[i].type) << expected[i].name;
    EXPECT_EQ(field->Alignment, expected[i].alignment) << expected[i].name;
    EXPECT_EQ(field->DisplayText(), expected[i].text) << expected[i].name;
  }
  EXPECT_EQ(table.FieldByName("name")->Size, 40);
  table.Close();
  EXPECT_EQ(table.FieldCount(), 0);  // default fields go with the open dataset
}

TEST_F(TableTest, NavigationAndItsEnds) {
  OpenPeople(3);
  EXPECT_TRUE(table.Bof());
  EXPECT_FALSE(table.Eof());
  table.Next();
  table.Next();
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 3);
  table.Next();
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 3);  // stays on the last record
  table.Prior();
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 2);
  table.Last();
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 3);
  table.First();
  table.Prior();
  EXPECT_TRUE(table.Bof());
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 1);
}

TEST_F(TableTest, AMillionRowsAreWalkedWithoutLoadingThemAll) {
  OpenPeople(1000000);
  EXPECT_LE(table.RowsRead(), 256u);  // opening reads one batch
  long walked = 0;
  std::size_t characters = 0;
  for (table.First(); !table.Eof(); table.Next(), ++walked)
    for (int i = 0; i < table.FieldCount(); ++i)
      characters += table.Fields(i)->DisplayText().size();
  EXPECT_EQ(walked, 1000000);
  EXPECT_GT(characters, 0u);
  // Every row was read once (twice for the first batch), none ahead of the cursor.
  EXPECT_LE(table.RowsRead(), 1000000u + 512u);
  table.Last();
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 1000000);
}

// Rows of huge texts are read a few at a time, not a batch of whole rows at once: opening a
// table of 20 rows of 300 KB reads a handful, and the walk still meets every row once.
TEST_F(TableTest, RowsOfHugeTextsAreReadAFewAtATime) {
  fixture::MakePeople(dir.Path(), 20);
  fixture::Exec(dir.File("People.DB"), "UPDATE People SET Name = hex(zeroblob(150000)) || Id");
  table.DatabaseName = dir.Path();
  table.TableName = "People.DB";
  table.Open();
  EXPECT_LE(table.RowsRead(), 4u);
  long walked = 0;
  for (; !table.Eof(); table.Next(), ++walked)
    EXPECT_EQ(table.FieldByName("Name")->AsString(),
              std::string(300000, '0') + std::to_string(walked + 1));
  EXPECT_EQ(walked, 20);
  EXPECT_LE(table.RowsRead(), 20u + 4u);
}

TEST_F(TableTest, PostedChangesAreInTheFile) {
  OpenPeople(3);
  table.Next();
  table.Edit();
  table.FieldByName("Name")->SetAsString("Ren\xe9");  // ANSI "é"
  table.Post();
  table.Insert();
  table.FieldByName("Id")->SetAsInteger(4);
  table.FieldByName("Name")->SetAsString("Added");
  table.Post();
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 4);  // the posted record is current
  table.First();
  table.Delete();                                      // Person 1
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 2);  // the following record
  table.Edit();
  table.FieldByName("Name")->SetAsString("Not kept");
  table.Cancel();

  TTable other;
  other.DatabaseName = dir.Path();
  other.TableName = "People";
  other.Open();
  std::vector<std::string> names;
  for (; !other.Eof(); other.Next()) names.push_back(other.FieldByName("Name")->AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"Ren\xe9", "Person 3", "Added"}));
  EXPECT_EQ(fixture::CountRows(dir.File("People.DB"), "People"), 3);
}

// Rolled back, the posts are gone from the dataset too: it shows the table as it was and edits
// what is stored.
TEST_F(TableTest, RollbackShowsTheTableAsItWasBefore) {
  OpenPeople(3);
  table.StartTransaction();
  table.Last();
  table.Edit();
  table.FieldByName("Name")->SetAsString("Changed");
  table.Post();
  table.Insert();
  table.FieldByName("Id")->SetAsInteger(4);
  table.FieldByName("Name")->SetAsString("Added");
  table.Post();
  table.Rollback();
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 3);
  EXPECT_EQ(table.FieldByName("Name")->AsString(), "Person 3");
  table.Edit();
  table.FieldByName("Name")->SetAsString("Edited afterwards");
  table.Post();
  EXPECT_EQ(fixture::Strings(dir.File("People.DB"), "SELECT Name FROM People ORDER BY rowid"),
            (std::vector<std::string>{"Person 1", "Person 2", "Edited afterwards"}));
}

// Tables made by other programs, whose key is a field: a post that changes the key moves the
// record, and the cursor stays on it.
TEST_F(TableTest, ARecordWhoseKeyIsEditedStaysCurrent) {
  for (const char* options : {"", " WITHOUT ROWID"}) {
    TempDir folder;
    fixture::Exec(folder.File("People.DB"),
                  std::string("CREATE TABLE People (Id INTEGER PRIMARY KEY, Name VARCHAR(40))") +
                      options +
                      ";INSERT INTO People VALUES (1, 'Person 1'), (2, 'Person 2'), (3, 'Person "
                      "3'), (4, 'Person 4')");
    TTable people;
    people.DatabaseName = folder.Path();
    people.TableName = "People.DB";
    people.Open();
    people.Next();
    people.Edit();
    people.FieldByName("Id")->SetAsInteger(20);
    people.Post();
    EXPECT_EQ(people.FieldByName("Id")->AsInteger(), 20) << options;
    EXPECT_EQ(people.FieldByName("Name")->AsString(), "Person 2") << options;
    EXPECT_EQ(people.RecNo(), 3) << options;
    people.Prior();
    EXPECT_EQ(people.FieldByName("Id")->AsInteger(), 4) << options;
    people.Delete();
    EXPECT_EQ(people.FieldByName("Id")->AsInteger(), 20) << options;
    people.Insert();
    people.FieldByName("Id")->SetAsInteger(10);
    people.FieldByName("Name")->SetAsString("Added");
    people.Post();
    EXPECT_EQ(people.FieldByName("Name")->AsString(), "Added") << options;
    EXPECT_EQ(people.RecordCount(), 4) << options;
    EXPECT_EQ(fixture::Strings(folder.File("People.DB"),
                               "SELECT Id || ':' || Name FROM People ORDER BY Id"),
              (std::vector<std::string>{"1:Person 1", "3:Person 3", "10:Added", "20:Person 2"}))
        << options;
  }
}

TEST_F(TableTest, BadValuesAreRefusedBeforeTheyReachTheFile) {
  OpenPeople(1);
  table.Edit();
  EXPECT_THROW(table.FieldByName("Prof")->SetAsInteger(70000), EDatabaseError);
  EXPECT_THROW(table.FieldByName("Id")->SetAsString("12x"), EDatabaseError);
  EXPECT_THROW(table.FieldByName("Name")->SetAsString(std::string(41, 'a')), EDatabaseError);
  table.Cancel();
  EXPECT_EQ(table.FieldByName("Prof")->AsInteger(), 1);
}

TEST_F(TableTest, BookmarksAndRecordsGoneBehindTheCursorsBack) {
  OpenPeople(5);
  table.Next();
  table.Next();  // Id 3
  TBookmark third = table.GetBookmark();
  table.Last();
  table.GotoBookmark(third);
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 3);

  fixture::Exec(dir.File("People.DB"), "DELETE FROM People WHERE Id = 3");
  EXPECT_THROW(table.GotoBookmark(third), EDatabaseError);  // exactly that record: gone
  table.InternalGotoBookmark(third);
  table.Resync(rmCenter);
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 4);  // the following one

  fixture::Exec(dir.File("People.DB"), "DELETE FROM People WHERE Id >= 4");
  table.InternalGotoBookmark(third);
  table.Resync(0);
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 2);  // else the preceding one

  fixture::Exec(dir.File("People.DB"), "DELETE FROM People");
  table.Resync(0);
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_EQ(table.GetBookmark(), nullptr);
  table.FreeBookmark(third);
  table.FreeBookmark(nullptr);
}

// A bookmark whose record another program deleted leaves the dataset on the record it shows:
// the grid's row, the navigator and the next edit all mean that one.
TEST_F(TableTest, AFailedGotoBookmarkStaysOnTheShownRecord) {
  OpenPeople(5);
  table.Next();  // Id 2
  TBookmark second = table.GetBookmark();
  table.Last();  // Id 5, at the end as after a report's walk
  table.Next();
  ASSERT_TRUE(table.Eof());
  fixture::Exec(dir.File("People.DB"), "DELETE FROM People WHERE Id = 2");

  EXPECT_THROW(table.GotoBookmark(second), EDatabaseError);
  table.FreeBookmark(second);
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 5);
  EXPECT_EQ(table.RecNo(), 3);
  table.Edit();  // the record shown, not the deleted one
  table.FieldByName("Prof")->SetAsInteger(1);
  table.Post();
  EXPECT_EQ(fixture::Strings(dir.File("People.DB"), "SELECT Prof FROM People ORDER BY Id"),
            (std::vector<std::string>{"1", "3", "4", "1"}));
  table.Prior();
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 4);
}

TEST_F(TableTest, ControlsHearNothingWhileDisabled) {
  OpenPeople(10000);
  int notices = 0;
  for (auto signal : {&TDataSet::DataSetChanged, &TDataSet::Scrolled, &TDataSet::RecordChanged,
                      &TDataSet::StateChanged})
    QObject::connect(&table, signal, [&] { ++notices; });
  table.DisableControls();
  table.DisableControls();
  for (table.First(); !table.Eof(); table.Next()) {
  }
  table.EnableControls();
  EXPECT_EQ(notices, 0);
  table.EnableControls();
  EXPECT_EQ(notices, 1);   // one "everything changed" at the last EnableControls
  table.EnableControls();  // unmatched: nothing
  table.Next();
  EXPECT_EQ(notices, 1);  // at the end already
  table.Prior();
  EXPECT_EQ(notices, 2);
}

// GotoBookmark asks the controls to centre its record, unless they were held back meanwhile and
// get back the very record they showed in a table that stayed open: they then keep their rows.
TEST_F(TableTest, ControlsGivenBackTheirRecordAreNotAskedToCentreIt) {
  OpenPeople(50);
  struct Case {
    const char* name;
    int bookmarkedId;  // the record the controls show is Id 20
    bool reopen;
    bool centre;
  };
  for (const Case& c : {Case{"back on the shown record", 20, false, false},
                        Case{"on another record", 30, false, true},
                        Case{"on the shown record of a reopened table", 20, true, true}}) {
    SCOPED_TRACE(c.name);
    table.SetRecNo(c.bookmarkedId - 1);
    TBookmark bookmark = table.GetBookmark();
    table.SetRecNo(19);  // Id 20
    table.DisableControls();
    for (table.First(); !table.Eof(); table.Next()) {
    }
    if (c.reopen) {
      table.Close();
      table.Open();
    }
    table.GotoBookmark(bookmark);
    table.FreeBookmark(bookmark);
    table.EnableControls();
    EXPECT_EQ(table.FieldByName("Id")->AsInteger(), c.bookmarkedId);
    EXPECT_EQ(table.TakeCenterRequest(), c.centre);
  }
  // Not held back: a bookmark is centred even on the current record.
  TBookmark here = table.GetBookmark();
  table.GotoBookmark(here);
  table.FreeBookmark(here);
  EXPECT_TRUE(table.TakeCenterRequest());
}

TEST_F(TableTest, PersistentFieldsBindByName) {
  fixture::MakePeople(dir.Path(), 2);
  TComponent form;
  TStringField name(&form, 40);
  name.FieldName = "NAME";
  name.SetDataSet(&table);
  TIntegerField id(&form);
  id.FieldName = "Id";
  id.SetDataSet(&table);
  table.DatabaseName = dir.Path();
  table.TableName = "People.DB";
  table.Open();
  ASSERT_EQ(table.FieldCount(), 2);
  EXPECT_EQ(table.Fields(0), &name);
  EXPECT_EQ(name.AsString(), "Person 1");
  EXPECT_EQ(id.AsInteger(), 1);
  table.Close();

  TStringField missing(&form, 10);
  missing.FieldName = "Nickname";
  missing.SetDataSet(&table);
  EXPECT_THROW(table.Open(), EDatabaseError);
  EXPECT_FALSE(table.Active());
}

// The child leaves without closing anything, as a crash would.
TEST_F(TableTest, PostIsDurableWhenItReturns) {
  OpenPeople(1);
  table.Close();
  const pid_t child = fork();
  if (child == 0) {
    TTable writer;
    writer.DatabaseName = dir.Path();
    writer.TableName = "People.DB";
    writer.Open();
    writer.Insert();
    writer.FieldByName("Id")->SetAsInteger(2);
    writer.Post();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(fixture::CountRows(dir.File("People.DB"), "People"), 2);
}

// Each round kills a writer between posts; the table then opens through this layer at once.
TEST_F(TableTest, AKilledWriterLeavesTheTableWhole) {
  OpenPeople(100);
  table.Close();
  for (int round = 0; round < 5; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      TTable writer;
      writer.DatabaseName = dir.Path();
      writer.TableName = "People.DB";
      writer.Open();
      for (long i = 0;; ++i) {  // edits, inserts and deletes until killed
        writer.Insert();
        writer.FieldByName("Id")->SetAsInteger(1000 + i);
        writer.Post();
        writer.First();
        writer.Delete();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * round));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    TTable reader;
    reader.DatabaseName = dir.Path();
    reader.TableName = "People.DB";
    reader.Open();
    long rows = 0;
    for (; !reader.Eof(); reader.Next()) ++rows;
    // Each posted insert and each delete is whole: between the two there is one more row.
    EXPECT_TRUE(rows == 100 || rows == 101) << round << ": " << rows;
    EXPECT_EQ(fixture::CountRows(dir.File("People.DB"), "People"), rows);
    if (rows == 101) {  // back to 100 for the next round
      reader.First();
      reader.Delete();
    }
  }
}

// A bulk load killed once its transaction has spilled into the table file leaves a hot journal
// and a file of another size; the next Open through this layer rolls it back and shows the
// table as it was before the transaction.
TEST_F(TableTest, AWriterKilledInsideATransactionLeavesTheTableAsBefore) {
  OpenPeople(100);
  table.Close();
  const std::string path = dir.File("People.DB");
  const auto sizeBefore = std::filesystem::file_size(path);
  for (int round = 0; round < 2; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      TTable writer;
      writer.DatabaseName = dir.Path();
      writer.TableName = "People.DB";
      writer.Open();
      writer.StartTransaction();
      for (long i = 0;; ++i) {
        writer.Insert();
        writer.FieldByName("Id")->SetAsInteger(1000 + i);
        writer.FieldByName("Name")->SetAsString("A row of the bulk load that never ends");
        writer.Post();
      }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::filesystem::file_size(path) == sizeBefore &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_NE(std::filesystem::file_size(path), sizeBefore) << round;
    ASSERT_TRUE(FileExists(path + "-journal")) << round;
    TTable reader;
    reader.DatabaseName = dir.Path();
    reader.TableName = "People.DB";
    reader.Open();
    long rows = 0;
    for (; !reader.Eof(); reader.Next()) ++rows;
    EXPECT_EQ(rows, 100) << round;
    EXPECT_EQ(reader.FieldByName("Id")->AsInteger(), 100) << round;
    EXPECT_EQ(std::filesystem::file_size(path), sizeBefore) << round;
  }
}

// A table the user cannot write, for want of rights on the file or on its folder (where the
// journal goes), opens for browsing and says that it cannot be modified. Root writes anywhere:
// the check runs as an unprivileged user in a child process.
TEST_F(TableTest, ATableTheUserCannotWriteOpensReadOnly) {
  fixture::MakePeople(dir.Path(), 2);
  const std::string file = dir.File("People.DB");
  struct Case {
    const char* what;
    const std::string& path;
    mode_t mode, restore;
  } cases[] = {{"read-only folder", dir.Path(), 0555, 0755}, {"read-only file", file, 0444, 0644}};
  for (const Case& c : cases) {
    ASSERT_EQ(chmod(c.path.c_str(), c.mode), 0);
    EXPECT_EXIT(
        {
          if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
          TTable reader;
          reader.DatabaseName = dir.Path();
          reader.TableName = "People.DB";
          reader.Open();
          if (reader.FieldByName("Name")->AsString() != "Person 1") _exit(3);
          if (reader.CanModify()) _exit(4);
          try {
            reader.Edit();
          } catch (const EDatabaseError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            _exit(reader.State() == TDataSetState::dsBrowse ? 0 : 5);
          }
          _exit(6);
        },
        ::testing::ExitedWithCode(0), "Cannot modify a read-only dataset")
        << c.what;
    chmod(c.path.c_str(), c.restore);
  }
  EXPECT_EQ(fixture::CountRows(file, "People"), 2);
}

}  // namespace
