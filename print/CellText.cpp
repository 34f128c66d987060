#include "print/CellText.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "print/QorStrings.h"
#include "print/TextColumns.h"

namespace qor {
namespace {

// The columns of one character (a grapheme cluster) by the rule.
int ColumnsOf(QStringView cluster, Columns rule) {
  return rule == Columns::OneEach ? 1 : ClusterColumns(cluster);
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
    if (!each(cluster, ColumnsOf(cluster, rule))) return;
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
