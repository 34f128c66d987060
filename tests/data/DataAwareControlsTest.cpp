// The grid and the navigator as the table and the refresh rules leave them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>
#include <fstream>

#include "data/BoundControl.h"
#include "data/QorDB.h"
#include "db/PeopleFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/forms/Application.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DBNavigator.h"
#include "support/ShortWaits.h"

using namespace qor;

namespace {

// A People table of the given rows in a folder of its own, with a grid and a navigator bound to
// it, as the main window binds them; the table is left closed.
struct PeopleControls {
  explicit PeopleControls(int rows) {
    fixture::MakePeople(dir.Path(), rows);
    table.DatabaseName = dir.Path();
    table.TableName = "People.DB";
    source.SetDataSet(&table);
    grid.SetDataSource(&source);
    navigator.SetDataSource(&source);
  }
  TempDir dir;
  TTable table;
  TDataSource source;
  TDBGrid grid;
  TDBNavigator navigator;
};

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
  TFastClock clock;  // each wait for the lock gives up at once, as after its bound
  PeopleControls controls(5);
  auto& [dir, table, source, grid, navigator] = controls;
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

// Rows "Id:Name" of a table file in row order, read with SQLite directly.
std::vector<std::string> StoredRows(const std::string& path) {
  return fixture::Strings(path, "SELECT Id || ':' || Name FROM People ORDER BY rowid");
}

void ClickRow(TDBGrid& grid, int row) {
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    grid.visualRect(grid.model()->index(row, 1)).center());
}

// Another program deletes a record above the rows the grid shows. The row the user clicks is
// the record that the navigator's buttons then act on, and the grid catches up with the table.
TEST(DataAwareControls, TheClickedRowIsTheRecordActedOnAfterAnotherProgramDeletedOneAbove) {
  using N = TDBNavigator;
  const struct {
    const char* what;
    std::vector<N::TNavigateBtn> buttons;
    const char* current;  // the dataset's record afterwards
    std::vector<std::string> stored;
  } cases[] = {
      {"delete",
       {N::nbDelete},
       "Person 5",
       {"1:Person 1", "3:Person 3", "5:Person 5", "6:Person 6"}},
      {"edit and post",
       {N::nbEdit, N::nbPost},
       "Renamed",
       {"1:Person 1", "3:Person 3", "4:Renamed", "5:Person 5", "6:Person 6"}},
      {"next",
       {N::nbNext},
       "Person 5",
       {"1:Person 1", "3:Person 3", "4:Person 4", "5:Person 5", "6:Person 6"}},
  };
  for (const auto& c : cases) {
    PeopleControls controls(6);
    auto& [dir, table, source, grid, navigator] = controls;
    navigator.ConfirmDelete = false;
    grid.resize(300, 250);
    grid.show();
    table.Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));  // its rows read
    fixture::Exec(dir.File("People.DB"), "DELETE FROM People WHERE Id = 2");

    std::vector<std::string> shown;
    Application().OnException = [&](const std::exception& e) { shown.push_back(e.what()); };
    ClickRow(grid, 3);  // shows "Person 4"
    QCoreApplication::processEvents();
    EXPECT_EQ(table.FieldByName("Name")->AsString(), "Person 4") << c.what;
    for (N::TNavigateBtn button : c.buttons) {
      if (button == N::nbPost) table.FieldByName("Name")->SetAsString("Renamed");
      navigator.Button(button)->click();
    }
    QCoreApplication::processEvents();
    Application().OnException = nullptr;
    EXPECT_TRUE(shown.empty()) << c.what << ": " << (shown.empty() ? "" : shown.front());
    EXPECT_EQ(StoredRows(dir.File("People.DB")), c.stored) << c.what;
    EXPECT_EQ(table.FieldByName("Name")->AsString(), c.current) << c.what;
    // The highlighted row shows the dataset's record.
    const QModelIndexList selected = grid.selectionModel()->selectedRows(1);
    ASSERT_EQ(selected.size(), 1) << c.what;
    EXPECT_EQ(selected.front().data().toString().toStdString(), c.current) << c.what;
    EXPECT_EQ(grid.model()->rowCount(), static_cast<int>(c.stored.size())) << c.what;
  }
}

// The clicked row's record was deleted by another program: the user is told, the grid shows the
// table as it is, and the dataset stays on its record.
TEST(DataAwareControls, AClickOnARecordAnotherProgramDeletedIsToldAndShowsTheTableAsItIs) {
  PeopleControls controls(6);
  auto& [dir, table, source, grid, navigator] = controls;
  grid.resize(300, 250);
  grid.show();
  table.Open();
  table.Next();  // Person 2
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  fixture::Exec(dir.File("People.DB"), "DELETE FROM People WHERE Id IN (1, 4)");

  std::vector<std::string> shown;
  Application().OnException = [&](const std::exception& e) { shown.push_back(e.what()); };
  ClickRow(grid, 3);  // showed "Person 4"
  QCoreApplication::processEvents();
  Application().OnException = nullptr;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.front(), "Record was deleted by another user");
  EXPECT_EQ(table.FieldByName("Name")->AsString(), "Person 2");
  QAbstractItemModel* model = grid.model();
  ASSERT_EQ(model->rowCount(), 4);
  EXPECT_EQ(model->index(0, 1).data().toString(), "Person 2");
  EXPECT_EQ(model->index(3, 1).data().toString(), "Person 6");
  EXPECT_EQ(grid.currentIndex().row(), 0);
  const QModelIndexList selected = grid.selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.front().row(), 0);

  // A record renamed meanwhile shows its stored name once it is clicked.
  fixture::Exec(dir.File("People.DB"), "UPDATE People SET Name = 'Renamed' WHERE Id = 3");
  ClickRow(grid, 1);
  EXPECT_EQ(table.FieldByName("Name")->AsString(), "Renamed");
  EXPECT_EQ(model->index(1, 1).data().toString(), "Renamed");
}

// A table damaged past its first rows opens; counting its records fails. The grid shows the rows
// that can be read and tells the damage once, also after a refresh that finds it again.
TEST(DataAwareControls, ATableFoundDamagedAfterOpeningShowsItsReadableRowsAndTellsItOnce) {
  PeopleControls controls(3000);
  auto& [dir, table, source, grid, navigator] = controls;
  const std::string path = dir.File("People.DB");
  const std::vector<std::string> pages =
      fixture::Strings(path,
                       "SELECT pageno FROM dbstat WHERE name = 'People' AND "
                       "pagetype = 'leaf' ORDER BY pageno");
  ASSERT_GT(pages.size(), 10u);
  const long damaged = std::stol(pages[pages.size() / 2]);
  {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp((damaged - 1) * 4096);
    for (int i = 0; i < 16; ++i) file.put('\xAA');  // the page's header: no longer a page
  }
  grid.resize(300, 250);
  grid.show();
  std::vector<std::string> shown;
  Application().OnException = [&](const std::exception& e) { shown.push_back(e.what()); };
  table.Open();  // the first rows read
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QCoreApplication::processEvents();
  QAbstractItemModel* model = grid.model();
  const int rows = model->rowCount();
  EXPECT_GT(rows, 256);
  EXPECT_LT(rows, 3000);
  EXPECT_EQ(model->index(0, 1).data().toString(), "Person 1");
  grid.scrollToBottom();
  QCoreApplication::processEvents();
  EXPECT_EQ(model->index(rows - 1, 1).data().toString(), QString("Person %1").arg(rows));
  QCoreApplication::processEvents();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.front().rfind("Table file is damaged", 0), 0u) << shown.front();

  navigator.Button(TDBNavigator::nbRefresh)->click();
  QCoreApplication::processEvents();
  Application().OnException = nullptr;
  EXPECT_EQ(model->rowCount(), rows);
  EXPECT_EQ(model->index(0, 1).data().toString(), "Person 1");
  EXPECT_EQ(shown.size(), 2u);  // the refresh found it again
}

// Another program's write lock on a table file, held until the object goes or Release.
class TExclusiveLock {
 public:
  explicit TExclusiveLock(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~TExclusiveLock() { Release(); }
  void Release() {
    if (db_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Rows not read yet when another program locks the table: one read finds the lock, the rows
// show blank and greyed, the lock is told once, and the rows are not read again (one wait for
// each cell froze the program) until the next data event, here the navigator's Refresh.
TEST(DataAwareControls, AGridOnALockedTableTriesOnceAndShowsItsRowsAgainAfterARefresh) {
  TFastClock clock;  // each wait for the lock gives up at once, as after its bound
  PeopleControls controls(5);
  auto& [dir, table, source, grid, navigator] = controls;
  table.Open();  // counted, but no row read: the grid was never painted
  QAbstractItemModel* model = grid.model();
  ASSERT_EQ(model->rowCount(), 5);

  std::vector<std::string> shown;
  Application().OnException = [&](const std::exception& e) { shown.push_back(e.what()); };
  TExclusiveLock lock(dir.File("People.DB"));
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < model->columnCount(); ++column)
      EXPECT_FALSE(model->index(row, column).data().isValid()) << row << "," << column;
  EXPECT_TRUE(model->index(4, 1).data(Qt::BackgroundRole).isValid());
  QCoreApplication::processEvents();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.front().rfind("Table is busy: another program is writing it", 0), 0u);

  lock.Release();
  EXPECT_FALSE(model->index(0, 1).data().isValid());  // not read again by itself
  navigator.Button(TDBNavigator::nbRefresh)->click();
  EXPECT_EQ(model->index(0, 1).data().toString(), "Person 1");
  EXPECT_EQ(model->index(4, 1).data().toString(), "Person 5");
  EXPECT_FALSE(model->index(4, 1).data(Qt::BackgroundRole).isValid());
  QCoreApplication::processEvents();
  Application().OnException = nullptr;
  EXPECT_EQ(shown.size(), 1u);
}

// The data-aware library drops a failed open silently; the navigator's Refresh then lets the
// user open the table once the other program lets go, with no restart. A dataset the program
// closed itself gets no such button.
TEST(DataAwareControls, ATableLockedAtStartUpOpensFromTheNavigatorsRefresh) {
  TFastClock clock;  // each wait for the lock gives up at once, as after its bound
  using N = TDBNavigator;
  PeopleControls controls(3);
  auto& [dir, table, source, grid, navigator] = controls;
  const auto enabled = [&](N::TNavigateBtn which) { return navigator.Button(which)->isEnabled(); };

  TExclusiveLock lock(dir.File("People.DB"));
  try {
    table.Open();
  } catch (const EDatabaseError&) {
  }
  ASSERT_FALSE(table.Active());
  EXPECT_TRUE(enabled(N::nbRefresh));
  EXPECT_FALSE(enabled(N::nbNext));

  std::vector<std::string> shown;
  Application().OnException = [&](const std::exception& e) { shown.push_back(e.what()); };
  navigator.Button(N::nbRefresh)->click();  // still locked: told, and may be tried again
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_FALSE(table.Active());
  EXPECT_TRUE(enabled(N::nbRefresh));

  lock.Release();
  navigator.Button(N::nbRefresh)->click();
  Application().OnException = nullptr;
  EXPECT_EQ(shown.size(), 1u);
  ASSERT_TRUE(table.Active());
  EXPECT_EQ(grid.model()->rowCount(), 3);
  EXPECT_TRUE(enabled(N::nbNext));

  table.Close();
  EXPECT_FALSE(enabled(N::nbRefresh));
}

// A grid over rows of texts of megabytes holds what a cell can show of each, not the texts; the
// record the dataset stands on, which edits and reports use, keeps its text whole, and moving
// through the rows does not take the cut texts for values another program changed.
TEST(DataAwareControls, AGridOverLongTextsHoldsWhatItsCellsShow) {
  TempDir dir;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("Notes.DB").c_str(), &db), SQLITE_OK);
  // 'a' and then 1,500,000 two-byte characters: 3 MB, and the cut falls inside a character.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE Notes (Id INTEGER, Body TEXT); WITH RECURSIVE n(i) AS "
                         "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6) INSERT INTO Notes "
                         "SELECT i, 'a' || replace(hex(zeroblob(1500000)), '00', '\u00e9') FROM n",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::size_t whole = 1 + 1'500'000;  // characters in the ANSI page
  TTable table;
  table.DatabaseName = dir.Path();
  table.TableName = "Notes.DB";
  TDataSource source;
  source.SetDataSet(&table);
  TDBGrid grid;
  grid.SetDataSource(&source);
  grid.resize(300, 200);
  grid.show();
  table.Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  TDataSetModel* model = grid.Model();
  ASSERT_EQ(model->rowCount(), 6);
  int resets = 0;
  QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });

  for (int row = 0; row < 6; ++row) {
    const QString shown = model->data(model->index(row, 1), Qt::DisplayRole).toString();
    EXPECT_EQ(shown, QStringLiteral("a") + QString(2047, QChar(0xE9))) << row;
  }
  EXPECT_LE(model->CachedBytes(), 6 * TDataSetModel::kCellBytes);
  EXPECT_EQ(table.FieldByName("Body")->AsString().size(), whole);

  grid.setCurrentIndex(model->index(3, 1));
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 4);
  EXPECT_EQ(table.FieldByName("Body")->AsString().size(), whole);
  EXPECT_EQ(resets, 0);
}

}  // namespace
