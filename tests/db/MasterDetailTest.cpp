// Details follow their master: a query through its parameters, a table through MasterFields.
#include <gtest/gtest.h>

#include "db/PeopleFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

using namespace qor;

namespace {

class MasterDetailTest : public ::testing::Test {
 protected:
  MasterDetailTest() {
    // With 20 rows, Prof 1 holds Ids 1, 8 and 15, Prof 2 holds 2, 9 and 16, Prof 3 holds 3, 10 and
    // 17, and Prof 4 holds 4, 11 and 18.
    fixture::MakePeople(dir.Path(), 20);  // Prof is Id mod 7
    fixture::Exec(dir.File("Prof.DB"),
                  "CREATE TABLE Prof (Code SMALLINT, Title VARCHAR(20));"
                  "INSERT INTO Prof VALUES (1, 'Baker'), (2, 'Pilot'), (3, 'Nurse');");
    master.DatabaseName = dir.Path();
    master.TableName = "Prof.DB";
    // Details attach to this data source, not to the master table itself.
    source.SetDataSet(&master);
  }
  // Starts with First on every call, so each call rereads the detail's current range, and it
  // leaves the detail at Eof.
  std::vector<int64_t> Ids(TDataSet& detail) {
    std::vector<int64_t> ids;
    for (detail.First(); !detail.Eof(); detail.Next())
      ids.push_back(detail.FieldByName("Id")->AsInteger());
    return ids;
  }

  TempDir dir;
  TTable master;
  TDataSource source;
};

TEST_F(MasterDetailTest, AQueryRunsAgainWithTheMastersNewValues) {
  TQuery detail;
  detail.DatabaseName = dir.Path();
  // The parameter :Code takes its value from the master field of the same name.
  detail.SQL = "SELECT Id FROM People WHERE Prof = :Code ORDER BY Id";
  detail.SetDataSource(&source);
  master.Open();
  detail.Open();
  EXPECT_EQ(Ids(detail), (std::vector<int64_t>{1, 8, 15}));
  master.Next();  // Pilot
  EXPECT_EQ(Ids(detail), (std::vector<int64_t>{2, 9, 16}));
  // The master's record changed and was refreshed: the detail follows its new value.
  fixture::Exec(dir.File("Prof.DB"), "UPDATE Prof SET Code = 4 WHERE Code = 2");
  // Pilot's record now has Code 4, so after the refresh the detail answers Prof 4's Ids.
  master.Refresh();
  EXPECT_EQ(Ids(detail), (std::vector<int64_t>{4, 11, 18}));
  master.Close();
  // A closed master leaves the detail with no rows.
  EXPECT_TRUE(Ids(detail).empty());
}

TEST_F(MasterDetailTest, ATableShowsOnlyTheRecordsOfTheMastersRecord) {
  TTable detail;
  detail.DatabaseName = dir.Path();
  detail.TableName = "People.DB";
  detail.MasterFields = "Prof";
  // Done before the master opens, so the master has a field named Prof to match the detail's
  // MasterFields.
  fixture::Exec(dir.File("Prof.DB"), "ALTER TABLE Prof RENAME COLUMN Code TO Prof");
  detail.SetMasterSource(&source);
  master.Open();
  master.Next();
  master.Next();  // Nurse
  detail.Open();
  EXPECT_EQ(Ids(detail), (std::vector<int64_t>{3, 10, 17}));
  EXPECT_EQ(detail.RecordCount(), 3);
  detail.Last();
  // The last of three records gives RecNo 2.
  EXPECT_EQ(detail.RecNo(), 2);
  master.Prior();  // Pilot
  // When the master moves, the detail stands on the first record of its new range, Id 2.
  EXPECT_EQ(detail.FieldByName("Id")->AsInteger(), 2);
  EXPECT_EQ(Ids(detail), (std::vector<int64_t>{2, 9, 16}));
  // A detail's pending edit is posted before it follows the master.
  detail.Edit();
  detail.FieldByName("Name")->SetAsString("Kept");
  master.First();
  EXPECT_EQ(detail.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Ids(detail), (std::vector<int64_t>{1, 8, 15}));
  EXPECT_EQ(fixture::Strings(dir.File("People.DB"), "SELECT Name FROM People WHERE Id = 16"),
            std::vector<std::string>{"Kept"});
}

}  // namespace
