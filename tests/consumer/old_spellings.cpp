// A program written against the old global spellings builds with the compatibility header alone:
// the platform's names (Printer(), TFont, Session(), TTable, TForm) and the library's additions
// (QorPrinters(), EPrintCancelled, AnsiText) unqualified, as before they moved into namespace qor.
#include <qorprint/compat/GlobalNames.h>

#include <QApplication>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  int failures = 0;
  auto expect = [&](bool condition, const char* what) {
    if (!condition) {
      std::fprintf(stderr, "old_spellings: %s\n", what);
      ++failures;
    }
  };

  TPrinter& printer = Printer();
  expect(!printer.Printers().empty(), "Printer() lists no printer");
  expect(!QorPrinters().empty() && QorPrinters().back().Name == "Print to PDF",
         "QorPrinters() does not end with \"Print to PDF\"");
  TFont font;
  font.Assign(PrintSet().TextFont);
  expect(font.Name == PrintSet().TextFont.Name, "TFont::Assign");
  expect(AnsiText(std::string_view("Zo\xc3\xab")) == "Zo\xeb", "AnsiText");
  expect(!Session().IsAlias("no such alias here"), "Session() knows an alias nobody made");
  TTable table;
  TForm form;
  expect(table.Active() == false && form.Tag() == 0, "TTable and TForm");
  try {
    throw EPrintCancelled();
  } catch (const EPrinterError&) {
  }
  if (failures == 0) std::puts("old_spellings: the old names still build and answer");
  return failures == 0 ? 0 : 1;
}
