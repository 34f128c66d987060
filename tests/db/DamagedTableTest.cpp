#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "db/PeopleFixture.h"
#include "platform/db/Table.h"

using namespace qor;

namespace {

void Truncate(const std::string& path, std::uintmax_t size) {
  std::filesystem::resize_file(path, size);
}

TEST(DamagedTable, OpeningRaisesADatabaseErrorWithTheReason) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> damage;
    const char* message;
  } cases[] = {
      {"missing", [](const std::string& p) { std::filesystem::remove(p); }, "does not exist"},
      {"a folder",
       [](const std::string& p) {
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
       },
       "Not a table file"},
      {"empty", [](const std::string& p) { Truncate(p, 0); }, "Not a table file"},
      {"truncated", [](const std::string& p) { Truncate(p, std::filesystem::file_size(p) - 1000); },
       "damaged"},
      {"random bytes",
       [](const std::string& p) {
         std::mt19937 random(7);
         std::ofstream out(p, std::ios::binary | std::ios::trunc);
         for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(random()));
       },
       "Not a table file"},
      {"another table inside",
       [](const std::string& p) {
         std::filesystem::remove(p);
         fixture::Exec(p, "CREATE TABLE Other (a INTEGER)");
       },
       "holds no table People"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fixture::MakePeople(dir.Path(), 2000);
    c.damage(dir.File("People.DB"));
    TTable table;
    table.DatabaseName = dir.Path();
    table.TableName = "People.DB";
    try {
      table.Open();
      ADD_FAILURE() << c.what << ": opened";
    } catch (const EDatabaseError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.what << ": " << error.what();
    }
    EXPECT_FALSE(table.Active()) << c.what;
  }
}

// Pages damaged inside a file of the right size: reading them is an error, never a crash or a
// table that looks whole.
TEST(DamagedTable, DamagedPagesAreErrorsWhileReading) {
  TempDir dir;
  fixture::MakePeople(dir.Path(), 20000);
  const std::string path = dir.File("People.DB");
  {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(std::filesystem::file_size(path) / 2);
    for (int i = 0; i < 4096; ++i) file.put('\xAA');
  }
  TTable table;
  table.DatabaseName = dir.Path();
  table.TableName = "People.DB";
  long rows = 0;
  EXPECT_THROW(
      {
        table.Open();
        for (; !table.Eof(); table.Next()) ++rows;
      },
      EDatabaseError);
  EXPECT_LT(rows, 20000);
}

// Two damaged tables made by data/make-damaged-people.sh that SQLite reads without an error: one
// hands back a row id of 0, which once made the walk start over for ever; the other yields 298
// of its 300 rows in order. Either walk must end in an error, and soon. The walk runs in a child
// process so that a regression cannot hang the suite.
TEST(DamagedTable, AWalkThatWouldLoopOrReadShortEndsInAnError) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"DamagedPeople.DB", "Table file is damaged: .*People.DB: records out of order"},
      {"ShortPeople.DB", "Table file is damaged: .*People.DB: 298 of 300 records readable"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::filesystem::copy_file(std::string(DAMAGED_TABLES) + "/" + c.file, dir.File("People.DB"));
    EXPECT_EXIT(
        {
          alarm(5);
          const auto start = std::chrono::steady_clock::now();
          TTable table;
          table.DatabaseName = dir.Path();
          table.TableName = "People.DB";
          long rows = 0;
          try {
            table.Open();
            for (; !table.Eof(); table.Next()) ++rows;
          } catch (const EDatabaseError& error) {
            std::fprintf(stderr, "%s after %ld rows\n", error.what(), rows);
            _exit(std::chrono::steady_clock::now() - start < std::chrono::seconds(1) ? 0 : 3);
          }
          _exit(4);
        },
        ::testing::ExitedWithCode(0), c.message)
        << c.file;
  }
}

// A writer killed in the middle of its work: the journal (or log) it leaves behind is rolled
// back (or recovered) by the next program that may write the folder.
void KillWriterMidChange(const std::string& path, bool commitFirst) {
  const pid_t child = fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA cache_size = 1", nullptr, nullptr, nullptr);
    if (commitFirst) sqlite3_exec(db, "UPDATE People SET Prof = 99", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN; UPDATE People SET Name = Name || ' changed';", nullptr, nullptr,
                 nullptr);
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

// Files that SQLite reads whole are never called damaged: row ids at the ends of their range, a
// visible column named like the row id, the journal or log of a killed writer in a folder that
// this program may not write (that waits for a program that may). Damage met while walking is
// told as damage. Each walk runs in a child process, as an unprivileged user where the folder is
// to be read-only (root writes anywhere).
TEST(DamagedTable, ValidFilesAreReadWholeAndDamageIsToldAsSuch) {
  const auto people = [](const std::string& folder, const std::string& columns,
                         const std::string& values) {
    fixture::Exec(folder + "/People.DB", "CREATE TABLE People (" + columns +
                                             ", Id INTEGER, Name TEXT); INSERT INTO People "
                                             "VALUES " +
                                             values);
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& folder)> make;
    bool readOnlyFolder;
    const char* outcome;  // what the child tells, as a regular expression
    const char* edited;   // the Id whose Name the child's edit changed, when it can edit
  } cases[] = {
      {"row ids at both ends",
       [&](const std::string& f) {
         people(f, "Seq INTEGER", "(0, 1, 'a'), (0, 2, 'b'), (0, 3, 'c')");
         fixture::Exec(f + "/People.DB",
                       "UPDATE People SET rowid = CASE Id WHEN 1 THEN -9223372036854775808 "
                       "WHEN 2 THEN 0 ELSE 9223372036854775807 END");
       },
       false, "read 3 records: 1 2 3 ", "1"},
      {"a visible column named rowid",
       [&](const std::string& f) {
         people(f, "rowid INTEGER", "(30, 1, 'a'), (20, 2, 'b'), (10, 3, 'c')");
       },
       false, "read 3 records: 1 2 3 ", "1"},
      {"columns named rowid, _rowid_ and oid beside an INTEGER PRIMARY KEY",
       [&](const std::string& f) {
         people(f, "Key INTEGER PRIMARY KEY, rowid, _rowid_, oid",
                "(7, 3, 2, 1, 1, 'a'), (8, 2, 3, 1, 2, 'b'), (9, 1, 1, 1, 3, 'c')");
       },
       false, "read 3 records: 1 2 3 ", "1"},
      {"hot journal in a read-only folder",
       [](const std::string& f) {
         fixture::MakePeople(f, 2000);
         KillWriterMidChange(f + "/People.DB", false);
       },
       true, "^Table needs recovery by a program that may write to its folder: .*People.DB\n",
       nullptr},
      {"log and index of a killed writer in a read-only folder",
       [](const std::string& f) {
         fixture::MakePeople(f, 2000);
         fixture::Exec(f + "/People.DB", "PRAGMA journal_mode = WAL");
         KillWriterMidChange(f + "/People.DB", true);
       },
       true, "^read 2000 records: 1 2 3 .*\nCannot modify a read-only dataset\n", nullptr},
      {"log of a killed writer without its index in a read-only folder",
       [](const std::string& f) {
         fixture::MakePeople(f, 2000);
         fixture::Exec(f + "/People.DB", "PRAGMA journal_mode = WAL");
         KillWriterMidChange(f + "/People.DB", true);
         std::filesystem::remove(f + "/People.DB-shm");
       },
       true, "^Table needs recovery by a program that may write to its folder: .*People.DB\n",
       nullptr},
      {"a damaged page met while walking",
       [](const std::string& f) {
         fixture::MakePeople(f, 20000);
         const std::string path = f + "/People.DB";
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(std::filesystem::file_size(path) / 2);
         for (int i = 0; i < 4096; ++i) file.put('\xAA');
       },
       false, "^Table file is damaged: .*People.DB: [^\n]*\n", nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.make(dir.Path());
    if (c.readOnlyFolder) {
      ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    }
    EXPECT_EXIT(
        {
          alarm(10);
          if (c.readOnlyFolder && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
          TTable table;
          table.DatabaseName = dir.Path();
          table.TableName = "People.DB";
          try {
            table.Open();
            std::string ids;
            long records = 0;
            for (; !table.Eof(); table.Next(), ++records)
              if (records < 10) ids += table.FieldByName("Id")->AsString() + " ";
            std::fprintf(stderr, "read %ld records: %s\n", records, ids.c_str());
            table.First();
            table.Edit();
            table.FieldByName("Name")->SetAsString("edited");
            table.Post();
          } catch (const EDatabaseError& error) {
            std::fprintf(stderr, "%s\n", error.what());
          }
          _exit(0);
        },
        ::testing::ExitedWithCode(0), c.outcome)
        << c.what;
    chmod(dir.Path().c_str(), 0755);
    if (c.edited) {
      EXPECT_EQ(
          fixture::Strings(dir.File("People.DB"), "SELECT Id FROM People WHERE Name = 'edited'"),
          std::vector<std::string>{c.edited})
          << c.what;
    }
  }
}

}  // namespace
