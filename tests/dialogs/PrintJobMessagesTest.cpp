// A job's messages in the user's language: its own texts, and the engine's, which come as ANSI
// bytes of the translated text and reach the caller as that text, not as its bytes.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/system/CodePage.h"
#include "print/PrintJob.h"
#include "support/TempDir.h"
#include "texts/QorTranslations.h"

using namespace qor;

namespace {

TEST(PrintJobMessages, ComeInTheUsersLanguage) {
  const TCodePages previousPages = SetSystemCodePages({1252, 850});
  TempDir dir;
  struct Case {
    const char* language;
    qor::Destination destination;
    std::function<void(TQorPrintSet&)> change;
    const char* message;
  } cases[] = {
      {"de",
       qor::Destination::textFile(QString::fromStdString(dir.File("missing/a.txt"))),
       {},
       "Fehler beim Öffnen der Dokumentdatei"},
      {"de",
       qor::Destination::pdfFile(QString::fromStdString(dir.File("missing/a.pdf"))),
       {},
       "Fehler beim Öffnen der Dokumentdatei"},
      {"ru", qor::Destination::textFile(QString::fromStdString(dir.File("a.txt"))),
       [](TQorPrintSet& s) {
         s.PrintRange = 1;
         s.Pages = "-";
       },
       "Список страниц «-» не называет ни одной страницы"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(InstallQorTranslations(QLocale(c.language), QOR_TRANSLATIONS_DIR));
    TQorPrintSet settings;
    if (c.change) c.change(settings);
    try {
      qor::PrintJob job(settings, c.destination);
      ADD_FAILURE() << "accepted";
    } catch (const qor::PrintException& error) {
      EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.message))) << error.what();
    }
  }
  InstallQorTranslations(QLocale(QLocale::English), QOR_TRANSLATIONS_DIR);
  SetSystemCodePages(previousPages);
}

}  // namespace
