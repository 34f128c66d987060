#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

#include "app/Print.h"
#include "texts/QorTranslations.h"

namespace {

// Installed for the rest of the program's run (the later installed is asked first).
void Install(const QLocale& locale, const QString& name, const QString& folder) {
  static std::vector<std::unique_ptr<QTranslator>> installed;
  auto translator = std::make_unique<QTranslator>();
  if (translator->load(locale, name, QStringLiteral("_"), folder) &&
      QCoreApplication::installTranslator(translator.get()))
    installed.push_back(std::move(translator));
}

}  // namespace

void InstallProgramTranslations(const QLocale& locale) {
  Install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  InstallQorTranslations(locale);
  Install(
      locale, QStringLiteral("qorprint-demo"),
      QString::fromStdString(ProgramFolder()) + QStringLiteral("../share/qorprint/translations"));
}
