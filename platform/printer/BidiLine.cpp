#include "platform/printer/BidiLine.h"

namespace qor {

namespace {

// What may stand between two right-to-left letters of one stretch: spaces, the marks above and
// below letters, the joiners that shape Arabic and Persian words (a zero-width non-joiner inside
// a Persian word must not cut the word in two and swap its halves) and the punctuation of a name
// or a caption ("Cohen, David", "Name: ..."), which would otherwise swap the words around it.
// A tab and a bar part columns, and brackets, which would have to pair up across stretches, stay
// outside.
bool InsideStretch(QChar c) {
  const QChar::Direction direction = c.direction();
  if (direction == QChar::DirS || direction == QChar::DirB || c == u'|') return false;
  if (c.isSpace()) return true;
  switch (c.category()) {
    case QChar::Mark_NonSpacing:
      return true;
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
      return false;
    default:
      break;
  }
  return c.unicode() == 0x200C || c.unicode() == 0x200D || direction == QChar::DirCS ||
         direction == QChar::DirES || direction == QChar::DirET || direction == QChar::DirON;
}

}  // namespace

bool RightToLeft(QChar c) {
  const QChar::Direction d = c.direction();
  return d == QChar::DirR || d == QChar::DirAL;
}

// Inside an isolate that holds right-to-left letters and only spaces, marks and joiners between
// them, the bidirectional algorithm resolves every character to the isolate's level (a mark takes
// its letter's direction, a space between two such letters theirs), and the isolate as a whole
// is reversed; outside, the paragraph's level is left to right. The runs below are that result.
std::vector<TDirectionalRun> DirectionalRuns(const QString& text) {
  std::vector<TDirectionalRun> runs;
  for (qsizetype i = 0; i < text.size();) {
    if (!RightToLeft(text[i])) {
      if (runs.empty() || runs.back().rightToLeft) runs.push_back({i, 0, false});
      ++runs.back().length;
      ++i;
      continue;
    }
    qsizetype end = i + 1;  // past the last right-to-left letter of the stretch
    for (qsizetype j = end; j < text.size(); ++j) {
      if (RightToLeft(text[j]))
        end = j + 1;
      else if (!InsideStretch(text[j]))
        break;
    }
    runs.push_back({i, end - i, true});
    i = end;
  }
  return runs;
}

QString LeftToRightLine(const QString& text) {
  QString line;
  line.reserve(text.size() + 8);
  for (const TDirectionalRun& run : DirectionalRuns(text)) {
    if (run.rightToLeft) line += QChar(0x2067);  // right-to-left isolate
    line += QStringView(text).mid(run.start, run.length);
    if (run.rightToLeft) line += QChar(0x2069);  // pop directional isolate
  }
  return line;
}

}  // namespace qor
