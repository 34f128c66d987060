/*
 * Turns the settings' page list into tokens once per document, with the last page it asks for,
 * then tests each page number against them. It also builds a page's number text and places it on
 * its line. ParsePageList's tokens and result are the input PageInList expects.
 */
#include "print/PageSelection.h"

#include "print/Int32.h"
#include "print/QorPrint.h"

namespace qor {

namespace {

bool IsPageListChar(char c) {
  return (c >= '0' && c <= '9') || c == '-';
}

bool AllPagesRequested(const TQorPrintSet* settings) {
  return settings == nullptr || settings->PrintRange != 1;
}

}  // namespace

// Tokens are runs of digits and dashes, and anything else separates them. For "1,3,5-12" the
// tokens are "1", "3" and "5-12", and the result is 12; a token whose number after its dash is not
// above 0 is dropped.
int32_t ParsePageList(const TQorPrintSet* settings, std::vector<std::string>& tokens) {
  if (AllPagesRequested(settings)) return INT32_MAX;
  int32_t lastPage = 0;
  tokens.clear();
  const std::string& pages = settings->Pages;
  std::size_t i = 0;
  while (i < pages.size()) {
    const std::size_t start = i;
    while (i < pages.size() && IsPageListChar(pages[i])) ++i;
    const std::string token = pages.substr(start, i - start);
    if (!token.empty()) {
      const std::size_t dash = token.find('-');
      const int32_t value =
          StrToIntDef(dash == std::string::npos ? token : token.substr(dash + 1), 0);
      if (value > 0) tokens.push_back(token);
      if (value > lastPage) lastPage = value;
    }
    while (i < pages.size() && !IsPageListChar(pages[i])) ++i;
  }
  return lastPage;
}

bool PageInList(const TQorPrintSet* settings, const std::vector<std::string>& tokens,
                int32_t lastPage, int32_t pageNo, bool wrapped) {
  if (AllPagesRequested(settings)) return true;
  // Past lastPage no token can match, so the scan is skipped.
  if (wrapped || lastPage < pageNo) return false;
  for (const std::string& token : tokens) {
    const std::size_t dash = token.find('-');
    if (dash != std::string::npos) {
      // The defaults make an unreadable bound match no page.
      const int32_t low = StrToIntDef(token.substr(0, dash), INT32_MAX);
      const int32_t high = StrToIntDef(token.substr(dash + 1), 0);
      if (low <= pageNo && pageNo <= high) return true;
    } else if (StrToIntDef(token, 0) == pageNo) {
      return true;
    }
  }
  return false;
}

std::string PageNumberText(const TQorPrintSet* settings, int32_t pageNo) {
  if (!settings || !settings->Numbering) return {};
  // When NumberOnFirstPage is off, every page up to FirstPageNumber goes unnumbered.
  if (!settings->NumberOnFirstPage && pageNo <= settings->FirstPageNumber) return {};
  const std::string number = std::to_string(pageNo);
  const std::string& format = settings->NumberFormat;
  const std::size_t hash = format.find('#');
  // Only the first '#' is replaced: "Page #" gives "Page 7" for page 7.
  if (hash == std::string::npos) return "- " + number + " -";
  return format.substr(0, hash) + number + format.substr(hash + 1);
}

int32_t PageNumberPlace(uint8_t alignment, int32_t leftX, int32_t rightX, int32_t width) {
  switch (alignment) {
    case taRight:
      return Sub32(rightX, width);
    case taCenter:
      // For leftX 0, rightX 80 and width 4 this gives 0 + 76 / 2 = 38.
      return Add32(leftX, Div32(Sub32(Sub32(rightX, leftX), width), 2));
    default:  // left, and values the dialog never stores
      return leftX;
  }
}

}  // namespace qor
