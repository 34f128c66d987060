// Two programs on one table: neither loses the other's work, and a lock is told as a lock.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>

#include "db/PeopleFixture.h"
#include "platform/db/BusyWait.h"
#include "platform/db/Table.h"
#include "support/ShortWaits.h"
#include "tools/PeopleTable.h"

using namespace qor;

namespace {

// Rows as "Id:Name:Prof", in row order, read with SQLite directly.
std::vector<std::string> Rows(const std::string& path) {
  return fixture::Strings(
      path, "SELECT Id || ':' || Name || ':' || ifnull(Prof, '') FROM People ORDER BY rowid");
}

void OpenOn(TTable& table, const std::string& folder) {
  table.DatabaseName = folder;
  table.TableName = "People.DB";
  table.Open();
}

// People 1..3, either as a plain SQLite table (row ids are reused after the last row goes) or
// as this layer creates tables (they never are).
void MakeTable(const std::string& folder, bool madeByLayer) {
  if (!madeByLayer) return fixture::MakePeople(folder, 3);
  TTable maker;
  maker.DatabaseName = folder;
  maker.TableName = "People.DB";
  maker.CreateTable(PeopleFields());
  fixture::Exec(folder + "/People.DB",
                "INSERT INTO People (Id, Name, Prof) VALUES (1, 'Person 1', 1), "
                "(2, 'Person 2', 2), (3, 'Person 3', 3)");
}

using fixture::ErrorOf;

// Program A stands on person 3 (and, for a post, has begun to edit it); program B then changes
// the table; A's post, edit or delete must fail with the stated error and leave B's work as it
// is. An edit begun after B's change starts from the stored record when the table's row ids are
// never reused; in a plain table, a record other than the one shown may be B's new one.
TEST(ConcurrentEdit, ChangesOfAnotherProgramAreNeverOverwritten) {
  const std::function<void(TTable&)> deleteLast = [](TTable& b) {
    b.Last();
    b.Delete();
  };
  const std::function<void(TTable&)> renameLast = [](TTable& b) {
    b.Last();
    b.Edit();
    b.FieldByName("Name")->SetAsString("Changed by B");
    b.Post();
  };
  const std::function<void(TTable&)> replaceLast = [&](TTable& b) {
    deleteLast(b);
    b.Insert();
    b.FieldByName("Id")->SetAsInteger(4);
    b.FieldByName("Name")->SetAsString("Inserted by B");
    b.Post();
  };
  enum Act { kPost, kEdit, kDelete };  // kPost: A posts a new Prof over the edit begun before
  struct Case {
    const char* what;
    bool madeByLayer;
    Act act;
    std::function<void(TTable&)> other;
    const char* error;
    std::vector<std::string> rows;
  } cases[] = {
      {"post of a deleted row",
       false,
       kPost,
       deleteLast,
       "Record was deleted by another user",
       {"1:Person 1:1", "2:Person 2:2"}},
      {"post of a changed row",
       false,
       kPost,
       renameLast,
       "Record changed by another user",
       {"1:Person 1:1", "2:Person 2:2", "3:Changed by B:3"}},
      {"post of a row whose id another insert took",
       false,
       kPost,
       replaceLast,
       "Record changed by another user",
       {"1:Person 1:1", "2:Person 2:2", "4:Inserted by B:"}},
      {"post of a replaced row, keys never reused",
       true,
       kPost,
       replaceLast,
       "Record was deleted by another user",
       {"1:Person 1:1", "2:Person 2:2", "4:Inserted by B:"}},
      {"post of a changed row, keys never reused",
       true,
       kPost,
       renameLast,
       "Record changed by another user",
       {"1:Person 1:1", "2:Person 2:2", "3:Changed by B:3"}},
      {"delete of a deleted row",
       false,
       kDelete,
       deleteLast,
       "Record was deleted by another user",
       {"1:Person 1:1", "2:Person 2:2"}},
      {"delete of a changed row",
       false,
       kDelete,
       renameLast,
       "Record changed by another user",
       {"1:Person 1:1", "2:Person 2:2", "3:Changed by B:3"}},
      {"delete of a row whose id another insert took",
       false,
       kDelete,
       replaceLast,
       "Record changed by another user",
       {"1:Person 1:1", "2:Person 2:2", "4:Inserted by B:"}},
      {"edit of a row whose id another insert took",
       false,
       kEdit,
       replaceLast,
       "Record was deleted by another user",
       {"1:Person 1:1", "2:Person 2:2", "4:Inserted by B:"}},
      {"edit of a deleted row",
       false,
       kEdit,
       deleteLast,
       "Record was deleted by another user",
       {"1:Person 1:1", "2:Person 2:2"}},
      {"edit of a changed row, keys never reused",
       true,
       kEdit,
       renameLast,
       "no error",
       {"1:Person 1:1", "2:Person 2:2", "3:Changed by B:77"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    MakeTable(dir.Path(), c.madeByLayer);
    TTable a, b;
    a.setObjectName("A");
    OpenOn(a, dir.Path());
    a.Last();
    if (c.act == kPost) a.Edit();
    OpenOn(b, dir.Path());
    c.other(b);
    if (c.act == kDelete) {
      EXPECT_EQ(ErrorOf([&] { a.Delete(); }), std::string("A: ") + c.error) << c.what;
      EXPECT_EQ(a.FieldByName("Id")->AsInteger(), 3) << c.what;
    } else if (c.act == kEdit) {
      const std::string error = ErrorOf([&] {
        a.Edit();
        a.FieldByName("Prof")->SetAsInteger(77);
        a.Post();
      });
      EXPECT_EQ(error, c.error == std::string("no error") ? c.error : std::string("A: ") + c.error)
          << c.what;
      if (error != "no error") {
        EXPECT_EQ(a.State(), TDataSetState::dsBrowse) << c.what;
        EXPECT_EQ(a.FieldByName("Name")->AsString(), "Person 3") << c.what;
      }
    } else {
      a.FieldByName("Prof")->SetAsInteger(77);
      EXPECT_EQ(ErrorOf([&] { a.Post(); }), std::string("A: ") + c.error) << c.what;
      // The user's edit waits in the buffer, to be cancelled or tried again.
      EXPECT_EQ(a.State(), TDataSetState::dsEdit) << c.what;
      EXPECT_EQ(a.FieldByName("Prof")->AsInteger(), 77) << c.what;
      a.Cancel();
    }
    EXPECT_EQ(Rows(dir.File("People.DB")), c.rows) << c.what;
  }
}

// The same post succeeds when nobody came between, and writes only what A changed: B's change
// to another field of the same record made before A began is kept.
TEST(ConcurrentEdit, AnEditBeginsFromTheStoredRecordAndWritesOnlyItsFields) {
  TempDir dir;
  MakeTable(dir.Path(), true);
  TTable a, b;
  OpenOn(a, dir.Path());
  OpenOn(b, dir.Path());
  b.Edit();
  b.FieldByName("Name")->SetAsString("Renamed by B");
  b.Post();
  a.Edit();  // A still showed "Person 1": the edit starts from B's record
  EXPECT_EQ(a.FieldByName("Name")->AsString(), "Renamed by B");
  a.FieldByName("Prof")->SetAsInteger(9);
  a.Post();
  EXPECT_EQ(Rows(dir.File("People.DB")),
            (std::vector<std::string>{"1:Renamed by B:9", "2:Person 2:2", "3:Person 3:3"}));
}

TEST(ConcurrentEdit, AWriteLockIsBusyNotDamageAndTheWaitIsBounded) {
  TempDir dir;
  fixture::MakePeople(dir.Path(), 3);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("People.DB").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  TTable table;
  TFastClock clock;  // the wait's sleeps pass at once
  const auto start = clock.Now();
  const std::string error = ErrorOf([&] { OpenOn(table, dir.Path()); });
  const double waited = std::chrono::duration<double>(clock.Now() - start).count();
  EXPECT_EQ(error, "Table is busy: another program is writing it: " + dir.File("People.DB"));
  EXPECT_GE(waited, 2.0);  // a short lock is waited out
  EXPECT_LT(waited, 3.5);  // a long one does not freeze the program
  EXPECT_FALSE(table.Active());
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  table.Open();
  EXPECT_EQ(table.RecordCount(), 3);
}

// A user action of several steps (a report: go to the first record, come back, redraw) answers a
// lock once, after one wait, and not after a wait at each step.
TEST(ConcurrentEdit, OneActionWaitsForALockOnceNotAtEachStep) {
  TempDir dir;
  fixture::MakePeople(dir.Path(), 3);
  TTable table;
  OpenOn(table, dir.Path());
  table.Next();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("People.DB").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto seconds = [](TClock::Duration d) { return std::chrono::duration<double>(d).count(); };
  {
    TFastClock clock;  // the wait's sleeps pass at once
    TBusyWaitScope action;
    const auto start = clock.Now();
    const std::vector<std::function<void()>> steps = {
        [&] { table.Last(); }, [&] { table.RecordCount(); }, [&] { table.Refresh(); }};
    for (const auto& step : steps)
      EXPECT_NE(ErrorOf(step).find("Table is busy: another program is writing it"),
                std::string::npos);
    const double waited = seconds(clock.Now() - start);
    EXPECT_GE(waited, 2.0);  // the first step waited for the lock
    EXPECT_LT(waited, 3.0);  // the others did not wait again
  }
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 2);

  // The next action has its own wait, and a lock let go during it is waited out.
  std::thread writer([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  {
    TBusyWaitScope action;
    EXPECT_EQ(ErrorOf([&] { table.Last(); }), "no error");
  }
  writer.join();
  sqlite3_close(other);
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 3);
}

// A long action (a report walking a large table) meets other programs' brief writes now and
// then: each is waited out, however long ago the first one was. The shared budget is for a
// lock that does not go away, not for the whole action.
TEST(ConcurrentEdit, BriefLocksDuringALongActionAreEachWaitedOut) {
  TempDir dir;
  fixture::MakePeople(dir.Path(), 3);
  TTable table;
  OpenOn(table, dir.Path());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("People.DB").c_str(), &other), SQLITE_OK);
  TFastClock clock(TFastClock::TSleeps::Real);  // each lock is waited out in real time
  TBusyWaitScope action;
  for (int lock = 0; lock < 3; ++lock) {
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread writer([other] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    EXPECT_EQ(ErrorOf([&] { table.Refresh(); }), "no error") << "lock " << lock;
    writer.join();
    // The walk goes on past the first wait's budget before the next write comes.
    if (lock == 0) clock.Advance(std::chrono::milliseconds(2100));
  }
  sqlite3_close(other);
}

}  // namespace
