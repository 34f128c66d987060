#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

#include "app/Print.h"
#include "texts/QorTranslations.h"

using namespace qor;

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
  // Qt's own texts only in a language the program speaks: Qt's catalog alone would leave the
  // program in English but turn it right to left (Hebrew, Arabic), its forms mirrored half-way.
  if (!InstallQorTranslations(locale)) return;
  Install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  Install(
      locale, QStringLiteral("qorprint-demo"),
      QString::fromStdString(ProgramFolder()) + QStringLiteral("../share/qorprint/translations"));
}
