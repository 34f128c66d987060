// A job's messages in the user's language: its own texts, and the engine's, which come as ANSI
// bytes of the translated text and reach the caller as that text, not as its bytes; and the
// printer layer's reasons after them, in the job's and the engine's messages alike.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QLocale>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/printer/SystemPrinter.h"
#include "platform/system/CodePage.h"
#include "print/PrintJob.h"
#include "support/TempDir.h"
#include "texts/QorTranslations.h"

using namespace qor;
using namespace Qt::StringLiterals;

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

// The print server named by CUPS_SERVER while it lives; the test's own afterwards.
class ServerAt {
 public:
  explicit ServerAt(const std::string& server) {
    if (const char* old = std::getenv("CUPS_SERVER")) previous_ = old;
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);
  }
  ~ServerAt() {
    if (previous_)
      ::setenv("CUPS_SERVER", previous_->c_str(), 1);
    else
      ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }

 private:
  std::optional<std::string> previous_;
};

QString JobFailure(const qor::Destination& destination) {
  try {
    qor::PrintJob job(TQorPrintSet{}, destination);
  } catch (const qor::PrintException& error) {
    return error.message();
  }
  return QStringLiteral("(accepted)");
}

// The engine's LastError after a refused BeginDoc, on a printer object of the machine's.
QString EngineFailure(std::unique_ptr<TSystemPrinter> printer, uint8_t mode) {
  std::unique_ptr<TPrinter> previous = SetPrinter(std::move(printer));
  TQorPrintSet settings;
  settings.Mode = mode;
  TQorPrinter engine;
  const bool begun = engine.BeginDoc(&settings);
  if (begun) engine.Abort();
  SetPrinter(std::move(previous));
  return begun ? QStringLiteral("(begun)") : UnicodeFromAnsi(engine.LastError());
}

// A print server that is down and a folder that takes no file: the whole message is the
// catalogue's, the printer layer's reason included. Only the operating system's words (here in
// the test's own locale) come as the system gives them.
TEST(PrintJobMessages, AreWholeWithThePrinterLayersReasons) {
  TempDir dir;
  const std::string noServer = dir.File("no-server.sock");
  ServerAt server(noServer);
  const QString down = QString::fromStdString(noServer);
  const QString noEntry = QString::fromLocal8Bit(std::strerror(ENOENT));
  const std::filesystem::path previousFolder = std::filesystem::current_path();
  const TCodePages previousPages = SystemCodePages();

  auto toPrinter = [] { return JobFailure(qor::Destination::printer(u"qor-any"_s)); };
  auto toPdf = [] { return JobFailure(qor::Destination::pdfFile(u"/proc/a.pdf"_s)); };
  // A name the code page cannot hold: the message names the caller's file as given.
  const QString unheld = u"/proc/東京 Zoë.txt"_s;
  auto toTextFile = [&] { return JobFailure(qor::Destination::textFile(unheld)); };
  auto classicText = [] {
    auto printer = std::make_unique<TSystemPrinter>();
    printer->SetPrinterName("qor-any");
    return EngineFailure(std::move(printer), 0);
  };
  // "Print to PDF" writes into the current folder.
  auto classicPdf = [] {
    std::filesystem::current_path("/proc");
    return EngineFailure(std::make_unique<TSystemPrinter>(), 1);
  };
  // Each language with the code pages of its locale, which the engine's messages are made in.
  struct Language {
    const char* name;
    TCodePages pages;
  };
  const Language de{"de", {1252, 850}}, ru{"ru", {1251, 866}};
  struct Case {
    Language language;
    const char* what;
    std::function<QString()> message;
    QString expected;
  } cases[] = {
      {de, "job to a printer", toPrinter,
       u"Der Druckserver ist nicht erreichbar: keine Verbindung zum Druckserver "_s + down},
      {de, "job to a PDF file", toPdf,
       u"Fehler beim Öffnen der Dokumentdatei \"/proc/a.pdf\": "_s + noEntry},
      {de, "job to a text file", toTextFile,
       u"Fehler beim Öffnen der Dokumentdatei \""_s + unheld + u"\": "_s + noEntry},
      {de, "engine in text mode", classicText,
       u"Fehler beim Verbinden mit dem Drucker: Drucker „qor-any“ ist nicht erreichbar: keine "
       u"Verbindung zum Druckserver "_s +
           down},
      {de, "engine's Print to PDF", classicPdf,
       u"In /proc lässt sich keine Druckdatei anlegen: "_s + noEntry},
      {ru, "job to a printer", toPrinter,
       u"Сервер печати недоступен: не удаётся подключиться к серверу печати "_s + down},
      {ru, "job to a PDF file", toPdf,
       u"Ошибка открытия файла документа \"/proc/a.pdf\": "_s + noEntry},
      {ru, "job to a text file", toTextFile,
       u"Ошибка открытия файла документа \""_s + unheld + u"\": "_s + noEntry},
      {ru, "engine in text mode", classicText,
       u"Ошибка подключения к принтеру: принтер «qor-any» недоступен: не удаётся подключиться к "
       u"серверу печати "_s +
           down},
      {ru, "engine's Print to PDF", classicPdf,
       u"Не удаётся создать файл печати в /proc: "_s + noEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language.name) + ": " + c.what);
    SetSystemCodePages(c.language.pages);
    ASSERT_TRUE(InstallQorTranslations(QLocale(c.language.name), QOR_TRANSLATIONS_DIR));
    const QString message = c.message();
    std::filesystem::current_path(previousFolder);
    EXPECT_EQ(message.toStdString(), c.expected.toStdString());
  }
  InstallQorTranslations(QLocale(QLocale::English), QOR_TRANSLATIONS_DIR);
  SetSystemCodePages(previousPages);
}

}  // namespace
