// Text from Unicode code at the edge of the engine: converted once to the ANSI code page.
#include <QString>

#include "platform/system/CodePage.h"
#include "print/QorPrint.h"

using namespace qor;

std::string qor::AnsiText(std::string_view utf8) {
  return AnsiFromUtf8(utf8);
}

std::string qor::AnsiText(const QString& text) {
  return AnsiFromUnicode(text);
}

// A character survives when the way to ANSI and back gives it again.
QString qor::LostCharacters(const QString& text) {
  QString lost;
  for (char32_t ch : text.toUcs4()) {
    const QString one = QString::fromUcs4(&ch, 1);
    if (UnicodeFromAnsi(AnsiFromUnicode(one)) != one && !lost.contains(one)) lost += one;
  }
  return lost;
}

std::string qor::LostCharacters(std::string_view utf8) {
  return LostCharacters(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())))
      .toStdString();
}

void TQorPrinter::Print(const QString& text) {
  Print(FTextEncoding == qor::TextEncoding::Utf8 ? text.toStdString() : AnsiText(text));
}

void TQorPrinter::PrintUtf8(std::string_view text) {
  Print(FTextEncoding == qor::TextEncoding::Utf8 ? std::string(text) : AnsiText(text));
}

bool TQorPrintSet::SetFileName(const QString& name) {
  if (!LostCharacters(name).isEmpty()) return false;
  FileName = AnsiText(name);
  return true;
}

bool TQorPrintSet::SetFileNameUtf8(std::string_view name) {
  return SetFileName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}
