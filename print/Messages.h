#pragma once

#include "../platform/system/CodePage.h"
#include "../texts/QorConst.h"
#include "QorPrint.h"

namespace qor {

// An engine error with a text of the library's table, in the current language.
inline EPrinterError LibraryError(TQorText text) {
  return EPrinterError(AnsiFromUnicode(QorText(text)));
}

}  // namespace qor
