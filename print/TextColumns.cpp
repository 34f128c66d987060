/*
 * Measures and cuts UTF-8 text by display columns and by code points. Lead bytes are told from
 * continuation bytes (10xxxxxx), DecodeUtf8 walks the characters, and CharColumns gives each
 * character's width. FitColumns keeps whole characters up to the width, then keeps any zero-width
 * marks after them, and pads with spaces according to the alignment.
 */
#include "print/TextColumns.h"

#include <QChar>
#include <algorithm>
#include <iterator>

#include "platform/system/CodePage.h"
#include "print/QorStrings.h"

namespace qor {

namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

int32_t DisplayColumns(std::string_view utf8) {
  int32_t columns = 0;
  for (std::size_t i = 0; i < utf8.size();) columns += CharColumns(DecodeUtf8(utf8, i));
  return columns;
}

int32_t CharacterCount(std::string_view utf8) {
  int32_t count = 0;
  for (char c : utf8)
    if (!IsContinuation(c)) ++count;
  return count;
}

std::string_view FirstCharacters(std::string_view utf8, int32_t count) {
  if (count <= 0) return utf8.substr(0, 0);
  std::size_t i = 0;
  for (int32_t seen = 0; i < utf8.size(); ++i)
    if (!IsContinuation(utf8[i]) && seen++ == count) break;
  return utf8.substr(0, i);
}

std::string FitColumns(std::string_view utf8, int width, int alignment) {
  if (width <= 0) return {};
  int used = 0;
  std::size_t end = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const int columns = CharColumns(DecodeUtf8(utf8, i));
    // DecodeUtf8 has already moved i past the character, so end always falls on a character
    // boundary.
    if (used + columns > width) break;
    used += columns;
    end = i;
  }
  // Marks that follow the last character kept stay with it.
  for (std::size_t i = end; i < utf8.size();) {
    if (CharColumns(DecodeUtf8(utf8, i)) != 0) break;
    end = i;
  }
  const int spare = width - used;
  // Width 10 with 7 used: right puts 3 spaces before, centre puts 1 before and 2 after, left puts
  // all 3 after.
  const int lead = alignment == taRight ? spare : alignment == taCenter ? spare / 2 : 0;
  std::string result(static_cast<std::size_t>(lead), ' ');
  result.append(utf8.substr(0, end));
  result.append(static_cast<std::size_t>(spare - lead), ' ');
  return result;
}

}  // namespace qor
