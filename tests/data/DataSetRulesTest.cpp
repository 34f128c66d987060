// Which datasets of a form are opened or refreshed, in which order, and how a refreshed query
// comes back to its record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/BoundControl.h"
#include "data/QorDB.h"
#include "db/PeopleFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "tools/PeopleTable.h"

using namespace qor;

namespace {

// Fixture that makes a six-row people table file (Ids 1 to 6) in a temporary directory before each
// test. Its helpers create every dataset, source and control on `form`, so walking the form's
// components finds them.
class RulesTest : public ::testing::Test {
 protected:
  RulesTest() { fixture::MakePeople(dir.Path(), 6); }

  // A table with the given Tag on the fixture's people file. Its objectName identifies it in the
  // opened-order check.
  TTable* Table(int32_t tag, const char* name = "T") {
    auto* table = new TTable(&form);
    table->setObjectName(name);
    table->DatabaseName = dir.Path();
    table->TableName = "People.DB";
    table->SetTag(tag);
    return table;
  }
  // A query on the fixture's directory; `params`, when given, is the master source its parameters
  // are read from.
  TQuery* Query(int32_t tag, const std::string& sql, TDataSource* params = nullptr) {
    auto* query = new TQuery(&form);
    query->DatabaseName = dir.Path();
    query->SQL = sql;
    query->SetDataSource(params);
    query->SetTag(tag);
    return query;
  }
  // A source for the dataset with no control bound to it; unbound datasets are left alone by
  // PrepareFormDataSets.
  TDataSource* Source(TDataSet* dataSet) {
    auto* source = new TDataSource(&form);
    source->SetDataSet(dataSet);
    return source;
  }
  // A control of the form shows the dataset.
  TDataSource* Show(TDataSet* dataSet) {
    TDataSource* source = Source(dataSet);
    new TBoundControl(&form, source);
    return source;
  }

  // `dir` is declared before `form`, so it is constructed first and destroyed last, and the
  // constructor body can already use its path.
  TempDir dir;
  TForm form;
};

// Each expected digit is (tag / 10) % 10 in C++'s truncating arithmetic: -98 gives -9 then -9,
// 1389 gives 138 then 8, and INT32_MIN gives -214748364 then -4, with no overflow.
TEST(TagRule, TensDigitWithTruncatingArithmetic) {
  const std::pair<int32_t, int32_t> cases[] = {{99, 9},   {89, 8},   {1090, 9}, {9, 0},
                                               {-98, -9}, {-80, -8}, {1389, 8}, {INT32_MIN, -4}};
  for (const auto& [tag, digit] : cases) EXPECT_EQ(TensDigit(tag), digit) << tag;
}

// From the cases: a closed table with tens digit 8 (80, 1389) stays closed unless forced, while 0,
// 9 and -80 (digit -8) open. An open one is refreshed with digit 9 in browse state, not in edit or
// insert; forcing refreshed both an edited 90 and a browsing 0.
TEST_F(RulesTest, OpenOrRefreshByTag) {
  struct Case {
    int32_t tag;
    bool open;
    TDataSetState state;
    bool force;
    bool expectOpen, expectRefresh;
  } cases[] = {
      {80, false, TDataSetState::dsInactive, false, false, false},
      {1389, false, TDataSetState::dsInactive, false, false, false},
      {80, false, TDataSetState::dsInactive, true, true, false},
      {0, false, TDataSetState::dsInactive, false, true, false},
      {9, false, TDataSetState::dsInactive, false, true, false},
      {-80, false, TDataSetState::dsInactive, false, true, false},
      {90, true, TDataSetState::dsBrowse, false, true, true},
      {90, true, TDataSetState::dsEdit, false, true, false},
      {90, true, TDataSetState::dsInsert, false, true, false},
      {90, true, TDataSetState::dsEdit, true, true, true},
      {0, true, TDataSetState::dsBrowse, false, true, false},
      {89, true, TDataSetState::dsBrowse, false, true, false},
      {0, true, TDataSetState::dsBrowse, true, true, true},
  };
  // Each case gets a form of its own, so tables from earlier cases take no part.
  for (const Case& c : cases) {
    TForm one;
    auto* table = new TTable(&one);
    table->DatabaseName = dir.Path();
    table->TableName = "People.DB";
    table->SetTag(c.tag);
    auto* source = new TDataSource(&one);
    source->SetDataSet(table);
    // Without a bound control the table would be skipped whatever its Tag.
    new TBoundControl(&one, source);
    if (c.open) table->Open();
    if (c.state == TDataSetState::dsEdit) table->Edit();
    if (c.state == TDataSetState::dsInsert) table->Insert();
    // Open itself reads rows, so the count is taken after it; only a refresh by
    // PrepareFormDataSets raises it.
    const uint64_t before = table->RowsRead();
    PrepareFormDataSets(&one, c.force);
    const std::string what = "Tag " + std::to_string(c.tag) + (c.open ? " open" : " closed") +
                             (c.force ? " forced" : "");
    EXPECT_EQ(table->Active(), c.expectOpen) << what;
    if (c.open) {
      EXPECT_EQ(table->RowsRead() > before, c.expectRefresh) << what;
    }
  }
}

// Components are created in the order d, k, l, fields, then sources and controls.
TEST_F(RulesTest, ListSourcesAndLookupsComeFirstAndAreOpenedFirst) {
  TTable* d = Table(0, "D");
  TTable* k = Table(0, "K");
  TTable* l = Table(0, "L");
  auto* id = new TIntegerField(&form);
  id->FieldName = "Id";
  id->SetDataSet(d);
  auto* lookup = new TStringField(&form, 40);
  lookup->FieldName = "ProfName";
  lookup->FieldKind = TFieldKind::fkLookup;
  lookup->LookupDataSet = k;
  lookup->SetDataSet(d);
  TDataSource* dSource = Show(d);                // the grid
  new TBoundControl(&form, dSource, Source(l));  // the lookup box
  new TLowerCaseControl(&form, dSource);         // bound again, under another spelling

  // d is reached through three controls but must appear once. The list source l and the lookup
  // field's dataset k must come before d.
  std::vector<TDataSet*> list;
  for (int i = 0; i < form.ComponentCount(); ++i) {
    const auto [data, listSet] = GetBoundDataSets(form.Components(i));
    AddDataSet(list, listSet, true);
    AddDataSet(list, data, false);
  }
  EXPECT_EQ(list, (std::vector<TDataSet*>{l, k, d}));

  // DataSetChanged marks each opening. All three tables have Tag 0 and are closed, so each is
  // opened once.
  std::vector<std::string> opened;
  for (TDataSet* dataSet : {d, k, l})
    QObject::connect(dataSet, &TDataSet::DataSetChanged,
                     [&opened, dataSet] { opened.push_back(dataSet->objectName().toStdString()); });
  PrepareFormDataSets(&form, false);
  EXPECT_EQ(opened, (std::vector<std::string>{"L", "K", "D"}));
}

// The master's Tag varies while the detail is always 90. The cases show whether the master is
// refreshed and how many times the detail reads once PrepareFormDataSets has run.
TEST_F(RulesTest, DetailsWaitForMastersThatAreRefreshed) {
  struct Case {
    const char* what;
    int32_t masterTag;
    bool masterIsQuery;
    bool detailIsQuery;
    bool masterRefreshed;
    int detailReads;  // a skipped query still reads once, following its refreshed master
  } cases[] = {
      {"query on a query, both 90", 90, true, true, true, 1},
      {"query on a query with Tag 0", 0, true, true, false, 1},
      {"table with MasterSource on a query", 90, true, false, true, 0},
      {"table with MasterSource on a table", 90, false, false, true, 1},
      {"query on a table", 90, false, true, true, 1},
  };
  for (const Case& c : cases) {
    TForm one;
    form.setObjectName("unused");
    // A query detail takes :Id from the master's current Id; a table detail only gets a
    // MasterSource, with no MasterFields.
    auto make = [&](bool query, int32_t tag, TDataSource* master) -> TDataSet* {
      if (query) {
        auto* q = new TQuery(&one);
        q->DatabaseName = dir.Path();
        q->SQL = master ? "SELECT * FROM People WHERE Id >= :Id ORDER BY Id"
                        : "SELECT * FROM People ORDER BY Id";
        q->SetDataSource(master);
        q->SetTag(tag);
        return q;
      }
      auto* t = new TTable(&one);
      t->DatabaseName = dir.Path();
      t->TableName = "People.DB";
      t->SetMasterSource(master);
      t->SetTag(tag);
      return t;
    };
    TDataSet* master = make(c.masterIsQuery, c.masterTag, nullptr);
    auto* masterSource = new TDataSource(&one);
    masterSource->SetDataSet(master);
    TDataSet* detail = make(c.detailIsQuery, 90, masterSource);
    auto* detailSource = new TDataSource(&one);
    detailSource->SetDataSet(detail);
    new TBoundControl(&one, masterSource);
    new TBoundControl(&one, detailSource);
    // The master is moved to Id 3 before the detail opens, so the detail's first read already
    // follows Id 3.
    master->Open();
    master->Next();
    master->Next();  // Id 3
    detail->Open();
    // Taken after both are open, so only reads caused by PrepareFormDataSets are counted.
    const uint64_t masterBefore = master->RowsRead(), detailBefore = detail->RowsRead();
    PrepareFormDataSets(&one, false);
    EXPECT_EQ(master->RowsRead() > masterBefore, c.masterRefreshed) << c.what;
    // A query detail reads its 4 rows (Id 3 to 6) each time; a table's refresh reads its record.
    const uint64_t rowsPerRead = c.detailIsQuery ? 4 : 1;
    EXPECT_EQ(detail->RowsRead() - detailBefore, c.detailReads * rowsPerRead) << c.what;
    EXPECT_EQ(master->FieldByName("Id")->AsInteger(), 3) << c.what;  // back on its record
  }
}

// A Tag 90 query bound to a control, so each PrepareFormDataSets call refreshes it.
TEST_F(RulesTest, RefreshedQueryFindsItsRecordOrANeighbour) {
  TQuery* query = Query(90, "SELECT Id, Name FROM People ORDER BY Id");
  Show(query);
  query->Open();
  int changes = 0, scrolls = 0;
  QObject::connect(query, &TDataSet::DataSetChanged, [&] { ++changes; });
  QObject::connect(query, &TDataSet::Scrolled, [&] { ++scrolls; });
  // Runs the statement on the table file, refreshes the form, and gives the current Id, or -1 when
  // the result is empty.
  auto idAfterRefresh = [&](const std::string& sql) {
    if (!sql.empty()) fixture::Exec(dir.File("People.DB"), sql);
    PrepareFormDataSets(&form, false);
    return query->IsEmpty() ? -1 : query->FieldByName("Id")->AsInteger();
  };
  query->Next();
  query->Next();  // Id 3
  // Reset after the moves, so only what the refresh emits is counted.
  changes = scrolls = 0;
  EXPECT_EQ(idAfterRefresh("UPDATE People SET Name = 'x' WHERE Id = 1"), 3);
  EXPECT_EQ(changes, 1);  // the controls heard once, after the record was found again
  EXPECT_EQ(scrolls, 0);
  EXPECT_EQ(idAfterRefresh("DELETE FROM People WHERE Id = 3"), 4);  // the following one
  query->Last();                                                    // Id 6
  EXPECT_EQ(idAfterRefresh("DELETE FROM People WHERE Id = 6"), 5);  // else the preceding one
  EXPECT_EQ(idAfterRefresh("DELETE FROM People"), -1);
  EXPECT_TRUE(query->Active());
  EXPECT_EQ(idAfterRefresh("INSERT INTO People (Id) VALUES (8), (9)"), 8);  // was empty: first
}

// Rows of a table made by the database layer carry its key: a refreshed query finds its record
// by it, whatever happened to the record's values and place.
TEST_F(RulesTest, RefreshedQueryComesBackToTheSameRecordByItsKey) {
  // A separate directory whose table is created by TTable::CreateTable rather than the fixture.
  TempDir keyed;
  TTable maker;
  maker.DatabaseName = keyed.Path();
  maker.TableName = "People.DB";
  maker.CreateTable(PeopleFields());
  const std::string path = keyed.File("People.DB");
  fixture::Exec(path,
                "INSERT INTO People (Id, Name) VALUES (1, 'Anna'), (2, 'Boris'), "
                "(3, 'Clara'), (4, 'Dora'), (5, 'Emil')");
  // Query points it at the fixture's directory; the next line repoints it at `keyed` before Open.
  TQuery* query = Query(90, "SELECT * FROM People ORDER BY Name");
  query->DatabaseName = keyed.Path();
  Show(query);
  query->Open();
  EXPECT_EQ(query->FieldCount(), 6);  // the key is no field
  auto idAfterRefresh = [&](const std::string& sql) {
    fixture::Exec(path, sql);
    PrepareFormDataSets(&form, false);
    return query->FieldByName("Id")->AsInteger();
  };
  query->Next();
  query->Next();  // Clara, Id 3
  // Renamed and moved to the end, with a new person before it: still Clara's record.
  EXPECT_EQ(idAfterRefresh("UPDATE People SET Name = 'Zita' WHERE Id = 3;"
                           "INSERT INTO People (Id, Name) VALUES (6, 'Aaron')"),
            3);
  // Ordered by Name the rows are now Aaron, Anna, Boris, Dora, Emil, Zita.
  query->First();
  query->Next();
  query->Next();  // Boris, Id 2, between Anna and Dora
  EXPECT_EQ(idAfterRefresh("DELETE FROM People WHERE Id = 2"), 4);  // the following one
  query->Last();                                                    // Zita, Id 3
  EXPECT_EQ(idAfterRefresh("DELETE FROM People WHERE Id = 3"), 5);  // else the preceding one
}

// A null form must return without error even when forced.
TEST_F(RulesTest, NothingToDoWithoutAFormOrBoundControls) {
  PrepareFormDataSets(nullptr, true);  // no active form in this test
  // The table has Tag 0 but no control is bound to it, so even a forced call leaves it closed.
  TTable* lonely = Table(0);
  PrepareFormDataSets(&form, true);
  EXPECT_FALSE(lonely->Active());
}

// Property lookup ignores case. It yields null for a property holding nothing, for an unknown
// name, and for a null object.
TEST_F(RulesTest, PublishedObjectsByNameWithoutCase) {
  TTable* table = Table(0);
  TDataSource* source = Source(table);
  auto* control = new TBoundControl(&form, source);
  EXPECT_EQ(GetPublishedObject(control, "datasource"), source);
  EXPECT_EQ(GetPublishedObject(control, "LISTSOURCE"), nullptr);  // holds none
  EXPECT_EQ(GetPublishedObject(control, "Caption"), nullptr);     // no such property
  EXPECT_EQ(GetPublishedObject(nullptr, "DataSource"), nullptr);
  using Bound = std::pair<TDataSet*, TDataSet*>;
  // The pair is (the DataSource's dataset, the ListSource's dataset); a component without those
  // properties gives two nulls.
  EXPECT_EQ(GetBoundDataSets(control), Bound(table, nullptr));
  EXPECT_EQ(GetBoundDataSets(table), Bound(nullptr, nullptr));
}

}  // namespace
