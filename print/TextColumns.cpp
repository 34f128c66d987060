#include "print/TextColumns.h"

#include <QChar>
#include <algorithm>
#include <iterator>

#include "print/QorStrings.h"

namespace qor {

namespace {

struct Range {
  char32_t first, last;
};

// East Asian Wide (W) and Fullwidth (F) blocks, emoji presentation included.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E},
    {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4},
    {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// The code point at i of valid UTF-8, advancing i.
char32_t Next(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) {
    return static_cast<char32_t>(static_cast<unsigned char>(text[k]));
  };
  const char32_t lead = byte(i);
  if (lead < 0x80) return ++i, lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t ch = lead & (0x3F >> extra);
  for (int k = 1; k <= extra && i + k < text.size(); ++k) ch = ch << 6 | (byte(i + k) & 0x3F);
  i += extra + 1;
  return ch;
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

int CharColumns(char32_t ch) {
  if (ch < 0x300) return 1;
  const auto wide = std::upper_bound(std::begin(kWide), std::end(kWide), ch,
                                     [](char32_t c, const Range& r) { return c < r.first; });
  if (wide != std::begin(kWide) && ch <= std::prev(wide)->last) return 2;
  switch (QChar::category(ch)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
      return 0;
    default:
      return 1;
  }
}

int32_t DisplayColumns(std::string_view utf8) {
  int32_t columns = 0;
  for (std::size_t i = 0; i < utf8.size();) columns += CharColumns(Next(utf8, i));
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
    const int columns = CharColumns(Next(utf8, i));
    if (used + columns > width) break;
    used += columns;
    end = i;
  }
  // Marks that follow the last character kept stay with it.
  for (std::size_t i = end; i < utf8.size();) {
    if (CharColumns(Next(utf8, i)) != 0) break;
    end = i;
  }
  const int spare = width - used;
  const int lead = alignment == taRight ? spare : alignment == taCenter ? spare / 2 : 0;
  std::string result(static_cast<std::size_t>(lead), ' ');
  result.append(utf8.substr(0, end));
  result.append(static_cast<std::size_t>(spare - lead), ' ');
  return result;
}

}  // namespace qor
