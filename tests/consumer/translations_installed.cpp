// The library's translations come with the installed package: installed from the folder the
// package names, the engine's messages are German; English again when German is taken away.
#include <qorprint/texts/QorConst.h>
#include <qorprint/texts/QorTranslations.h>

#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

using namespace qor;

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (!InstallQorTranslations(QLocale(QLocale::German), QStringLiteral(TRANSLATIONS_DIR))) {
    std::fprintf(stderr, "no German translation in %s\n", TRANSLATIONS_DIR);
    return 1;
  }
  const QString german = QorText(TQorText::NothingToPrint);
  InstallQorTranslations(QLocale(QLocale::English), QStringLiteral(TRANSLATIONS_DIR));
  const QString english = QorText(TQorText::NothingToPrint);
  std::printf("%s / %s\n", german.toUtf8().constData(), english.toUtf8().constData());
  return german == QStringLiteral("Nichts zu drucken") &&
                 english == QStringLiteral("Nothing to print")
             ? 0
             : 1;
}
