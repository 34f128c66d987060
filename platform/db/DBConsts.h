#pragma once

namespace qor {

// Texts of the database layer's errors that callers and users meet by name.
namespace dbconsts {

inline constexpr const char* SRecordDeleted = "Record was deleted by another user";
inline constexpr const char* SRecordChanged = "Record changed by another user";
inline constexpr const char* STableBusy = "Table is busy: another program is writing it";
inline constexpr const char* STableDamaged = "Table file is damaged";
inline constexpr const char* STableNeedsRecovery =
    "Table needs recovery by a program that may write to its folder";
inline constexpr const char* SNotATableFile = "Not a table file";

}  // namespace dbconsts

}  // namespace qor
