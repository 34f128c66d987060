// How a printed line with right-to-left words is cut into stretches of either direction.
#include <gtest/gtest.h>

#include "platform/printer/BidiLine.h"

using namespace qor;

namespace {

// The stretches as text: right-to-left ones in brackets.
std::string Shown(const QString& text) {
  QString shown;
  for (const TDirectionalRun& run : DirectionalRuns(text)) {
    const QString part = text.mid(run.start, run.length);
    shown += run.rightToLeft ? '[' + part + ']' : part;
  }
  return shown.toStdString();
}

}  // namespace

TEST(BidiLine, RightToLeftWordsAreStretchesOfTheirOwn) {
  const struct {
    const char* line;
    const char* stretches;
  } cases[] = {
      {"plain Latin 42", "plain Latin 42"},
      // A name between columns: the digits and bars around it stay outside.
      {"  998|שלום עולם   |  17|", "  998|[שלום עולם]   |  17|"},
      // A number after a name is not part of it, nor is the space before it.
      {"תל אביב 5|", "[תל אביב] 5|"},
      // Points and harakat stay with their letters.
      {"|שָׁלוֹם|مُحَمَّد|", "|[שָׁלוֹם]|[مُحَمَّد]|"},
      // A zero-width non-joiner inside a Persian word keeps the word whole.
      {"x كتاب\u200cها y", "x [كتاب\u200cها] y"},
      // Latin letters between two names part them.
      {"דוד Tel Aviv כהן", "[דוד] Tel Aviv [כהן]"},
      // Punctuation between two words of a name reads with them: "Cohen, David", "Name: ...".
      {"כהן, דוד|", "[כהן, דוד]|"},
      {"اسم: محمد علي 12", "[اسم: محمد علي] 12"},
      {"תל-אביב.", "[תל-אביב]."},
      // A tab starts a column of its own, and so does a bar.
      {"כהן\tדוד", "[כהן]\t[דוד]"},
      {"כהן|דוד", "[כהן]|[דוד]"},
      // Brackets stay outside, where they are drawn as typed.
      {"דוד (כהן)", "[דוד] ([כהן])"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(QString::fromUtf8(c.line)), c.stretches) << c.line;
}
