// The grid and the navigator as the table and the refresh rules leave them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>

#include "data/BoundControl.h"
#include "data/QorDB.h"
#include "db/PeopleFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/forms/Application.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DBNavigator.h"

namespace {

// After a refresh the current record stands (window size - 1) div 2 rows below the top of the
// rows the grid shows.
TEST(DataAwareControls, ARefreshedQueryShowsItsRecordInTheMiddleOfTheGrid) {
  TempDir dir;
  fixture::MakePeople(dir.Path(), 200);
  TForm form;
  auto* query = new TQuery(&form);
  query->DatabaseName = dir.Path();
  query->SQL = "SELECT Id, Name FROM People ORDER BY Id";
  query->SetTag(90);
  auto* source = new TDataSource(&form);
  source->SetDataSet(query);
  TDBGrid grid;
  grid.SetDataSource(source);
  grid.resize(300, 200);
  grid.show();
  query->Open();
  for (int i = 0; i < 99; ++i) query->Next();  // row 99
  new TBoundControl(&form, source);
  PrepareFormDataSets(&form, false);
  const int rowHeight = grid.verticalHeader()->defaultSectionSize();
  const int window = grid.viewport()->height() / rowHeight;
  ASSERT_GT(window, 3);
  EXPECT_EQ(query->FieldByName("Id")->AsInteger(), 100);
  EXPECT_EQ(grid.rowAt(0), 99 - (window - 1) / 2) << "window of " << window;
  // Moving on scrolls only as far as needed.
  query->Next();
  EXPECT_EQ(grid.rowAt(0), 99 - (window - 1) / 2);
}

// A table the user cannot write: the navigator offers browsing only. Root writes anywhere: the
// check runs as an unprivileged user in a child process.
TEST(DataAwareControls, TheNavigatorOffersNoChangesOfAReadOnlyTable) {
  TempDir dir;
  fixture::MakePeople(dir.Path(), 3);
  ASSERT_EQ(chmod(dir.File("People.DB").c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  EXPECT_EXIT(
      {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        TTable table;
        table.DatabaseName = dir.Path();
        table.TableName = "People.DB";
        TDataSource source;
        source.SetDataSet(&table);
        TDBNavigator navigator;
        navigator.SetDataSource(&source);
        table.Open();
        table.Next();
        using N = TDBNavigator;
        for (N::TNavigateBtn off : {N::nbInsert, N::nbDelete, N::nbEdit, N::nbPost, N::nbCancel})
          if (navigator.Button(off)->isEnabled()) _exit(10 + off);
        for (N::TNavigateBtn on : {N::nbFirst, N::nbPrior, N::nbNext, N::nbLast, N::nbRefresh})
          if (!navigator.Button(on)->isEnabled()) _exit(30 + on);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  chmod(dir.File("People.DB").c_str(), 0644);
}

// A move the table refuses (another program holds a write lock) leaves the grid's highlighted row
// on the dataset's record, the one that Edit and Delete then act on.
TEST(DataAwareControls, AMoveTheTableRefusesLeavesTheGridOnTheDataSetsRecord) {
  TempDir dir;
  fixture::MakePeople(dir.Path(), 5);
  TTable table;
  table.DatabaseName = dir.Path();
  table.TableName = "People.DB";
  TDataSource source;
  source.SetDataSet(&table);
  TDBGrid grid;
  grid.SetDataSource(&source);
  grid.resize(300, 200);
  grid.show();
  table.Open();
  ASSERT_EQ(grid.currentIndex().row(), 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));  // painted, its rows read, before the lock

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("People.DB").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::vector<std::string> shown;
  Application().OnException = [&](const std::exception& e) { shown.push_back(e.what()); };
  grid.setCurrentIndex(grid.model()->index(2, 1));  // the keyboard moves to the third row
  // A click applies its selection after the move was refused.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    grid.visualRect(grid.model()->index(3, 1)).center());
  QCoreApplication::processEvents();
  Application().OnException = nullptr;
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 1);
  EXPECT_EQ(grid.currentIndex().row(), 0);
  const QModelIndexList selected = grid.selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.front().row(), 0);

  grid.setCurrentIndex(grid.model()->index(2, 1));  // the lock is gone: the move is made
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 3);
}

}  // namespace
