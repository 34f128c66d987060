// Makes the demo table People.DB from its text file (Id;Name;Prof;Continent;Country;Pasport a
// line, UTF-8, "#" comments). The database layer creates the table; the rows go in through
// SQLite itself, so the names are stored exactly as the text file has them, whatever the
// locale's ANSI code page could show of them.
//   MakePeopleDB people.txt FOLDER
//   MakePeopleDB people.txt --server CONNECTION   (a libpq connection string)
// On a server the table People is replaced in one transaction: readers see the old rows or the
// new ones, and a failed load leaves the old table as it was.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tools/PeopleTable.h"

using namespace qor;

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> parts;
  std::stringstream stream(line);
  std::string part;
  while (std::getline(stream, part, ';')) parts.push_back(part);
  return parts;
}

// A whole number in the range of the field, or an error naming the line.
long long Number(const std::string& text, long long low, long long high, int line) {
  std::size_t end = 0;
  long long value = 0;
  try {
    value = std::stoll(text, &end);
  } catch (const std::exception&) {
    end = 0;
  }
  if (text.empty() || end != text.size() || value < low || value > high)
    throw std::runtime_error("line " + std::to_string(line) + ": '" + text +
                             "' is not a valid number");
  return value;
}

// One line of the text file, checked against the fields' ranges and sizes.
struct Person {
  long long id = 0;
  std::string name, pasport;
  long long prof = 0, continent = 0, country = 0;
};

std::vector<Person> Read(const std::string& text) {
  std::ifstream in(text);
  if (!in) throw std::runtime_error("cannot read " + text);
  std::vector<Person> people;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> values = Split(line);
    if (values.size() != 6)
      throw std::runtime_error("line " + std::to_string(number) + ": six values expected");
    for (int i : {1, 5})
      if (values[i].size() > 160 || QString::fromUtf8(values[i]).size() > 40)
        throw std::runtime_error("line " + std::to_string(number) + ": text longer than 40");
    Person person;
    person.id = Number(values[0], INT32_MIN, INT32_MAX, number);
    person.name = values[1];
    person.prof = Number(values[2], INT16_MIN, INT16_MAX, number);
    person.continent = Number(values[3], INT16_MIN, INT16_MAX, number);
    person.country = Number(values[4], INT16_MIN, INT16_MAX, number);
    person.pasport = values[5];
    people.push_back(std::move(person));
  }
  return people;
}

class Connection {
 public:
  explicit Connection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      Fail("open " + path);
  }
  ~Connection() { sqlite3_close(db_); }
  sqlite3* get() const { return db_; }
  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
  }
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_ = nullptr;
};

void Write(const std::vector<Person>& people, const std::string& path) {
  Connection db(path);
  db.Exec("BEGIN");
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db.get(),
                         "INSERT INTO People (Id, Name, Prof, Continent, Country, Pasport) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                         -1, &insert, nullptr) != SQLITE_OK)
    db.Fail("prepare");
  for (std::size_t row = 0; row < people.size(); ++row) {
    const Person& person = people[row];
    sqlite3_bind_int64(insert, 1, person.id);
    sqlite3_bind_text(insert, 2, person.name.data(), static_cast<int>(person.name.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 3, person.prof);
    sqlite3_bind_int64(insert, 4, person.continent);
    sqlite3_bind_int64(insert, 5, person.country);
    sqlite3_bind_text(insert, 6, person.pasport.data(), static_cast<int>(person.pasport.size()),
                      SQLITE_TRANSIENT);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      sqlite3_finalize(insert);
      db.Fail("row " + std::to_string(row + 1));
    }
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  db.Exec("COMMIT");
}

void MakeFile(const std::vector<Person>& people, const std::string& folderName) {
  namespace fs = std::filesystem;
  const fs::path folder = folderName;
  const fs::path scratch = folder / ".people-new";
  try {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    TTable table;
    table.DatabaseName = scratch.string();
    table.TableName = "People.DB";
    table.CreateTable(PeopleFields());
    Write(people, (scratch / "People.DB").string());
    // The finished table replaces the old one in one step.
    fs::rename(scratch / "People.DB", folder / "People.DB");
    fs::remove_all(scratch);
  } catch (...) {
    fs::remove_all(scratch);
    throw;
  }
}

class Server {
 public:
  explicit Server(const std::string& connection) : conn_(PQconnectdb(connection.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) Fail("cannot connect", nullptr);
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
  }
  ~Server() { PQfinish(conn_); }
  void Exec(const std::string& sql, const std::vector<std::string>& params = {}) {
    std::vector<const char*> values;
    for (const std::string& param : params) values.push_back(param.c_str());
    PGresult* result = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(sql, result);
    PQclear(result);
  }

 private:
  [[noreturn]] void Fail(const std::string& what, PGresult* result) {
    std::string reason = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
    PQclear(result);
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    throw std::runtime_error(what + ": " + reason);
  }
  PGconn* conn_;
};

// The database layer creates People_new (with the hidden row key it reads by); the rows go in,
// and it takes People's place, all in one transaction.
void MakeOnServer(const std::vector<Person>& people, const std::string& connection) {
  Server server(connection);
  server.Exec("DROP TABLE IF EXISTS \"People_new\"");
  Session().AddStandardAlias("MakePeopleDB server", connection, "POSTGRESQL");
  {
    TTable table;
    table.DatabaseName = "MakePeopleDB server";
    table.TableName = "People_new.DB";
    table.CreateTable(PeopleFields());
  }
  try {
    server.Exec("BEGIN");
    for (const Person& person : people)
      server.Exec(
          "INSERT INTO \"People_new\" (\"Id\", \"Name\", \"Prof\", \"Continent\", "
          "\"Country\", \"Pasport\") VALUES ($1, $2, $3, $4, $5, $6)",
          {std::to_string(person.id), person.name, std::to_string(person.prof),
           std::to_string(person.continent), std::to_string(person.country), person.pasport});
    server.Exec("DROP TABLE IF EXISTS \"People\"");
    server.Exec("ALTER TABLE \"People_new\" RENAME TO \"People\"");
    // Its key and the key's sequence take the names they would have had as People.
    server.Exec("ALTER INDEX \"People_new_pkey\" RENAME TO \"People_pkey\"");
    server.Exec(
        "DO $$ BEGIN EXECUTE format('ALTER SEQUENCE %s RENAME TO %I', "
        "pg_get_serial_sequence('\"People\"', '__RowKey'), 'People___RowKey_seq'); END $$");
    server.Exec("COMMIT");
  } catch (...) {
    try {
      server.Exec("ROLLBACK");
      server.Exec("DROP TABLE IF EXISTS \"People_new\"");
    } catch (...) {
    }
    throw;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool server = argc == 4 && std::string(argv[2]) == "--server";
  if (argc != 3 && !server) {
    std::fprintf(stderr, "usage: %s people.txt FOLDER\n       %s people.txt --server CONNECTION\n",
                 argv[0], argv[0]);
    return 2;
  }
  try {
    const std::vector<Person> people = Read(argv[1]);
    if (server)
      MakeOnServer(people, argv[3]);
    else
      MakeFile(people, argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "MakePeopleDB: %s\n", error.what());
    return 1;
  }
  return 0;
}
