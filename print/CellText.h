#pragma once

/// @file
/// Unicode text in the columns of a fixed-pitch line: how many columns a text takes, and a text
/// fitted into a given number of them.

#include <QString>

namespace qor {

/// How the characters of a cell are counted.
enum class Columns {
  Display,  ///< as a monospaced display shows them (file mode, graphics mode): cellColumns
  OneEach,  ///< one column each (a UTF-8 document in a code page: each prints as one byte)
};

/// The columns text takes on a fixed-pitch line. A character is what a reader sees as one (a
/// letter with its accents, an emoji with its modifiers): it takes two columns when it is an East
/// Asian wide or fullwidth character or an emoji shown as a picture, none when it is an invisible
/// format character (such as a zero-width space), and one otherwise: the columns CharColumns
/// (TextColumns.h) gives its first code point. By Columns::OneEach every character takes one.
int cellColumns(const QString& text, Columns rule = Columns::Display);

/// Text placed in exactly width columns, as FitText places ANSI text in characters: a longer text
/// is cut at the right, never inside a character (a wide character that would straddle the end is
/// left out and its first column filled with a space); a shorter one is padded with spaces by the
/// alignment (taLeft, taRight, taCenter; an odd spare column of a centred text falls to the
/// right). A width of 0 or less gives the empty string. The text is normalised to composed form
/// (NFC) first.
QString fitCell(const QString& text, int width, int alignment, Columns rule = Columns::Display);

/// The text of a cell as one line: each line break, tab and other control character becomes a
/// space, so that a cell never breaks the line or the page it is printed on.
QString cellLine(const QString& text);

}  // namespace qor
