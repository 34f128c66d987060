#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "Record.h"
#include "SqliteStatement.h"

namespace qor {

// The table files of the "PARADOX" driver: one SQLite database per table, named as the table
// ("People.DB"), holding one SQLite table named after the file without its extension. Values
// and column names are kept as stored (text in UTF-8); fields show them in the ANSI page.
// Internal to the database layer.
namespace sqlitedb {

// "People.DB" for "People.DB" or "People"; the folder joined to it.
std::string TableFilePath(const std::string& folder, const std::string& tableName);
// "People" for "People.DB" or "/some/People.DB".
std::string BaseName(const std::string& tableName);
std::string Quote(const std::string& identifier);

// The hidden key of the tables this layer creates: an AUTOINCREMENT alias of the row id, so a
// row id is never handed out twice, not even after the last row was deleted. It is no field.
inline constexpr const char* kRowKey = "__RowKey";
bool IsRowKey(const std::string& columnName);

// How the table's rows are named in SQL; raises EDatabaseError when no name serves.
TRowId RowIdOf(sqlite3* db, const std::string& table);

// Raises EDatabaseError with a clear message when the file is missing, not a file, or does not
// begin as an SQLite database.
void CheckTableFileKind(const std::string& path);
// Raises EDatabaseError when the file's size disagrees with its header (cut short or added to).
// Only meaningful once SQLite has rolled back a journal that a killed writer left behind.
void CheckTableFileSize(const std::string& path);
// Opens a table file, read-write when the file and its folder may be written, else read-only
// (readOnly tells which), and checks that it holds its table. Waits at most WaitBounds().tableBusy
// for another program's write lock. Raises EDatabaseError.
sqlite3* OpenTableFile(const std::string& path, const std::string& table, bool& readOnly);
std::vector<TFieldDef> ReadFieldDefs(sqlite3* db, const std::string& schema,
                                     const std::string& table);
TFieldDef FieldDefFromDeclaration(const std::string& name, const std::string& declaration);

// Creates a new table file with its hidden key; raises when the file exists already.
void CreateTableFile(const std::string& path, const std::vector<TFieldDef>& fields);

// The column's name in SQL (UTF-8).
std::string StoredName(const TFieldDef& def);

// The values of the current row of a statement, from column `first` on, in their stored types.
void ReadRow(sqlite3_stmt* stmt, int first, TRecord& record);
void BindValue(sqlite3_stmt* stmt, int index, const TValue& value);

// Raises EDatabaseError("what: <SQLite's message>"); a lock held by another program is told as
// such, and so are a damaged file and one that only a program that may write it can recover.
[[noreturn]] void Fail(sqlite3* db, const std::string& what);
bool IsBusy(sqlite3* db);

}  // namespace sqlitedb

}  // namespace qor
