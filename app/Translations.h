#pragma once

#include <QLocale>

// Installs the translations for locale: Qt's own texts (standard buttons, the file and font
// dialogs), the library's and the program's. The program's and the library's catalogs come from
// share/qorprint/translations beside the program's folder, as the build lays them out, or else
// (the library's) from the installed package.
void InstallProgramTranslations(const QLocale& locale);
