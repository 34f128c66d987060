#pragma once
/// @file
/// How many columns a line of UTF-8 text takes where the layout counts columns, and where to cut
/// it without splitting a character.

#include <cstdint>
#include <string>
#include <string_view>

#include "../platform/system/CharColumns.h"

namespace qor {

/// The columns of valid UTF-8 text as a monospaced editor shows it (CharColumns).
int32_t DisplayColumns(std::string_view utf8);

/// The characters (code points) of valid UTF-8 text.
int32_t CharacterCount(std::string_view utf8);

/// The longest start of valid UTF-8 text with at most count characters.
std::string_view FirstCharacters(std::string_view utf8, int32_t count);

/// FitText for valid UTF-8 text in a column of width display columns: cut after the last whole
/// character that fits (a wide character that would stand half outside gives way to a space),
/// else padded with spaces by the alignment (taLeft, taRight, taCenter).
std::string FitColumns(std::string_view utf8, int width, int alignment);

}  // namespace qor
