#pragma once
/// @file
/// How many columns a character takes where a monospaced display counts them.

#include <QStringView>

namespace qor {

/// Columns a monospaced display gives the character: 2 for East Asian wide and full-width
/// characters and emoji, 0 for combining marks and invisible format characters, else 1.
int CharColumns(char32_t ch);

/// Columns of a character as a reader sees it (a grapheme cluster: a letter with its marks, emoji
/// joined by ZWJ or with a skin tone, a flag): those of its first code point.
int ClusterColumns(QStringView cluster);

}  // namespace qor
