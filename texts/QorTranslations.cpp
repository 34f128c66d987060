/*
 * Installs the library's one translator in the application, replacing the one installed earlier. A
 * function-local static owns it, while Qt holds only its pointer.
 */
#include "texts/QorTranslations.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>
#include <memory>

namespace qor {

namespace {

// The one translator of the library that is installed; replaced by each call.
std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

QStringList Folders(const QString& folder) {
  if (!folder.isEmpty()) return {folder};
  return {QCoreApplication::applicationDirPath() + QStringLiteral("/../") +
              QStringLiteral(QOR_TRANSLATIONS_RELATIVE_DIR),
          QStringLiteral(QOR_TRANSLATIONS_INSTALLED_DIR)};
}

}  // namespace

bool InstallQorTranslations(const QLocale& locale, const QString& folder) {
  if (!QCoreApplication::instance()) return false;
  // The old translator is removed first, so a failed call leaves no library translation installed.
  if (Installed()) {
    QCoreApplication::removeTranslator(Installed().get());
    Installed().reset();
  }
  auto translator = std::make_unique<QTranslator>();
  for (const QString& place : Folders(folder))
    if (translator->load(locale, QStringLiteral("qorprint"), QStringLiteral("_"), place)) {
      if (!QCoreApplication::installTranslator(translator.get())) return false;
      Installed() = std::move(translator);
      return true;
    }
  return false;
}

}  // namespace qor
