// The preview and the progress window from a program without a QApplication (none at all, or
// only a QGuiApplication): the preview refuses with a reason instead of aborting the process and
// leaves no temporary folder; the progress window shows nothing, and the document prints whole.
#include <qorprint/dialogs/QorPreview.h>
#include <qorprint/dialogs/QorProgress.h>
#include <qorprint/print/QorPrint.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

void Check(const char* withWhat, const std::string& temp) {
  std::printf("-- %s\n", withWhat);
  TQorPrintSet settings;
  settings.Mode = qmFile;
  settings.FileName = "report.txt";
  bool ran = false;
  try {
    QorPreview(settings, [&] { ran = true; });
    Expect(false, "the preview is refused");
  } catch (const EPrinterError& error) {
    std::printf("preview: %s\n", error.what());
    Expect(std::string(error.what()).find("QApplication") != std::string::npos,
           "the preview names the missing application object");
  }
  Expect(!ran, "the caller's code does not run");
  Expect(std::filesystem::is_empty(temp), "no temporary folder is left");

  // Long enough for the window's moment to come many times over.
  TQorProgressWindow::ShowAfter = std::chrono::milliseconds(0);
  TQorPrinter printer;
  {
    TQorProgressWindow progress(0, printer);
    Expect(printer.BeginDoc(&settings), "file mode opens");
    for (int line = 0; line < 20000; ++line) printer.Print("line " + std::to_string(line));
    printer.EndDoc();
    Expect(progress.Window() == nullptr, "no progress window");
  }
  Expect(std::filesystem::file_size("report.txt") > 20000 * 6, "the document is whole");
  std::filesystem::remove("report.txt");
}

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/qorprint-noqapp-XXXXXX";
  if (!::mkdtemp(folder) || ::chdir(folder) != 0) return 2;
  std::filesystem::create_directory("tmp");
  const std::string temp = std::filesystem::absolute("tmp");
  ::setenv("TMPDIR", temp.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", folder, 1);  // Qt's runtime folder stays out of TMPDIR
  Check("no application object", temp);
  {
    QGuiApplication application(argc, argv);
    Check("QGuiApplication", temp);
  }
  std::filesystem::remove_all(folder);
  return failures ? 1 : 0;
}
