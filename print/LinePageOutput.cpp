// The page layout in lines shared by text and file mode: every byte of the margins, the page
// numbers and the form feeds.
#include "print/LinePageOutput.h"

#include <QString>

#include "platform/system/CodePageEncoder.h"
#include "print/PageSelection.h"
#include "print/QorPrint.h"
#include "print/TextColumns.h"

namespace qor {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kFormFeed[] = "\f";

// CR LF repeated count times; zero or negative gives an empty string.
std::string LineEnds(int64_t count) {
  std::string result;
  if (count > 0) result.reserve(static_cast<std::size_t>(count) * 2);
  for (int64_t i = 0; i < count; ++i) result += kLineEnd;
  return result;
}

}  // namespace

TLinePageOutput::TLinePageOutput(const TQorPrintSet* settings) : settings_(settings) {}

TLinePageOutput::~TLinePageOutput() = default;

int32_t TLinePageOutput::Columns(std::string_view text) const {
  return Utf8() ? qor::DisplayColumns(text) : static_cast<int32_t>(text.size());
}

// The returned reference points into encoded_ and is overwritten by the next call. Missing
// characters go to text_.lost when it is set, otherwise into a local that is discarded.
const std::string& TLinePageOutput::Encoded(std::string_view utf8) {
  QString unreported;
  encoded_.clear();
  encoder_->Encode(utf8, encoded_, text_.lost ? *text_.lost : unreported);
  return encoded_;
}

void TLinePageOutput::BeginPage(const TPageView& page, std::string& numberText) {
  // The number is padded on the left so it sits where NumberAlignment places it between LeftX and
  // RightX. This happens even WithoutPages, so the caller always gets the placed text.
  if (!numberText.empty())
    numberText = FitText(" ",
                         PageNumberPlace(settings_->NumberAlignment, page.LeftX, page.RightX,
                                         Columns(numberText)),
                         taCenter) +
                 numberText;
  if (settings_ && settings_->WithoutPages) return;
  // The top margin: TopY - 1 line ends, the number on the second line (the first when TopY is 2).
  std::string margin;
  // TopY 4 gives i = 0..2, three line ends with the number on the second. TopY 2 gives one line
  // holding the number. TopY 1 or less gives no margin.
  for (int64_t i = 0; i <= int64_t{page.TopY} - 2; ++i) {
    const bool number = settings_ && settings_->NumberAtTop && (i == 1 || page.TopY == 2);
    if (number) margin += numberText;
    Shown(number ? std::string_view(numberText) : std::string_view());
    margin += kLineEnd;
  }
  if (!margin.empty()) Write(margin);
}

void TLinePageOutput::FinishPage(const TPageView& page) {
  if (settings_ && settings_->WithoutPages) return;
  std::string end;
  if (settings_ && !settings_->NumberAtTop && !page.NumberText.empty()) {
    // PageEndY 66 and CurY 60 give 3 blank lines, then the number. A negative count writes none.
    const int64_t blank = int64_t{page.PageEndY} - 3 - page.CurY;
    for (int64_t i = 0; i < blank; ++i) Shown({});
    Shown(page.NumberText);
    end = LineEnds(blank);
    end += page.NumberText;
  }
  // Each page ends with a form feed, whether or not it has a number.
  end += kFormFeed;
  Write(end);
  PageEnded();
}

}  // namespace qor
