// Makes the demo table People.DB from its text file (Id;Name;Prof;Continent;Country;Pasport a
// line, UTF-8, "#" comments). The database layer creates the table; the rows go in through
// SQLite itself, so the names are stored exactly as the text file has them, whatever the
// locale's ANSI code page could show of them.
//   MakePeopleDB people.txt FOLDER
#include <sqlite3.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/Table.h"
#include "tools/PeopleTable.h"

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

void Load(const std::string& text, const std::string& path) {
  std::ifstream in(text);
  if (!in) throw std::runtime_error("cannot read " + text);
  Connection db(path);
  db.Exec("BEGIN");
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db.get(),
                         "INSERT INTO People (Id, Name, Prof, Continent, Country, Pasport) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                         -1, &insert, nullptr) != SQLITE_OK)
    db.Fail("prepare");
  try {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> values = Split(line);
      if (values.size() != 6)
        throw std::runtime_error("line " + std::to_string(number) + ": six values expected");
      sqlite3_bind_int64(insert, 1, Number(values[0], INT32_MIN, INT32_MAX, number));
      for (int i : {2, 3, 4})
        sqlite3_bind_int64(insert, i + 1, Number(values[i], INT16_MIN, INT16_MAX, number));
      for (int i : {1, 5}) {
        if (values[i].size() > 160 || QString::fromUtf8(values[i]).size() > 40)
          throw std::runtime_error("line " + std::to_string(number) + ": text longer than 40");
        sqlite3_bind_text(insert, i + 1, values[i].data(), static_cast<int>(values[i].size()),
                          SQLITE_TRANSIENT);
      }
      if (sqlite3_step(insert) != SQLITE_DONE) db.Fail("line " + std::to_string(number));
      sqlite3_reset(insert);
    }
  } catch (...) {
    sqlite3_finalize(insert);
    throw;
  }
  sqlite3_finalize(insert);
  db.Exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s people.txt FOLDER\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path folder = argv[2];
  const fs::path scratch = folder / ".people-new";
  try {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    TTable table;
    table.DatabaseName = scratch.string();
    table.TableName = "People.DB";
    table.CreateTable(PeopleFields());
    Load(argv[1], (scratch / "People.DB").string());
    // The finished table replaces the old one in one step.
    fs::rename(scratch / "People.DB", folder / "People.DB");
    fs::remove_all(scratch);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "MakePeopleDB: %s\n", error.what());
    fs::remove_all(scratch);
    return 1;
  }
  return 0;
}
