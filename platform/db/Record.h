#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qor {

// The bytes of a binary value, kept apart from text so that they are written back as bytes.
struct TBlob {
  std::string Bytes;
  bool operator==(const TBlob&) const = default;
};

// One value of a record, in the type it is stored in: null, an integer, a text, a real number
// or bytes. Text is kept as stored (UTF-8), so that values the ANSI page cannot hold are written,
// compared and bound as they are; fields give it in the ANSI page (TField::AsString).
using TValue = std::variant<std::monostate, int64_t, std::string, double, TBlob>;
using TRecord = std::vector<TValue>;

enum class TFieldType { ftInteger, ftSmallint, ftString };

// A field of a table as the engine stores it.
struct TFieldDef {
  TFieldDef() = default;
  TFieldDef(std::string name, TFieldType dataType, int size, std::string storedName = {})
      : Name(std::move(name)), DataType(dataType), Size(size), StoredName(std::move(storedName)) {}

  std::string Name;  // ANSI, as fields are named
  TFieldType DataType = TFieldType::ftString;
  int Size = 0;  // characters of a string field
  // The column's name as stored (UTF-8), which the ANSI name may not tell apart from another;
  // empty: the ANSI name's UTF-8 form.
  std::string StoredName;
};

// Where a dataset's cursor stands, as a bookmark keeps it: the engine's position (a row id, or a
// row number) and the record's values. An engine whose rows carry keys also keeps the record's
// key and its neighbours' (empty when there is none), to find the record again after its values
// or its place changed.
struct TBookmarkData {
  int64_t Position = 0;
  TRecord Values;
  TRecord Key, NextKey, PriorKey;
};
using TBookmark = TBookmarkData*;

}  // namespace qor
