// One table of cases run on both kinds of database: table files, and a PostgreSQL server's
// database (the private server that ctest starts; its connection string is in the file
// QOR_PG_CONNINFO names).
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "db/PeopleFixture.h"
#include "db/PrivateServer.h"
#include "db/ServerSchema.h"
#include "platform/db/DBConsts.h"
#include "platform/db/Query.h"
#include "platform/db/ServerQuery.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "support/ShortWaits.h"

using namespace qor;

namespace {

// A database holding the people table, and SQL run on it by another program.
class TBackEnd {
 public:
  virtual ~TBackEnd() = default;
  // People 1..rows as fixture::MakePeople makes them.
  virtual void MakePeople(long rows) = 0;
  virtual void Exec(const std::string& sql) = 0;
  virtual std::string DatabaseName() const = 0;
  // Another program takes the table's write lock (readers may still read) until the answer goes.
  virtual std::shared_ptr<void> HoldWriteLock() = 0;
};

class TFileBackEnd : public TBackEnd {
 public:
  void MakePeople(long rows) override { fixture::MakePeople(dir_.Path(), rows); }
  void Exec(const std::string& sql) override { fixture::Exec(dir_.File("People.DB"), sql); }
  std::string DatabaseName() const override { return dir_.Path(); }
  std::shared_ptr<void> HoldWriteLock() override {
    sqlite3* other = nullptr;
    if (sqlite3_open(dir_.File("People.DB").c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot lock the table file");
    return std::shared_ptr<void>(other, [](void* db) {
      sqlite3_exec(static_cast<sqlite3*>(db), "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(static_cast<sqlite3*>(db));
    });
  }

 private:
  TempDir dir_;
};

// A schema of its own on the test server for each test (tests run side by side), reached
// through a session alias whose connection string sets it as the search path.
class TServerBackEnd : public TBackEnd {
 public:
  explicit TServerBackEnd(const std::string& connection) : schema_(connection) {
    static std::atomic<int> serial{0};
    alias_ = "PG_" + std::to_string(getpid()) + "_" + std::to_string(++serial);
    Session().AddStandardAlias(alias_, schema_.Connection(), "POSTGRESQL");
  }
  void MakePeople(long rows) override {
    Exec(
        "CREATE TABLE \"People\" (\"__RowKey\" bigserial PRIMARY KEY, \"Id\" integer, "
        "\"Name\" varchar(40), \"Prof\" smallint, \"Continent\" smallint, \"Country\" smallint, "
        "\"Pasport\" varchar(40))");
    Exec(
        "INSERT INTO \"People\" (\"Id\", \"Name\", \"Prof\", \"Continent\", \"Country\", "
        "\"Pasport\") SELECT i, 'Person ' || i, i % 7, i % 5, i % 50, 'P-' || i "
        "FROM generate_series(1, " +
        std::to_string(rows) + ") AS i ORDER BY i");
  }
  // The same SQL as on a table file: its unquoted names are the columns' names.
  void Exec(const std::string& sql) override {
    std::string quoted = sql;
    for (const char* name : {"People", "Id", "Name", "Prof", "Pasport"}) {
      const std::string word = name;
      for (std::size_t at = 0; (at = quoted.find(word, at)) != std::string::npos;) {
        const bool inside = (at > 0 && (std::isalnum(quoted[at - 1]) || quoted[at - 1] == '"' ||
                                        quoted[at - 1] == '\'' || quoted[at - 1] == '-')) ||
                            std::isalnum(quoted[at + word.size()]) ||
                            quoted[at + word.size()] == '"';
        if (inside) {
          at += word.size();
          continue;
        }
        quoted.replace(at, word.size(), "\"" + word + "\"");
        at += word.size() + 2;
      }
    }
    schema_.Exec(quoted);
  }
  std::string DatabaseName() const override { return alias_; }
  // The connection string of the alias (its search path is the test's schema).
  const std::string& Connection() const { return schema_.Connection(); }
  std::vector<std::string> Strings(const std::string& sql) { return schema_.Strings(sql); }
  // Another connection to the schema, inside a transaction that holds the table's lock.
  std::shared_ptr<void> HoldWriteLock() override {
    std::shared_ptr<PGconn> other(PQconnectdb(schema_.Connection().c_str()), &PQfinish);
    PGresult* result = PQexec(other.get(), "BEGIN; LOCK TABLE \"People\" IN EXCLUSIVE MODE");
    const bool locked = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string message = PQerrorMessage(other.get());
    PQclear(result);
    if (!locked) throw std::runtime_error("test server: cannot lock People: " + message);
    return other;
  }

 private:
  TServerSchema schema_;
  std::string alias_;
};

enum class TKind { File, Server };

class BackEndTest : public ::testing::TestWithParam<TKind> {
 protected:
  void SetUp() override {
    if (GetParam() == TKind::File) {
      db = std::make_unique<TFileBackEnd>();
      return;
    }
    const std::string connection = TestServerConnection();
    if (connection.empty()) GTEST_SKIP() << "no test server (QOR_PG_CONNINFO is not set)";
    db = std::make_unique<TServerBackEnd>(connection);
  }
  void Open(TTable& table) {
    table.DatabaseName = db->DatabaseName();
    table.TableName = "People.DB";
    table.Open();
  }
  std::vector<std::string> Names(TTable& table) {
    std::vector<std::string> names;
    for (table.First(); !table.Eof(); table.Next())
      names.push_back(table.FieldByName("Name")->AsString());
    return names;
  }

  std::unique_ptr<TBackEnd> db;
};

using fixture::ErrorOf;

TEST_P(BackEndTest, FieldsAndAWalkFollowTheTable) {
  db->MakePeople(600);  // more rows than one page of reads
  TTable table;
  Open(table);
  const struct {
    const char* name;
    TFieldType type;
    int size;
  } expected[] = {{"Id", TFieldType::ftInteger, 0},       {"Name", TFieldType::ftString, 40},
                  {"Prof", TFieldType::ftSmallint, 0},    {"Continent", TFieldType::ftSmallint, 0},
                  {"Country", TFieldType::ftSmallint, 0}, {"Pasport", TFieldType::ftString, 40}};
  ASSERT_EQ(table.FieldCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(table.Fields(i)->FieldName, expected[i].name);
    EXPECT_EQ(table.Fields(i)->DataType, expected[i].type) << expected[i].name;
    EXPECT_EQ(table.Fields(i)->Size, expected[i].size) << expected[i].name;
  }
  EXPECT_EQ(table.RecordCount(), 600);
  const std::vector<std::string> names = Names(table);
  ASSERT_EQ(names.size(), 600u);
  for (int i = 0; i < 600; ++i) ASSERT_EQ(names[i], "Person " + std::to_string(i + 1));
  EXPECT_LT(table.RowsRead(), 2 * 600u);  // read once, page by page

  table.Last();
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 600);
  table.Prior();
  EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 599);
  EXPECT_EQ(table.RecNo(), 598);  // counted from 0
  table.SetRecNo(299);
  EXPECT_EQ(table.FieldByName("Pasport")->AsString(), "P-300");
  std::vector<TRecord> records;
  table.ReadRecords(10, 3, records);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0][0], TValue{int64_t{11}});
  EXPECT_EQ(table.Lookup("Pasport", std::string("P-42"), "Name"), TValue{std::string("Person 42")});
  EXPECT_EQ(table.Lookup("Id", int64_t{9999}, "Name"), TValue{});
}

TEST_P(BackEndTest, AnEmptyTableHasNoRecords) {
  db->MakePeople(0);
  TTable table;
  Open(table);
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(table.RecordCount(), 0);
}

TEST_P(BackEndTest, APostWritesOnlyTheChangedFieldsAndIsReadBack) {
  db->MakePeople(3);
  TTable table;
  Open(table);
  table.Next();
  table.Edit();
  table.FieldByName("Prof")->SetAsInteger(5);
  table.Post();
  table.Append();
  table.FieldByName("Id")->SetAsInteger(4);
  table.FieldByName("Name")->SetAsString("Person 4");
  table.Post();
  TTable other;
  Open(other);
  other.Next();
  EXPECT_EQ(other.FieldByName("Prof")->AsInteger(), 5);
  EXPECT_EQ(other.FieldByName("Name")->AsString(), "Person 2");
  other.Last();
  EXPECT_EQ(other.FieldByName("Name")->AsString(), "Person 4");
  EXPECT_TRUE(other.FieldByName("Prof")->IsNull());
  EXPECT_EQ(other.RecordCount(), 4);
}

// Another program changes or deletes the record between our edit's start and its post, or
// before our delete: the error says which, nothing is overwritten, the user's values stay.
TEST_P(BackEndTest, AnotherProgramsChangeIsNeverOverwritten) {
  const struct {
    const char* peer;
    bool deleting;  // we delete instead of editing
    const char* error;
    const char* storedName;  // of Id 2 afterwards; empty: gone
  } cases[] = {
      {"UPDATE People SET Name = 'Theirs' WHERE Id = 2", false, dbconsts::SRecordChanged, "Theirs"},
      {"DELETE FROM People WHERE Id = 2", false, dbconsts::SRecordDeleted, ""},
      {"UPDATE People SET Prof = 6 WHERE Id = 2", true, dbconsts::SRecordChanged, "Person 2"},
      {"DELETE FROM People WHERE Id = 2", true, dbconsts::SRecordDeleted, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.peer) + (c.deleting ? " before our delete" : " during our edit"));
    db->Exec("DROP TABLE IF EXISTS People");
    db->MakePeople(3);
    TTable table;
    Open(table);
    table.Next();
    if (!c.deleting) {
      table.Edit();
      table.FieldByName("Pasport")->SetAsString("Mine");
    }
    db->Exec(c.peer);
    const std::string error = ErrorOf([&] { c.deleting ? table.Delete() : table.Post(); });
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    if (!c.deleting) {
      EXPECT_EQ(table.State(), TDataSetState::dsEdit);
      EXPECT_EQ(table.FieldByName("Pasport")->AsString(), "Mine");
      table.Cancel();
    }
    table.Close();
    TTable check;
    Open(check);
    std::string stored;
    for (check.First(); !check.Eof(); check.Next())
      if (check.FieldByName("Id")->AsInteger() == 2) {
        stored = check.FieldByName("Name")->AsString();
        EXPECT_NE(check.FieldByName("Pasport")->AsString(), "Mine");
      }
    EXPECT_EQ(stored, c.storedName);
  }
}

// Another program adds or removes records while ours (Id 5 of 10) is shown: Refresh finds ours
// again by its key, not by its place (or, when it is gone, the one after it, else the one
// before), and its neighbours, its number and the count are the table's as the other program
// left it.
TEST_P(BackEndTest, RefreshFindsTheRecordByKeyAmongAnotherProgramsChanges) {
  const struct {
    const char* peer;
    int64_t current, prior, next;  // Ids; next 0: the current record is the last
    int64_t recNo, count;
  } cases[] = {
      {"INSERT INTO People (Id, Name) VALUES (11, 'Person 11')", 5, 4, 6, 4, 11},
      {"DELETE FROM People WHERE Id < 4", 5, 4, 6, 1, 7},
      {"DELETE FROM People WHERE Id IN (4, 6)", 5, 3, 7, 3, 8},
      {"DELETE FROM People WHERE Id = 5", 6, 4, 7, 4, 9},
      {"DELETE FROM People WHERE Id >= 5", 4, 3, 0, 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.peer);
    db->Exec("DROP TABLE IF EXISTS People");
    db->MakePeople(10);
    TTable table;
    Open(table);
    table.SetRecNo(4);
    ASSERT_EQ(table.FieldByName("Id")->AsInteger(), 5);
    db->Exec(c.peer);
    table.Refresh();
    EXPECT_EQ(table.FieldByName("Id")->AsInteger(), c.current);
    EXPECT_EQ(table.RecNo(), c.recNo);
    EXPECT_EQ(table.RecordCount(), c.count);
    table.Prior();
    EXPECT_EQ(table.FieldByName("Id")->AsInteger(), c.prior);
    table.Next();
    table.Next();
    if (c.next) {
      EXPECT_EQ(table.FieldByName("Id")->AsInteger(), c.next);
    } else {
      EXPECT_TRUE(table.Eof());
      EXPECT_EQ(table.FieldByName("Id")->AsInteger(), c.current);
    }
    EXPECT_EQ(Names(table).size(), static_cast<std::size_t>(c.count));
  }
}

// A query's result (names quoted, as both databases read them): its fields, a walk across pages,
// moves back and by number, a lookup, and the record found again by its key when the query runs
// again after another program's changes. On a server the result is read a page at a time.
TEST_P(BackEndTest, AQueryWalksItsResultAndFindsItsRecordAgainByKey) {
  db->MakePeople(600);
  TQuery query;
  query.DatabaseName = db->DatabaseName();
  query.SQL = "SELECT * FROM \"People\" WHERE \"Prof\" <> 0 ORDER BY \"Id\" DESC";
  query.Open();
  ASSERT_EQ(query.FieldCount(), 6);
  EXPECT_EQ(query.Fields(1)->FieldName, "Name");
  EXPECT_EQ(query.Fields(1)->Size, 40);
  EXPECT_EQ(query.Fields(2)->DataType, TFieldType::ftSmallint);
  if (GetParam() == TKind::Server) {
    EXPECT_LE(query.RowsRead(), 256u);  // one page, not the result
  }
  std::vector<int64_t> ids;
  for (query.First(); !query.Eof(); query.Next())
    ids.push_back(query.FieldByName("Id")->AsInteger());
  std::vector<int64_t> expected;
  for (int64_t id = 600; id >= 1; --id)
    if (id % 7) expected.push_back(id);
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(query.RecordCount(), static_cast<int64_t>(expected.size()));
  query.Last();
  EXPECT_EQ(query.FieldByName("Id")->AsInteger(), 1);
  query.Prior();
  EXPECT_EQ(query.FieldByName("Id")->AsInteger(), 2);
  query.SetRecNo(300);
  EXPECT_EQ(query.FieldByName("Id")->AsInteger(), expected[300]);
  std::vector<TRecord> records;
  query.ReadRecords(1, 2, records);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1][0], TValue{int64_t{598}});
  EXPECT_EQ(query.Lookup("Pasport", std::string("P-43"), "Name"), TValue{std::string("Person 43")});

  // Ours is Id 300; the rows before it go, and then ours: run again, the query comes back to
  // ours by its key, then to the one that followed it.
  query.SetRecNo(257);
  ASSERT_EQ(query.FieldByName("Id")->AsInteger(), 300);
  for (const auto& [peer, id] :
       {std::pair<const char*, int64_t>{"DELETE FROM People WHERE Id > 400", 300},
        {"DELETE FROM People WHERE Id = 300", 299}}) {
    SCOPED_TRACE(peer);
    db->Exec(peer);
    TBookmark mark = query.GetBookmark();
    query.Close();
    query.Open();
    query.GotoBookmark(mark);
    query.FreeBookmark(mark);
    EXPECT_EQ(query.FieldByName("Id")->AsInteger(), id);
  }
  EXPECT_EQ(query.RecNo(), 85);  // 400 down to 300, less the multiples of 7 and 300 itself
}

// A query's parameter takes the value of the master's field of its name, and the query runs
// again as the master moves.
TEST_P(BackEndTest, AQueryFollowsItsMastersValue) {
  db->MakePeople(20);
  TTable master;
  Open(master);
  TDataSource source;
  source.SetDataSet(&master);
  TQuery query;
  query.DatabaseName = db->DatabaseName();
  query.SQL = "SELECT \"Id\", \"Name\" FROM \"People\" WHERE \"Prof\" = :Prof ORDER BY \"Id\"";
  query.SetDataSource(&source);
  query.Open();
  auto ids = [&] {
    std::vector<int64_t> ids;
    for (query.First(); !query.Eof(); query.Next())
      ids.push_back(query.FieldByName("Id")->AsInteger());
    return ids;
  };
  EXPECT_EQ(ids(), (std::vector<int64_t>{1, 8, 15}));
  master.Next();
  EXPECT_EQ(ids(), (std::vector<int64_t>{2, 9, 16}));
}

// A query's :Name parameters become the server's numbered ones; text that only looks like one
// stays as written.
TEST(ServerDatabase, ParametersAreNumberedOutsideStringsCommentsAndCasts) {
  const struct {
    const char* sql;
    const char* numbered;
    std::vector<std::string> names;
  } cases[] = {
      {"SELECT * FROM t WHERE a = :Prof AND b = :Name OR c = :prof",
       "SELECT * FROM t WHERE a = $1 AND b = $2 OR c = $1",
       {"Prof", "Name"}},
      {"SELECT ':x', \":y\", a::text FROM t -- :z\nWHERE /* :w */ a = :v",
       "SELECT ':x', \":y\", a::text FROM t -- :z\nWHERE /* :w */ a = $1",
       {"v"}},
      {"SELECT 'it''s :x' || a:b FROM t", "SELECT 'it''s :x' || a:b FROM t", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    EXPECT_EQ(qor::NumberedParameters(c.sql, names), c.numbered);
    EXPECT_EQ(names, c.names) << c.sql;
  }
}

// The SQL names no key, as users write it; another program then inserts a row before the record
// and renames it. The query run again still finds it, by the key it carries unseen; and a key
// carried unseen never changes what a query answers.
TEST_P(BackEndTest, AQueryFindsItsRecordAgainWithoutTheKeyInTheSql) {
  db->MakePeople(6);
  TQuery query;
  query.DatabaseName = db->DatabaseName();
  query.SQL = "SELECT \"Id\", \"Name\" FROM \"People\" ORDER BY \"Name\"";
  query.Open();
  query.Next();
  query.Next();  // Person 3
  TBookmark third = query.GetBookmark();
  db->Exec(
      "INSERT INTO People (Id, Name) VALUES (7, 'Aaron');"
      "UPDATE People SET Name = 'Person 3, renamed' WHERE Id = 3");
  query.Close();
  query.Open();
  query.GotoBookmark(third);
  query.FreeBookmark(third);
  EXPECT_EQ(query.FieldByName("Id")->AsInteger(), 3);
  EXPECT_EQ(query.FieldByName("Name")->AsString(), "Person 3, renamed");
  EXPECT_EQ(query.FieldCount(), 2);

  const struct {
    const char* sql;
    std::vector<std::string> rows;  // the first field of each row
  } cases[] = {
      {"SELECT DISTINCT \"Continent\" FROM \"People\" WHERE \"Id\" < 7 ORDER BY 1",
       {"0", "1", "2", "3", "4"}},
      {"SELECT \"Continent\" FROM \"People\" GROUP BY \"Continent\" HAVING count(*) > 1", {"1"}},
      {"SELECT max(\"Id\") FROM \"People\"", {"7"}},
      {"SELECT \"Name\", \"Id\" FROM \"People\" WHERE \"Id\" > 5 ORDER BY 2 DESC",
       {"Aaron", "Person 6"}},
      {"SELECT 'from (' AS \"from\", \"Name\" FROM \"People\" /* FROM */ WHERE \"Id\" = 2",
       {"from ("}},
      {"SELECT * FROM (SELECT \"Name\" FROM \"People\" ORDER BY \"Id\" DESC LIMIT 1) AS l",
       {"Aaron"}},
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

TEST_P(BackEndTest, AQueryWithBadSqlIsADatabaseErrorAndStaysClosed) {
  db->MakePeople(3);
  TQuery query;
  query.DatabaseName = db->DatabaseName();
  query.SQL = "SELECT nothing FROM \"People\"";
  const std::string error = ErrorOf([&] { query.Open(); });
  EXPECT_NE(error.find("nothing"), std::string::npos) << error;
  // What the server quotes of the statement is the user's SQL, not what the layer runs it in.
  EXPECT_EQ(error.find("qor_"), std::string::npos) << error;
  EXPECT_EQ(error.find("DECLARE"), std::string::npos) << error;
  EXPECT_FALSE(query.Active());
  query.SQL = "SELECT \"Name\" FROM \"People\" WHERE \"Id\" = 3";
  query.Open();
  EXPECT_EQ(query.FieldByName("Name")->AsString(), "Person 3");
}

// A post while another program holds the table's write lock waits a bounded time, says the
// table is busy and keeps the user's values; it goes through once the lock is let go.
TEST_P(BackEndTest, APostWaitsABoundedTimeForALock) {
  db->MakePeople(3);
  TWaitBounds bounds = WaitBounds();
  bounds.tableBusy = std::chrono::milliseconds(300);
  TShortWaits shortWaits(bounds);
  TTable table;
  Open(table);
  table.Edit();
  table.FieldByName("Name")->SetAsString("Mine");
  std::shared_ptr<void> lock = db->HoldWriteLock();
  const auto start = std::chrono::steady_clock::now();
  const std::string error = ErrorOf([&] { table.Post(); });
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_NE(error.find(dbconsts::STableBusy), std::string::npos) << error;
  EXPECT_LT(waited, 2.0);
  EXPECT_EQ(table.State(), TDataSetState::dsEdit);
  EXPECT_EQ(table.FieldByName("Name")->AsString(), "Mine");
  lock.reset();
  table.Post();
  TTable other;
  Open(other);
  EXPECT_EQ(other.FieldByName("Name")->AsString(), "Mine");
}

TEST_P(BackEndTest, ADetailFollowsItsMaster) {
  db->MakePeople(20);
  TTable master, detail;
  Open(master);
  TDataSource source;
  source.SetDataSet(&master);
  detail.SetMasterSource(&source);
  detail.MasterFields = "Prof";
  Open(detail);
  auto ids = [&] {
    std::vector<int64_t> ids;
    for (detail.First(); !detail.Eof(); detail.Next())
      ids.push_back(detail.FieldByName("Id")->AsInteger());
    return ids;
  };
  EXPECT_EQ(ids(), (std::vector<int64_t>{1, 8, 15}));
  master.Next();
  EXPECT_EQ(ids(), (std::vector<int64_t>{2, 9, 16}));
  EXPECT_EQ(detail.RecordCount(), 3);
}

// A server that refuses the connection: the error names the alias and the server's reason.
TEST(ServerDatabase, AConnectionRefusedNamesTheAliasAndTheReason) {
  const std::string connection = TestServerConnection();
  if (connection.empty()) GTEST_SKIP() << "no test server (QOR_PG_CONNINFO is not set)";
  const struct {
    const char* alias;
    const char* change;
    const char* reason;
  } cases[] = {
      {"WrongPassword", " password=wrong", "password authentication failed"},
      {"NoSuchDatabase", " dbname=no_such_database", "\"no_such_database\" does not exist"},
  };
  for (const auto& c : cases) {
    Session().AddStandardAlias(c.alias, connection + c.change, "POSTGRESQL");
    TTable table;
    table.DatabaseName = c.alias;
    table.TableName = "People.DB";
    const std::string error = ErrorOf([&] { table.Open(); });
    EXPECT_NE(error.find(std::string("database ") + c.alias), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(table.Active());
  }
}

// The demo's people loaded into a server database hold the same rows, byte for byte, as the
// table file made from the same text; a second load replaces them rather than adding to them,
// and the database layer walks the result.
TEST(ServerDatabase, MakePeopleDBLoadsTheSameRowsAsIntoAFile) {
  const std::string connection = TestServerConnection();
  if (connection.empty()) GTEST_SKIP() << "no test server (QOR_PG_CONNINFO is not set)";
  TempDir dir;
  TServerBackEnd server(connection);
  ASSERT_EQ(RunProgram({MAKE_PEOPLE_DB, PEOPLE_TXT, dir.Path()}), 0);
  ASSERT_EQ(RunProgram({MAKE_PEOPLE_DB, PEOPLE_TXT, "--server", server.Connection()}), 0);
  ASSERT_EQ(RunProgram({MAKE_PEOPLE_DB, PEOPLE_TXT, "--server", server.Connection()}), 0);

  const char* row =
      "Id || ';' || Name || ';' || Prof || ';' || Continent || ';' || Country || ';' || Pasport";
  const std::vector<std::string> inFile = fixture::Strings(
      dir.File("People.DB"), std::string("SELECT ") + row + " FROM People ORDER BY rowid");
  std::string quoted = row;
  for (const char* name : {"Id", "Name", "Prof", "Continent", "Country", "Pasport"})
    quoted.replace(quoted.find(name), std::string(name).size(), "\"" + std::string(name) + "\"");
  const std::vector<std::string> onServer =
      server.Strings("SELECT " + quoted + " FROM \"People\" ORDER BY \"__RowKey\"");
  ASSERT_GT(inFile.size(), 300u);
  EXPECT_EQ(onServer, inFile);

  TTable table;
  table.DatabaseName = server.DatabaseName();
  table.TableName = "People.DB";
  table.Open();
  EXPECT_EQ(table.RecordCount(), static_cast<int>(inFile.size()));
  table.Last();
  EXPECT_EQ(std::to_string(table.FieldByName("Id")->AsInteger()),
            inFile.back().substr(0, inFile.back().find(';')));
}

// The server goes away in the middle of an edit, stopped or frozen: the post fails within the
// bound and says which database, the user's value stays in the form, and once the server is back
// the next post connects again and goes through.
TEST(ServerDatabase, AServerGoneMidEditIsToldAndTheNextActionReconnects) {
  qor::TPrivateServer server;
  const std::string connection = server.Connection();
  const struct {
    const char* how;
    const char* error;
  } cases[] = {{"stop", "lost"}, {"freeze", "does not answer"}};
  TWaitBounds bounds = WaitBounds();
  bounds.tableBusy = std::chrono::milliseconds(300);
  bounds.databaseAnswer = std::chrono::milliseconds(1500);
  TShortWaits shortWaits(bounds);
  // Moved on past the memory of a server that did not answer, as a user's next action comes.
  TFastClock clock(TFastClock::TSleeps::Real);
  TServerBackEnd db(connection);
  db.MakePeople(600);  // more than a page of a query's result
  // A query's result, held with the connection, is gone with it: reading on says so, and the
  // query opened again reads the table.
  TQuery query;
  query.DatabaseName = db.DatabaseName();
  query.SQL = "SELECT \"Id\" FROM \"People\" ORDER BY \"Id\"";
  query.Open();
  ASSERT_TRUE(server.Stop());
  ASSERT_TRUE(server.Resume());
  for (int i = 0; i < 300 && !query.Eof(); ++i) ErrorOf([&] { query.Next(); });
  const std::string lost = ErrorOf([&] { query.Next(); });
  EXPECT_NE(lost.find("open the query again"), std::string::npos) << lost;
  query.Close();
  query.Open();
  query.Last();
  EXPECT_EQ(query.FieldByName("Id")->AsInteger(), 600);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TTable table;
    table.DatabaseName = db.DatabaseName();
    table.TableName = "People.DB";
    table.Open();
    table.Edit();
    table.FieldByName("Name")->SetAsString(std::string("Mine after ") + c.how);
    std::vector<pid_t> pids;
    if (std::string(c.how) == "stop")
      ASSERT_TRUE(server.Stop());
    else
      pids = server.Freeze();
    const auto start = std::chrono::steady_clock::now();
    const std::string error = ErrorOf([&] { table.Post(); });
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("database " + db.DatabaseName()), std::string::npos) << error;
    EXPECT_LT(waited, 3.0);
    EXPECT_EQ(table.State(), TDataSetState::dsEdit);
    EXPECT_EQ(table.FieldByName("Name")->AsString(), std::string("Mine after ") + c.how);
    if (std::string(c.how) == "stop")
      ASSERT_TRUE(server.Resume());
    else
      qor::TPrivateServer::Thaw(pids);
    clock.Advance(bounds.databaseQuiet);
    table.Post();
    TTable check;
    check.DatabaseName = db.DatabaseName();
    check.TableName = "People.DB";
    check.Open();
    EXPECT_EQ(check.FieldByName("Name")->AsString(), std::string("Mine after ") + c.how);

    // A new record whose answer never came may have been stored all the same (a frozen server
    // runs the statement once it goes on): posting it again stores it once, with the values
    // the user gave last. A delete whose answer never came, made again, is found done.
    const auto away = [&] {
      if (std::string(c.how) == "stop") {
        EXPECT_TRUE(server.Stop());
        return std::vector<pid_t>{};
      }
      return server.Freeze();
    };
    const auto back = [&](const std::vector<pid_t>& processes) {
      if (std::string(c.how) == "stop")
        EXPECT_TRUE(server.Resume());
      else
        qor::TPrivateServer::Thaw(processes);
      clock.Advance(bounds.databaseQuiet);
    };
    const std::string added = std::string("Added after ") + c.how;
    table.Append();
    table.FieldByName("Name")->SetAsString(added + " (first try)");
    std::vector<pid_t> gone = away();
    EXPECT_NE(ErrorOf([&] { table.Post(); }).find(c.error), std::string::npos);
    EXPECT_EQ(table.State(), TDataSetState::dsInsert);
    back(gone);
    table.FieldByName("Name")->SetAsString(added);
    table.Post();
    EXPECT_EQ(table.FieldByName("Name")->AsString(), added);
    TQuery count;
    count.DatabaseName = db.DatabaseName();
    count.SQL = "SELECT \"Name\" FROM \"People\" WHERE \"Name\" LIKE 'Added after " +
                std::string(c.how) + "%'";
    count.Open();
    EXPECT_EQ(count.RecordCount(), 1);
    EXPECT_EQ(count.FieldByName("Name")->AsString(), added);

    gone = away();
    EXPECT_NE(ErrorOf([&] { table.Delete(); }).find(c.error), std::string::npos);
    back(gone);
    EXPECT_EQ(ErrorOf([&] { table.Delete(); }), "no error");
    count.Close();
    count.Open();
    EXPECT_EQ(count.RecordCount(), 0);
  }

  // Posts made in a transaction that the connection took with it are never told as kept.
  TTable table;
  table.DatabaseName = db.DatabaseName();
  table.TableName = "People.DB";
  table.Open();
  table.StartTransaction();
  table.Edit();
  table.FieldByName("Name")->SetAsString("Lost");
  table.Post();
  ASSERT_TRUE(server.Stop());
  ASSERT_TRUE(server.Resume());
  EXPECT_NE(ErrorOf([&] { table.Commit(); }), "no error");
  EXPECT_NE(ErrorOf([&] { table.Commit(); }).find("roll it back"), std::string::npos);
  table.Rollback();
  EXPECT_EQ(table.FieldByName("Name")->AsString(), "Mine after freeze");
}

// Once a server did not answer, the rest of the same action (another statement, another table's
// connection, a new one) fails at once with the same message: the action as a whole waits one
// bound. The server back, the next action a moment later connects again and goes through.
TEST(ServerDatabase, OneActionOnAFrozenServerWaitsOneBound) {
  qor::TPrivateServer server;
  TWaitBounds bounds = WaitBounds();
  bounds.databaseAnswer = std::chrono::milliseconds(1500);
  TShortWaits shortWaits(bounds);
  TFastClock clock(TFastClock::TSleeps::Real);
  TServerBackEnd db(server.Connection());
  db.MakePeople(600);
  TTable table, other;
  for (TTable* t : {&table, &other}) {
    t->DatabaseName = db.DatabaseName();
    t->TableName = "People.DB";
    t->Open();
  }
  TQuery query;
  query.DatabaseName = db.DatabaseName();
  query.SQL = "SELECT \"Id\" FROM \"People\" ORDER BY \"Id\"";
  query.Open();
  table.Edit();
  table.FieldByName("Name")->SetAsString("Mine");

  const std::vector<pid_t> frozen = server.Freeze();
  const auto start = std::chrono::steady_clock::now();
  TTable opened;
  opened.DatabaseName = db.DatabaseName();
  opened.TableName = "People.DB";
  const std::string errors[] = {ErrorOf([&] { table.Post(); }), ErrorOf([&] { table.First(); }),
                                ErrorOf([&] { other.Last(); }), ErrorOf([&] { query.Last(); }),
                                ErrorOf([&] { opened.Open(); })};
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(waited, 2.0);
  for (const std::string& error : errors) {
    EXPECT_NE(error.find("database " + db.DatabaseName() + " does not answer"), std::string::npos)
        << error;
  }
  EXPECT_EQ(table.State(), TDataSetState::dsEdit);
  EXPECT_EQ(table.FieldByName("Name")->AsString(), "Mine");

  qor::TPrivateServer::Thaw(frozen);
  clock.Advance(bounds.databaseQuiet);
  table.Post();
  other.Last();
  EXPECT_EQ(other.FieldByName("Id")->AsInteger(), 600);
  query.Last();
  EXPECT_EQ(query.FieldByName("Id")->AsInteger(), 600);
  opened.Open();
  EXPECT_EQ(opened.FieldByName("Name")->AsString(), "Mine");
}

INSTANTIATE_TEST_SUITE_P(Databases, BackEndTest, ::testing::Values(TKind::File, TKind::Server),
                         [](const auto& info) {
                           return info.param == TKind::File ? "TableFiles" : "PostgreSQL";
                         });

}  // namespace
