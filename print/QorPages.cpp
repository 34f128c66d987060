// The page range (which pages produce output) and the page-number text.
#include "print/Int32.h"
#include "print/QorPrint.h"

namespace {

// Page-list tokens are runs of digits and dashes, and any other character separates them:
// "1,3,5-12" gives "1", "3" and "5-12".
bool IsPageListChar(char c) {
  return (c >= '0' && c <= '9') || c == '-';
}

// Only PrintRange 1 limits the pages. Null settings or any other value print everything.
bool AllPagesRequested(const TQorPrintSet* settings) {
  return settings == nullptr || settings->PrintRange != 1;
}

}  // namespace

void TQorPrinter::ParsePages() {
  if (AllPagesRequested(Settings)) {
    LastPage = INT32_MAX;
    return;
  }
  LastPage = 0;
  PageList.clear();
  const std::string& pages = Settings->Pages;
  std::size_t i = 0;
  while (i < pages.size()) {
    const std::size_t start = i;
    while (i < pages.size() && IsPageListChar(pages[i])) ++i;
    const std::string token = pages.substr(start, i - start);
    // The value is read after the dash, so "5-12" gives 12. For "5-" or "7x" it is 0, so the token
    // is dropped and LastPage is not raised.
    if (!token.empty()) {
      const std::size_t dash = token.find('-');
      const int32_t value =
          StrToIntDef(dash == std::string::npos ? token : token.substr(dash + 1), 0);
      if (value > 0) PageList.push_back(token);
      if (value > LastPage) LastPage = value;
    }
    while (i < pages.size() && !IsPageListChar(pages[i])) ++i;
  }
}

void TQorPrinter::SelectPage() {
  PageSelected = PageRequested();
  if (PageSelected) FPageOutput = true;
}

bool TQorPrinter::PageRequested() const {
  if (AllPagesRequested(Settings)) return true;
  if (!MorePages()) return false;
  for (const std::string& token : PageList) {
    const std::size_t dash = token.find('-');
    if (dash != std::string::npos) {
      // A token with nothing before its dash, such as "-7", defaults low to INT32_MAX and so never
      // matches a page.
      const int32_t low = StrToIntDef(token.substr(0, dash), INT32_MAX);
      const int32_t high = StrToIntDef(token.substr(dash + 1), 0);
      if (low <= PageNo && PageNo <= high) return true;
    } else if (StrToIntDef(token, 0) == PageNo) {
      return true;
    }
  }
  return false;
}

// Builds NumberText for the current page; answers whether the page carries a number.
bool TQorPrinter::BuildNumberText() {
  NumberText.clear();
  if (!Settings || !Settings->Numbering) return false;
  // With FirstPageNumber 1 and NumberOnFirstPage false, page 1 carries no number and page 2 does.
  if (!Settings->NumberOnFirstPage && PageNo <= Settings->FirstPageNumber) return false;
  const std::string number = std::to_string(PageNo);
  const std::string& format = Settings->NumberFormat;
  const std::size_t hash = format.find('#');
  // Only the first '#' is replaced: "Page #" on page 3 gives "Page 3". A format without '#' falls
  // back to "- 3 -".
  if (hash == std::string::npos)
    NumberText = "- " + number + " -";
  else
    NumberText = format.substr(0, hash) + number + format.substr(hash + 1);
  return true;
}

// Horizontal place of a page number of the given size (characters, or device pixels).
int32_t TQorPrinter::NumberPlace(int32_t width) const {
  switch (Settings->NumberAlignment) {
    case taRight:
      return Sub32(RightX, width);
    case taCenter:
      // The number is centred between LeftX and RightX: LeftX 100, RightX 500 and width 40 give
      // 100 + (400 - 40) / 2 = 280.
      return Add32(LeftX, Div32(Sub32(Sub32(RightX, LeftX), width), 2));
    default:  // left, and values the dialog never stores
      return LeftX;
  }
}
