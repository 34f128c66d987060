// A program without any Qt application object: file and text mode work (text mode fails only
// for want of a printer server here), and graphics mode refuses the document with a reason
// instead of aborting the process. The same holds with a plain QCoreApplication.
#include <qorprint/print/QorPrint.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <memory>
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

void CheckModes(const char* withWhat) {
  std::printf("-- %s\n", withWhat);
  TQorPrintSet settings;
  TQorPrinter printer;

  settings.Mode = 2;
  settings.FileName = "no-application.txt";
  settings.WithoutPages = true;
  Expect(printer.BeginDoc(&settings), "file mode opens");
  if (printer.Printing()) {
    printer.Print("file mode");
    printer.EndDoc();
  }
  std::remove("no-application.txt");

  settings.Mode = 0;
  Expect(!printer.BeginDoc(&settings), "text mode without a printer server is refused");
  std::printf("text mode: %s\n", printer.LastError().c_str());
  Expect(!printer.LastError().empty(), "text mode tells why");

  settings.Mode = 1;
  Expect(!printer.BeginDoc(&settings), "graphics mode is refused");
  std::printf("graphics mode: %s\n", printer.LastError().c_str());
  Expect(printer.LastError().find("QGuiApplication") != std::string::npos,
         "graphics mode names the missing application object");
  Expect(!printer.Printing(), "nothing is left open");
}

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/qorprint-noapp-XXXXXX";
  if (!::mkdtemp(folder) || ::chdir(folder) != 0) return 2;
  CheckModes("no application object");
  {
    QCoreApplication application(argc, argv);
    CheckModes("QCoreApplication");
  }
  ::rmdir(folder);
  Expect(::access(folder, F_OK) != 0, "no file is left behind");
  return failures == 0 ? 0 : 1;
}
