#include "platform/system/EInOutError.h"

#include <langinfo.h>

#include <cstring>

#include "platform/system/CodePage.h"

namespace qor {

EInOutError::EInOutError(const std::string& message, int errorCode)
    : std::runtime_error(message), ErrorCode(errorCode) {}

std::string SysErrorMessage(int errorCode) {
  char buffer[256];
  // The GNU strerror_r returns the text, which may or may not live in the buffer.
  const char* text = ::strerror_r(errorCode, buffer, sizeof buffer);
  // In a UTF-8 locale the C library's translations are UTF-8; the messages they join are ANSI.
  if (std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0) return AnsiFromUtf8(text);
  return text;
}

}  // namespace qor
