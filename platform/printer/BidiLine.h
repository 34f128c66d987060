#pragma once

#include <QString>
#include <vector>

namespace qor {

// How a printed line runs: left to right, as its columns do on paper, with each stretch of
// right-to-left words (the spaces, marks, joiners and punctuation between them included) laid
// out right to left on its own. Left to the line's first letter, the bidirectional algorithm would
// turn a whole line around, and digits and bars after a Hebrew name would join it: the columns
// would swap and the line's start would land beyond the right margin, cut off.

// A stretch of a line, in the line's (reading) order.
struct TDirectionalRun {
  qsizetype start = 0, length = 0;
  bool rightToLeft = false;
};

bool RightToLeft(QChar c);

// The line cut into stretches of either direction, in reading order. A left-to-right paragraph
// holding each right-to-left stretch in an isolate of its own: on the sheet the stretches follow
// each other from left to right and each right-to-left one is reversed.
std::vector<TDirectionalRun> DirectionalRuns(const QString& text);

// The line with each right-to-left stretch wrapped in a bidi isolate, for a layout engine that
// runs the bidirectional algorithm itself (Qt's, with a left-to-right paragraph).
QString LeftToRightLine(const QString& text);

}  // namespace qor
