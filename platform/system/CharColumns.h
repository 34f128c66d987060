#pragma once
/// @file
/// How many columns a character takes where a monospaced display counts them.

namespace qor {

/// Columns a monospaced display gives the character: 2 for East Asian wide and full-width
/// characters and emoji, 0 for combining marks and invisible format characters, else 1.
int CharColumns(char32_t ch);

}  // namespace qor
