#include <gtest/gtest.h>

#include "db/PeopleFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

using namespace qor;

namespace {

class QueryTest : public ::testing::Test {
 protected:
  QueryTest() {
    fixture::MakePeople(dir.Path(), 6);
    fixture::Exec(dir.File("Prof.DB"),
                  "CREATE TABLE Prof (Code SMALLINT, Title VARCHAR(20));"
                  "INSERT INTO Prof VALUES (1, 'Baker'), (2, 'Pilot'), (3, 'Nurse');");
    query.DatabaseName = dir.Path();
  }
  TempDir dir;
  TQuery query;
};

TEST_F(QueryTest, JoinsTableFilesOfTheFolderByName) {
  query.SQL = "SELECT p.Name, f.Title FROM People p JOIN Prof f ON f.Code = p.Prof ORDER BY p.Id";
  query.Open();
  std::vector<std::string> rows;
  for (; !query.Eof(); query.Next())
    rows.push_back(query.FieldByName("Name")->AsString() + "/" + query.Fields(1)->AsString());
  EXPECT_EQ(rows, (std::vector<std::string>{"Person 1/Baker", "Person 2/Pilot", "Person 3/Nurse"}));
  EXPECT_EQ(query.FieldByName("Title")->Size, 20);
  query.setObjectName("Query1");
  try {
    query.Edit();
    ADD_FAILURE() << "a query result was edited";
  } catch (const EDatabaseError& error) {
    EXPECT_STREQ(error.what(), "Query1: Cannot modify a read-only dataset");
  }
}

TEST_F(QueryTest, ParametersComeFromTheMasterDataSet) {
  TTable people;
  people.DatabaseName = dir.Path();
  people.TableName = "People.DB";
  people.Open();
  people.Next();  // Prof 2
  TDataSource source;
  source.SetDataSet(&people);
  query.SQL = "SELECT Title FROM Prof WHERE Code = :Prof";
  query.SetDataSource(&source);
  query.Open();
  EXPECT_EQ(query.FieldByName("Title")->AsString(), "Pilot");
}

// Rows with keys go to the record that followed the gone one; rows without keys (a DISTINCT
// result) to what now stands at its row number.
TEST_F(QueryTest, BookmarkOfARowThatWentAway) {
  const struct {
    const char* sql;
    int64_t id;
  } cases[] = {{"SELECT Id FROM People ORDER BY Id", 4},
               {"SELECT DISTINCT Id FROM People ORDER BY Id", 5}};
  for (const auto& c : cases) {
    fixture::Exec(dir.File("People.DB"),
                  "DELETE FROM People; INSERT INTO People (Id) VALUES "
                  "(1), (2), (3), (4), (5), (6)");
    query.Close();
    query.SQL = c.sql;
    query.Open();
    query.Next();
    query.Next();  // Id 3, the third row
    TBookmark third = query.GetBookmark();
    fixture::Exec(dir.File("People.DB"), "DELETE FROM People WHERE Id IN (1, 3)");
    query.Close();
    query.Open();
    query.InternalGotoBookmark(third);
    query.Resync(rmCenter);
    EXPECT_EQ(query.FieldByName("Id")->AsInteger(), c.id) << c.sql;
    query.FreeBookmark(third);
  }
}

// The SQL names no key, as users write it; another program then inserts a row before the record
// and renames it. The refreshed query still finds it, by the row id it carries unseen.
TEST_F(QueryTest, ARefreshFindsTheRecordAgainWithoutTheKeyInTheSql) {
  query.SQL = "SELECT Id, Name FROM People ORDER BY Name";
  query.Open();
  query.Next();
  query.Next();  // Person 3
  TBookmark third = query.GetBookmark();
  fixture::Exec(dir.File("People.DB"),
                "INSERT INTO People (Id, Name) VALUES (7, 'Aaron');"
                "UPDATE People SET Name = 'Person 3, renamed' WHERE Id = 3");
  query.Close();
  query.Open();
  query.GotoBookmark(third);
  query.FreeBookmark(third);
  EXPECT_EQ(query.FieldByName("Id")->AsInteger(), 3);
  EXPECT_EQ(query.FieldByName("Name")->AsString(), "Person 3, renamed");
  EXPECT_EQ(query.FieldCount(), 2);
}

// Results that are not one table's rows as they are stored carry no key, and every query answers
// exactly what its SQL asks.
TEST_F(QueryTest, TheKeyNeverChangesWhatAQueryAnswers) {
  const struct {
    const char* sql;
    std::vector<std::string> rows;  // the first field of each row
  } cases[] = {
      {"SELECT DISTINCT Continent FROM People ORDER BY Continent", {"0", "1", "2", "3", "4"}},
      {"SELECT Continent FROM People GROUP BY Continent HAVING count(*) > 1", {"1"}},
      {"SELECT max(Id) FROM People", {"6"}},
      {"SELECT Name, Id FROM People WHERE Id > 4 ORDER BY 2 DESC", {"Person 6", "Person 5"}},
      {"SELECT Title FROM Prof UNION SELECT Name FROM People WHERE Id < 2 ORDER BY 1",
       {"Baker", "Nurse", "Person 1", "Pilot"}},
      {"SELECT p.Name FROM People p JOIN Prof f ON f.Code = p.Prof WHERE f.Title = 'Nurse'",
       {"Person 3"}},
      {"SELECT 'from (' AS \"from\", Name FROM People /* FROM */ WHERE Id = 2", {"from ("}},
      {"SELECT * FROM (SELECT Name FROM People ORDER BY Id DESC LIMIT 1)", {"Person 6"}},
      {"select   all Name from People where Id = 1", {"Person 1"}},
  };
  for (const auto& c : cases) {
    query.Close();
    query.SQL = c.sql;
    query.Open();
    std::vector<std::string> rows;
    for (; !query.Eof(); query.Next()) rows.push_back(query.Fields(0)->AsString());
    EXPECT_EQ(rows, c.rows) << c.sql;
  }
}

// A table file whose name holds a double quote is read by a query as by a table.
TEST_F(QueryTest, ATableNameWithADoubleQuote) {
  fixture::Exec(dir.File("Odd\"Name.DB"),
                "CREATE TABLE \"Odd\"\"Name\" (Id INTEGER, Name VARCHAR(20));"
                "INSERT INTO \"Odd\"\"Name\" VALUES (1, 'Quoted')");
  TTable table;
  table.DatabaseName = dir.Path();
  table.TableName = "Odd\"Name.DB";
  table.Open();
  EXPECT_EQ(table.FieldByName("Name")->AsString(), "Quoted");
  query.SQL = "SELECT Name FROM \"Odd\"\"Name\"";
  query.Open();
  EXPECT_EQ(query.FieldByName("Name")->AsString(), "Quoted");
}

TEST_F(QueryTest, BadSqlIsADatabaseError) {
  query.SQL = "SELECT nothing FROM Nowhere";
  EXPECT_THROW(query.Open(), EDatabaseError);
  EXPECT_FALSE(query.Active());
}

}  // namespace
