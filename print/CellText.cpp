#include "print/CellText.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <iterator>

#include "print/QorStrings.h"

namespace qor {
namespace {

struct Range {
  char32_t first, last;
};

// East Asian Wide (W) and Fullwidth (F) characters and emoji presented as pictures, in order.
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
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

bool IsWide(char32_t ch) {
  const auto* it = std::upper_bound(std::begin(kWide), std::end(kWide), ch,
                                    [](char32_t c, const Range& r) { return c < r.first; });
  return it != std::begin(kWide) && ch <= std::prev(it)->last;
}

// The columns of one character (a grapheme cluster): those of its first code point.
int ClusterColumns(QStringView cluster, Columns rule) {
  if (rule == Columns::OneEach) return 1;
  char32_t first = cluster.front().unicode();
  if (cluster.size() > 1 && QChar::isHighSurrogate(first) && cluster[1].isLowSurrogate())
    first = QChar::surrogateToUcs4(cluster[0], cluster[1]);
  if (QChar::category(first) == QChar::Other_Format) return 0;
  return IsWide(first) ? 2 : 1;
}

// Text in which every UTF-16 unit is one character of one column: nothing that combines, joins,
// is wide or takes no room (below the combining diacritical marks).
bool OneColumnEach(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; });
}

// Calls each(cluster, columns) for every character of text, in order, until it answers false.
template <class Each>
void ForEachCharacter(const QString& text, Columns rule, Each each) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
    const QStringView cluster = QStringView(text).mid(start, end - start);
    if (!each(cluster, ClusterColumns(cluster, rule))) return;
    start = end;
  }
}

QString Padded(const QString& text, int columns, int width, int alignment) {
  const int spare = width - columns;
  const int before = alignment == taRight ? spare : alignment == taCenter ? spare / 2 : 0;
  return QString(before, u' ') + text + QString(spare - before, u' ');
}

}  // namespace

int cellColumns(const QString& text, Columns rule) {
  if (OneColumnEach(text)) return static_cast<int>(text.size());
  int columns = 0;
  ForEachCharacter(text, rule, [&](QStringView, int width) {
    columns += width;
    return true;
  });
  return columns;
}

QString fitCell(const QString& text, int width, int alignment, Columns rule) {
  if (width <= 0) return {};
  const QString composed =
      OneColumnEach(text) ? text : text.normalized(QString::NormalizationForm_C);
  if (OneColumnEach(composed)) {
    if (composed.size() >= width) return composed.left(width);
    return Padded(composed, static_cast<int>(composed.size()), width, alignment);
  }
  QString kept;
  int columns = 0;
  bool cut = false;
  ForEachCharacter(composed, rule, [&](QStringView cluster, int w) {
    if (columns + w > width) {
      cut = true;
      return false;
    }
    kept += cluster;
    columns += w;
    return true;
  });
  // A cut text fills its width (the rest of it, a column a wide character could not take, is a
  // space at the right whatever the alignment).
  return Padded(kept, columns, width, cut ? taLeft : alignment);
}

QString cellLine(const QString& text) {
  QString line = text;
  for (QChar& c : line) {
    const QChar::Category category = c.category();
    if (category == QChar::Other_Control || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph)
      c = u' ';
  }
  return line;
}

}  // namespace qor
