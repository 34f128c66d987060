// A table of people: creating it, opening it, and walking it from first to last reading every
// field's DisplayText.
//   TableBench create N FOLDER   makes FOLDER/People.DB with N rows through the database layer
//   TableBench walk FOLDER       opens it and walks it
//   TableBench query FOLDER      the same with the query SELECT * FROM "People"
// With "--server CONNECTION" (a libpq connection string) in place of FOLDER, the same on the
// table People of a PostgreSQL database (psql fills it).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/BenchSupport.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tools/PeopleTable.h"

using namespace qor;

namespace {

constexpr const char* kServerAlias = "TableBench server";

// The same rows on a server database: the layer creates the table, psql fills it in one
// statement.
int CreateOnServer(long count, const std::string& connection) {
  const auto start = std::chrono::steady_clock::now();
  std::string drop = "PGOPTIONS='-c client_min_messages=warning' psql -q '" + connection +
                     "' -c 'DROP TABLE IF EXISTS \"People\"'";
  if (std::system(drop.c_str()) != 0) return 1;
  TTable table;
  table.DatabaseName = kServerAlias;
  table.TableName = "People.DB";
  table.CreateTable(PeopleFields());
  std::string sql =
      "INSERT INTO \"People\" (\"Id\", \"Name\", \"Prof\", \"Continent\", \"Country\", "
      "\"Pasport\") SELECT i, 'Person number ' || i, i % 90, i % 6, i % 200, 'AB' || (1000000 + "
      "i) FROM generate_series(1, " +
      std::to_string(count) + ") AS i ORDER BY i";
  std::string command = "psql -q -v ON_ERROR_STOP=1 '" + connection + "' <<'EOF'\n" + sql +
                        ";\nANALYZE \"People\";\nEOF";
  if (std::system(command.c_str()) != 0) return 1;
  Report("create (psql bulk insert)", count, Seconds(start));
  return 0;
}

int Create(long count, const char* folder) {
  const auto start = std::chrono::steady_clock::now();
  TTable table;
  table.DatabaseName = folder;
  table.TableName = "People.DB";
  table.CreateTable(PeopleFields());
  // One transaction for the whole load; posting row by row would commit each row.
  std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(count) +
                    ") INSERT INTO People (Id, Name, Prof, Continent, Country, Pasport) SELECT i, "
                    "'Person number ' || i, i % 90, i % 6, i % 200, "
                    "'AB' || (1000000 + i) FROM n";
  std::string command = "sqlite3 '" + std::string(folder) + "/People.DB' \"" + sql + "\"";
  if (std::system(command.c_str()) != 0) return 1;
  Report("create (sqlite3 bulk insert)", count, Seconds(start));
  return 0;
}

// The table, or with `query` the query SELECT * over it.
int Walk(const char* folder, bool query = false) {
  TTable tableOnly;
  TQuery select;
  TDBDataSet& table = query ? static_cast<TDBDataSet&>(select) : tableOnly;
  tableOnly.TableName = "People.DB";
  select.SQL = "SELECT * FROM \"People\"";
  table.DatabaseName = folder;
  auto start = std::chrono::steady_clock::now();
  table.Open();
  const double open = Seconds(start);
  std::printf("open: %.1f ms\n", open * 1000);
  start = std::chrono::steady_clock::now();
  long records = 0;
  std::size_t characters = 0;
  for (; !table.Eof(); table.Next(), ++records)
    for (int i = 0; i < table.FieldCount(); ++i)
      characters += table.Fields(i)->DisplayText().size();
  Report("walk, every field's DisplayText", records, Seconds(start));
  std::printf("characters read: %zu\n", characters);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool server = argc >= 4 && !std::strcmp(argv[argc - 2], "--server");
  if (server) Session().AddStandardAlias(kServerAlias, argv[argc - 1], "POSTGRESQL");
  if (server && argc == 5 && !std::strcmp(argv[1], "create"))
    return CreateOnServer(std::atol(argv[2]), argv[4]);
  if (server && argc == 4 && !std::strcmp(argv[1], "walk")) return Walk(kServerAlias);
  if (server && argc == 4 && !std::strcmp(argv[1], "query")) return Walk(kServerAlias, true);
  if (argc == 4 && !std::strcmp(argv[1], "create")) return Create(std::atol(argv[2]), argv[3]);
  if (argc == 3 && !std::strcmp(argv[1], "walk")) return Walk(argv[2]);
  if (argc == 3 && !std::strcmp(argv[1], "query")) return Walk(argv[2], true);
  std::fprintf(
      stderr,
      "usage: %s create N FOLDER | walk FOLDER | query FOLDER  (FOLDER or --server CONNECTION)\n",
      argv[0]);
  return 2;
}
