#pragma once

/// @file
/// Installing the library's translations: the texts of QorConst (the engine's messages and the
/// print setup dialog) and those of the platform's dialogs, in German and Russian so far.
///
/// A program calls InstallQorTranslations once its QApplication exists and before it creates
/// the print setup dialog:
/// @code
///   QApplication application(argc, argv);
///   QTranslator qt;  // Qt's own texts: standard buttons, the file and font dialogs
///   if (qt.load(QLocale::system(), "qtbase", "_",
///               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
///     QCoreApplication::installTranslator(&qt);
///   InstallQorTranslations(QLocale::system());
/// @endcode
/// The compiled catalogs are installed as `share/qorprint/translations/qorprint_LANGUAGE.qm`
/// (LANGUAGE: de, ru) under the package's prefix.

// Set aside X11's macros for the Qt headers below (put back at the end).
// clang-format off
#include "../platform/system/ForeignMacrosOff.h"
// clang-format on

#include <QLocale>
#include <QString>

namespace qor {

/// Installs the library's translation for locale (its ui languages, most preferred first) in
/// place of the one an earlier call installed. Looks in folder when one is given; otherwise in
/// `share/qorprint/translations` beside the program's folder (`../share/...` from it) and
/// then in the installed package's folder. Answers true when a translation was found and
/// installed; false when there is none for the language (English needs none: the source texts
/// are English) or no Qt application object exists yet.
bool InstallQorTranslations(const QLocale& locale, const QString& folder = QString());

}  // namespace qor

// clang-format off
#include "../platform/system/ForeignMacrosOn.h"
// clang-format on
