// A graphics document whose end fails: the folder it was to be published in vanished, so "Print
// to PDF" cannot give its work file a name. The failure arrives as EPrinterError, the one class a caller
// catches for every failure of an open document, with the reason in its message.
#include <dirent.h>
#include <qorprint/print/QorPrint.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace qor;

namespace {

// Removes every file of the folder; answers how many there were.
int RemoveFiles(const std::string& folder) {
  int count = 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    ::unlink((folder + "/" + name).c_str());
    ++count;
  }
  ::closedir(dir);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  char folder[] = "/tmp/qorprint-errors-XXXXXX";
  if (!::mkdtemp(folder) || ::chdir(folder) != 0) return 2;

  TQorPrintSet settings;
  settings.Mode = 1;  // graphics, on "Print to PDF"
  settings.Title = "Vanishing";
  TQorPrinter printer;
  if (!printer.BeginDoc(&settings)) {
    std::fprintf(stderr, "BeginDoc: %s\n", printer.LastError().c_str());
    return 2;
  }
  std::string message;
  try {
    printer.Print("a line");
    // The work file has no name in the folder (or, where the file system cannot do that, a
    // hidden one): the folder goes, and the document with it.
    if (RemoveFiles(folder) > 1 || ::rmdir(folder) != 0) return 2;
    printer.EndDoc();
  } catch (const EPrinterError& error) {
    message = error.what();
    if (printer.Printing()) printer.Abort();
  }
  const int left = RemoveFiles(folder);
  ::rmdir(folder);
  std::printf("EndDoc failed with: %s\n", message.c_str());
  if (message.empty() || printer.Printing()) return 1;
  if (left != 0) {
    std::fprintf(stderr, "%d files left behind\n", left);
    return 1;
  }
  return 0;
}
