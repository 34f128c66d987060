// Through the shared libraries of the packages: a table made and read back (Data), printed in file
// mode (Engine), the print setup dialog shown and cancelled (Dialogs), and the packaged German
// catalog loaded. Usage: dialogs_and_data FOLDER (an empty folder to work in).
#include <qorprint/dialogs/DiPrint.h>
#include <qorprint/platform/db/Table.h>
#include <qorprint/print/QorPrint.h>
#include <qorprint/texts/QorTranslations.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace qor;

namespace {

int failures = 0;

void Expect(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  QApplication app(argc, argv);
  try {
    TTable table;
    table.DatabaseName = folder;
    table.TableName = "Staff.DB";
    table.CreateTable({{"Id", TFieldType::ftInteger, 0}, {"Name", TFieldType::ftString, 40}});
    table.Open();
    int id = 0;
    for (const char* name : {"Ann Berg", "Carl Dahl"}) {
      table.Append();
      table.FieldByName("Id")->SetAsInteger(++id);
      table.FieldByName("Name")->SetAsString(name);
      table.Post();
    }
    table.Close();
    table.Open();
    Expect(table.RecordCount() == 2, "the table holds the two records it was given");

    TQorPrintSet settings;
    settings.Mode = qmFile;
    settings.FileName = folder + "/staff.txt";
    settings.WithoutPages = true;
    TQorPrinter printer;
    Expect(printer.BeginDoc(&settings), "file mode opens");
    for (table.First(); !table.Eof(); table.Next())
      printer.Print(table.FieldByName("Name")->DisplayText());
    printer.EndDoc();
    std::ifstream file(settings.FileName, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    Expect(text.find("Ann Berg\r\nCarl Dahl") != std::string::npos, "the report lists the table");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "FAILED: %s\n", error.what());
    return 1;
  }

  // The dialog comes up modally; closing it is a cancel.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (DialPrint().isVisible()) DialPrint().close();
  });
  closer.start(50);
  TQorPrintSet settings;
  Expect(!DialPrint().Execute(settings), "the closed dialog answers Cancel");
  closer.stop();

  Expect(InstallQorTranslations(QLocale(QLocale::German), QStringLiteral(TRANSLATIONS_DIR)),
         "the packaged German catalog loads");
  if (failures == 0) std::printf("dialogs_and_data: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
