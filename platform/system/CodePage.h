#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

/// @file
/// The code pages of the engine's byte strings and the conversions between them and Unicode.

/// The ANSI and OEM code pages of the user's locale, paired the way desktop systems pair them
/// (1252/850 for Western European languages, 1252/437 for English, 1251/866 for Cyrillic, ...).
struct TCodePages {
  int Ansi = 1252;  ///< the page of the engine's strings
  int Oem = 437;    ///< the page of text mode's printer bytes
  /// Same pages.
  bool operator==(const TCodePages&) const = default;
};

/// The pair for a locale name such as "de_DE.UTF-8"; English, C and unknown locales give 1252/437.
TCodePages CodePagesForLocale(const std::string& locale);

/// The pair of this process, taken from LC_ALL, LC_CTYPE or LANG on first use.
TCodePages SystemCodePages();
/// Replaces the process's pair (for tests); answers the previous one.
TCodePages SetSystemCodePages(TCodePages pages);

/// Unicode to an ANSI byte string of the system pair. A character that the ANSI page lacks
/// becomes its plain form (the letter without its accent), or "?" without one.
std::string AnsiFromUnicode(const QString& text);
/// An ANSI byte string of the system pair to Unicode.
QString UnicodeFromAnsi(const std::string& text);
/// An OEM byte string of the system pair (text mode's printer bytes) to Unicode.
QString UnicodeFromOem(const std::string& text);
/// AnsiFromUnicode for UTF-8 bytes, without going through QString; plain ASCII is copied as it
/// is. Bytes that are not valid UTF-8 become "?".
std::string AnsiFromUtf8(std::string_view text);
/// UnicodeFromAnsi giving UTF-8 bytes; plain ASCII is copied as it is.
std::string Utf8FromAnsi(std::string_view text);
/// The character of UTF-8 text at byte i, advancing i past it; U+FFFD for a malformed sequence
/// (i then past its lead byte, or as far as it went).
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

/// ANSI to OEM up to the terminating zero, which it writes too; destination may be source.
/// Bytes below 80 hex stay as they are; a character that the OEM page lacks becomes its plain
/// form, or "?". Answers true.
bool CharToOemA(const char* source, char* destination);
/// CharToOemA for exactly length bytes, zero bytes included. Answers true.
bool CharToOemBuffA(const char* source, char* destination, uint32_t length);

/// The 256-entry ANSI to OEM table of a pair, built once per pair.
const uint8_t* AnsiToOemTable(TCodePages pages);

}  // namespace qor
