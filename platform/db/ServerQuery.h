#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Postgres.h"
#include "Record.h"

// A query's result on a server database as TQuery's rows: held by the server in a scrollable
// cursor (WITH HOLD: the result stays with the connection, no transaction stays open, so no
// table stays locked), read a page at a time by row number, never all at once. Internal to the
// database layer; failures raise EDatabaseError.
namespace qor {

class TServerQuery {
 public:
  // Runs `sql` (UTF-8, parameters numbered: $1, $2...) into the cursor and reads its fields.
  // Columns named as the hidden key are no fields: they are the rows' keys. `keyedSql`, when
  // given, is the same query selecting the key too, run instead where the rows are one table's.
  TServerQuery(const std::string& alias, const std::string& connection, const std::string& sql,
               const std::string& keyedSql, const std::vector<TValue>& params,
               std::function<void()> onRowRead);
  ~TServerQuery();
  TServerQuery(const TServerQuery&) = delete;
  TServerQuery& operator=(const TServerQuery&) = delete;

  const std::vector<TFieldDef>& Columns() const { return columns_; }
  int64_t Count();
  // The row at `index` (from 0) and its key (empty without key columns); false past the rows.
  bool At(int64_t index, TRecord& record, TRecord* key = nullptr);
  // The first row, from `from` on, for which `match` holds (given the row and its key); -1 when
  // none. Reads page by page.
  int64_t Find(int64_t from, const std::function<bool(const TRecord&, const TRecord&)>& match);

 private:
  static constexpr int kPage = 256;
  void CheckCursor();
  bool KeyFits(const std::string& sql, const std::vector<TValue>& params);
  // Reads the page of rows from `first` on.
  void Fetch(int64_t first);

  pgdb::TConnection connection_;
  std::function<void()> onRowRead_;
  std::vector<TFieldDef> columns_;
  std::vector<int> keyColumns_;
  int backend_ = 0;       // the server process of the connection that holds the cursor
  int64_t count_ = -1;    // not counted yet
  int64_t cursorAt_ = 0;  // rows before the cursor's position; -1 when not known
  int64_t pageFirst_ = -1;
  std::vector<TRecord> page_, pageKeys_;
};

// SQL text with its :Name parameters as $1, $2... (one number for each name, letters compared
// without case) and the names in that order; strings, quoted names, comments and :: casts are
// left as they are.
std::string NumberedParameters(const std::string& sql, std::vector<std::string>& names);

}  // namespace qor
