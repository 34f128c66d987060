// A printer object or canvas that knows ANSI text only takes UTF-8 text in the ANSI page, losing
// what that lacks.
#include "platform/printer/Printer.h"
#include "platform/system/CodePage.h"

namespace qor {

int TCanvas::TextWidthUtf8(const std::string& utf8) {
  return TextWidth(AnsiFromUtf8(utf8));
}

void TCanvas::TextRectUtf8(const TRect& rect, int x, int y, const std::string& utf8) {
  TextRect(rect, x, y, AnsiFromUtf8(utf8));
}

void TPrinter::SetTitleUtf8(const std::string& utf8) {
  SetTitle(AnsiFromUtf8(utf8));
}

}  // namespace qor
