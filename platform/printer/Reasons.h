#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>

#include "platform/system/CodePage.h"
#include "platform/system/EInOutError.h"

namespace qor {

// The printer layer's own reasons in the user's language. Each English source is marked where it
// is written with QT_TRANSLATE_NOOP("Platform", ...), so lupdate puts it into the library's
// catalogue; these translate it under that context (the English source where the program has
// installed no translation) and fill in %1, %2, ... in one pass, so that an argument holding
// "%2" (a file name, the server's words) stays as it is.
template <class... Args>
QString Reason(const char* source, const Args&... args) {
  const QString text = QCoreApplication::translate("Platform", source);
  if constexpr (sizeof...(Args) == 0)
    return text;
  else
    return text.arg(args...);
}

// A reason as UTF-8, the encoding of the print server's texts it joins; the spooler and the job
// watch convert them to the caller's encoding at the end. Needs no code page, so it may be made
// on any thread.
template <class... Args>
std::string ReasonUtf8(const char* source, const Args&... args) {
  return Reason(source, args...).toStdString();
}

// A reason in the ANSI code page, as EInOutError carries its message.
template <class... Args>
std::string ReasonAnsi(const char* source, const Args&... args) {
  return AnsiFromUnicode(Reason(source, args...));
}

// The arguments: UTF-8 bytes (names and texts of the print server, file names) ...
inline QString Utf8Arg(const std::string& text) {
  return QString::fromStdString(text);
}
// ... the operating system's text for an error number, as SysErrorMessage gives it ...
inline QString SystemErrorArg(int errorCode) {
  return UnicodeFromAnsi(SysErrorMessage(errorCode));
}
// ... and numbers.
inline QString NumberArg(long long value) {
  return QString::number(value);
}

}  // namespace qor
