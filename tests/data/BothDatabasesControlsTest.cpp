// The data-aware controls and the rule that opens and refreshes a form's datasets, on a table
// file and on a PostgreSQL server's table (the private server that ctest starts), from one table
// of cases: what another program did is what the user sees and acts on.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QTest>
#include <atomic>
#include <memory>

#include "data/BoundControl.h"
#include "data/QorDB.h"
#include "db/PeopleFixture.h"
#include "db/ServerSchema.h"
#include "platform/db/DBConsts.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/forms/Application.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DBNavigator.h"

using namespace qor;

namespace qor {
namespace {

enum class TKind { File, Server };

// People 1..rows (Id i, Name "Person i") on a table file or a schema of the test server, the
// name a dataset's DatabaseName takes for them, and another program's SQL on them (names quoted,
// as both databases read them).
class TPeople {
 public:
  TPeople(TKind kind, int rows) : kind_(kind) {
    if (kind == TKind::File) {
      fixture::MakePeople(dir_.Path(), rows);
      name_ = dir_.Path();
      return;
    }
    schema_ = std::make_unique<TServerSchema>(TestServerConnection());
    schema_->Exec(
        "CREATE TABLE \"People\" (\"__RowKey\" bigserial PRIMARY KEY, \"Id\" integer, "
        "\"Name\" varchar(40), \"Prof\" smallint, \"Continent\" smallint, \"Country\" smallint, "
        "\"Pasport\" varchar(40))");
    schema_->Exec(
        "INSERT INTO \"People\" (\"Id\", \"Name\", \"Prof\", \"Continent\", \"Country\", "
        "\"Pasport\") SELECT i, 'Person ' || i, i % 7, i % 5, i % 50, 'P-' || i "
        "FROM generate_series(1, " +
        std::to_string(rows) + ") AS i ORDER BY i");
    static std::atomic<int> serial{0};
    name_ = "Controls on the server " + std::to_string(++serial);
    Session().AddStandardAlias(name_, schema_->Connection(), "POSTGRESQL");
  }
  const std::string& DatabaseName() const { return name_; }
  void Other(const std::string& sql) {
    if (kind_ == TKind::File)
      fixture::Exec(dir_.File("People.DB"), sql);
    else
      schema_->Exec(sql);
  }
  // "Id:Name" of every stored record, in the table's order.
  std::vector<std::string> Stored() {
    return kind_ == TKind::File
               ? fixture::Strings(dir_.File("People.DB"),
                                  "SELECT Id || ':' || Name FROM People ORDER BY rowid")
               : schema_->Strings(
                     "SELECT \"Id\" || ':' || \"Name\" FROM \"People\" ORDER BY \"__RowKey\"");
  }

 private:
  TKind kind_;
  TempDir dir_;
  std::unique_ptr<TServerSchema> schema_;
  std::string name_;
};

class BothDatabases : public ::testing::TestWithParam<TKind> {
 protected:
  void SetUp() override {
    if (GetParam() == TKind::Server && TestServerConnection().empty())
      GTEST_SKIP() << "no test server (QOR_PG_CONNINFO is not set)";
    Application().OnException = [this](const std::exception& e) { shown.push_back(e.what()); };
  }
  void TearDown() override { Application().OnException = {}; }
  std::vector<std::string> shown;  // the errors the user was shown
};

// A form's datasets by the rule on their Tag: a closed one opens unless its tens digit is 8, an
// open one with 9 there is read again and shows another program's change.
TEST_P(BothDatabases, TheTagRuleOpensAndRefreshesTheFormsTables) {
  TPeople people(GetParam(), 6);
  TForm form;
  auto table = [&](int32_t tag) {
    auto* t = new TTable(&form);
    t->DatabaseName = people.DatabaseName();
    t->TableName = "People.DB";
    t->SetTag(tag);
    auto* source = new TDataSource(&form);
    source->SetDataSet(t);
    new TBoundControl(&form, source);
    return t;
  };
  TTable* refreshed = table(90);
  TTable* kept = table(0);
  TTable* opened = table(1);
  TTable* closed = table(80);
  refreshed->Open();
  kept->Open();
  people.Other("UPDATE \"People\" SET \"Name\" = 'Renamed' WHERE \"Id\" = 1");
  PrepareFormDataSets(&form, false);
  EXPECT_EQ(refreshed->FieldByName("Name")->AsString(), "Renamed");
  EXPECT_EQ(kept->FieldByName("Name")->AsString(), "Person 1");
  ASSERT_TRUE(opened->Active());
  EXPECT_EQ(opened->FieldByName("Name")->AsString(), "Renamed");
  EXPECT_FALSE(closed->Active());
  EXPECT_TRUE(shown.empty());
}

// A query due for a refresh runs again and comes back to its record by the key it carries
// unseen, though another program put a record before it and renamed it.
TEST_P(BothDatabases, ARefreshedQueryComesBackToItsRecord) {
  TPeople people(GetParam(), 6);
  TForm form;
  auto* query = new TQuery(&form);
  query->DatabaseName = people.DatabaseName();
  query->SQL = "SELECT \"Id\", \"Name\" FROM \"People\" ORDER BY \"Name\"";
  query->SetTag(90);
  auto* source = new TDataSource(&form);
  source->SetDataSet(query);
  new TBoundControl(&form, source);
  PrepareFormDataSets(&form, false);
  ASSERT_TRUE(query->Active());
  query->SetRecNo(2);
  ASSERT_EQ(query->FieldByName("Id")->AsInteger(), 3);
  people.Other(
      "INSERT INTO \"People\" (\"Id\", \"Name\") VALUES (7, 'Aaron');"
      "UPDATE \"People\" SET \"Name\" = 'Person 3, renamed' WHERE \"Id\" = 3");
  PrepareFormDataSets(&form, false);
  EXPECT_EQ(query->FieldByName("Id")->AsInteger(), 3);
  EXPECT_EQ(query->FieldByName("Name")->AsString(), "Person 3, renamed");
  EXPECT_EQ(query->RecNo(), 3);
  EXPECT_TRUE(shown.empty());
}

void ClickRow(TDBGrid& grid, int row) {
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    grid.visualRect(grid.model()->index(row, 1)).center());
  QCoreApplication::processEvents();
}

// Another program deletes a record above the rows the grid shows: the row the user clicks is
// the record the navigator's buttons act on; a clicked row whose record another program deleted
// is told, and the grid shows the table as it is.
TEST_P(BothDatabases, TheClickedRowIsTheRecordActedOn) {
  using N = TDBNavigator;
  const struct {
    const char* what;
    const char* other;
    std::vector<N::TNavigateBtn> buttons;
    const char* message;  // told the user, or none
    const char* current;  // the dataset's record afterwards
    std::vector<std::string> stored;
  } cases[] = {
      {"delete",
       "DELETE FROM \"People\" WHERE \"Id\" = 2",
       {N::nbDelete},
       nullptr,
       "Person 5",
       {"1:Person 1", "3:Person 3", "5:Person 5", "6:Person 6"}},
      {"edit and post",
       "DELETE FROM \"People\" WHERE \"Id\" = 2",
       {N::nbEdit, N::nbPost},
       nullptr,
       "Renamed",
       {"1:Person 1", "3:Person 3", "4:Renamed", "5:Person 5", "6:Person 6"}},
      {"the clicked record deleted",
       "DELETE FROM \"People\" WHERE \"Id\" IN (2, 4)",
       {},
       dbconsts::SRecordDeleted,
       "Person 1",
       {"1:Person 1", "3:Person 3", "5:Person 5", "6:Person 6"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    TPeople people(GetParam(), 6);
    TTable table;
    table.DatabaseName = people.DatabaseName();
    table.TableName = "People.DB";
    TDataSource source;
    source.SetDataSet(&table);
    TDBGrid grid;
    grid.SetDataSource(&source);
    TDBNavigator navigator;
    navigator.SetDataSource(&source);
    navigator.ConfirmDelete = false;
    grid.resize(300, 250);
    grid.show();
    table.Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));  // its rows read
    people.Other(c.other);
    ClickRow(grid, 3);  // showed "Person 4"
    for (N::TNavigateBtn button : c.buttons) {
      if (button == N::nbPost) table.FieldByName("Name")->SetAsString("Renamed");
      navigator.Button(button)->click();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(people.Stored(), c.stored);
    EXPECT_EQ(table.FieldByName("Name")->AsString(), c.current);
    const QModelIndexList selected = grid.selectionModel()->selectedRows(1);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString().toStdString(), c.current);
    EXPECT_EQ(grid.model()->rowCount(), static_cast<int>(c.stored.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Databases, BothDatabases, ::testing::Values(TKind::File, TKind::Server),
                         [](const auto& info) {
                           return info.param == TKind::File ? "TableFiles" : "PostgreSQL";
                         });

}  // namespace
}  // namespace qor
