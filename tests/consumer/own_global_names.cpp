// A program with global names of its own that the library's platform layer has too (Printer(),
// Session(), Spooler(), TForm, TRect) includes every installed header of the library but the
// one that brings the old spellings back, links the engine, the dialog and the data library, and
// prints: its names and the library's (qor::) stay apart, in the compiler and in the linker.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "every_installed_header.h"  // made by CMakeLists.txt from the installed headers

// The program's own names.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
class TForm {
 public:
  std::string Caption = "the program's own form";
};
int Printer() {
  return 1;
}
int Session() {
  return 2;
}
int Spooler() {
  return 3;
}

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "own_global_names: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);

  const TRect rect{1, 2, 3, 4};
  const TForm form;
  if (Printer() + Session() + Spooler() != 6 || rect.Bottom != 4 || form.Caption.empty())
    return Fail("the program's own names answer another definition");

  // The library's objects of the same names, reached through qor::.
  if (qor::Printer().Printers().empty()) return Fail("no printer, not even \"Print to PDF\"");
  if (qor::Session().IsAlias("no such alias here")) return Fail("an alias nobody made");
  qor::TSpooler& spooler = qor::Spooler();
  (void)spooler;
  const qor::TRect libraryRect{};
  qor::TForm libraryForm;
  (void)libraryRect;
  (void)libraryForm;
  (void)DialPrint();  // the print setup dialog, a qor::TForm

  // And the classic interface, unqualified, prints a file.
  QTemporaryDir folder;
  if (!folder.isValid()) return Fail("no temporary folder");
  const std::string path = folder.filePath("report.txt").toStdString();
  TQorPrintSet& settings = PrintSet();
  settings.Mode = qmFile;
  settings.FileName = path;
  settings.WithoutPages = true;
  TQorPrinter& printer = QorPrinter();
  if (!printer.BeginDoc(&settings)) return Fail("BeginDoc: " + printer.LastError());
  printer.Print(FitText("own names", 12, taLeft) + "|");
  printer.EndDoc();

  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return Fail("no file " + path);
  const QByteArray written = file.readAll();
  if (!written.endsWith("own names   |\r\n"))
    return Fail("wrote \"" + written.toStdString() + "\"");
  std::puts("own_global_names: the program's names and the library's stay apart");
  return 0;
}
