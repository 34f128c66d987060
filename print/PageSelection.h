#pragma once

// Page selection and numbering: which pages of a document produce output (the page list such as
// "1,3,5-12"), the text of a page's number and where it stands on its line.

#include <cstdint>
#include <string>
#include <vector>

class TQorPrintSet;

namespace qor {

// The page list of the settings as tokens ("5-12", "3"); answers the last page it asks for,
// INT32_MAX when all pages are asked for (no settings, or no page list in use).
int32_t ParsePageList(const TQorPrintSet* settings, std::vector<std::string>& tokens);

// True when the page of that number is asked for. wrapped: the page number went past
// 2147483647, which lies past every listed page.
bool PageInList(const TQorPrintSet* settings, const std::vector<std::string>& tokens,
                int32_t lastPage, int32_t pageNo, bool wrapped);

// The number text of the page; empty when the page carries no number.
std::string PageNumberText(const TQorPrintSet* settings, int32_t pageNo);

// Horizontal place of a page number of the given width between the body's edges (characters,
// or device pixels), by the number's alignment.
int32_t PageNumberPlace(uint8_t alignment, int32_t leftX, int32_t rightX, int32_t width);

}  // namespace qor
