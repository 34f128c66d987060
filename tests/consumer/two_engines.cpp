// Two engines of one program: while the first has a graphics document open on "Print to PDF",
// a second engine's BeginDoc that fails, in any mode, leaves the first document as it was: its
// lines print and its EndDoc publishes its PDF. Once the first is done, the second can print.
#include <qorprint/print/QorPrint.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace qor;

namespace {

int failures = 0;

void Expect(bool condition, const std::string& what) {
  if (!condition) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++failures;
  }
}

bool IsFinishedPdf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string pdf = bytes.str();
  return pdf.rfind("%PDF", 0) == 0 && pdf.find("%%EOF") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/qorprint-engines-XXXXXX";
  if (!::mkdtemp(folder) || ::chdir(folder) != 0) return 2;
  QGuiApplication application(argc, argv);

  // How the second engine's BeginDoc fails: the printer object is busy with the first document,
  // there is no print server, the file cannot be made.
  const struct {
    const char* name;
    uint8_t mode;
    const char* fileName;
  } kSecondFailures[] = {
      {"graphics, the printer is busy", qmGraphics, ""},
      {"text, no print server", qmText, ""},
      {"file, no such folder", qmFile, "/nonexistent/folder/report.txt"},
  };
  for (const auto& second : kSecondFailures) {
    const int before = failures;
    const std::string prefix = std::string(second.name) + ": ";
    TQorPrintSet firstSettings;
    firstSettings.Mode = qmGraphics;
    firstSettings.Title = "First";
    TQorPrinter first;
    if (!first.BeginDoc(&firstSettings)) {
      std::fprintf(stderr, "BeginDoc: %s\n", first.LastError().c_str());
      return 2;
    }
    first.Print("a line of the first document");

    TQorPrintSet secondSettings;
    secondSettings.Mode = second.mode;
    secondSettings.Title = "Second";
    secondSettings.FileName = second.fileName;
    TQorPrinter other;
    Expect(!other.BeginDoc(&secondSettings), prefix + "the second document is refused");
    Expect(!other.LastError().empty(), prefix + "with a reason");

    first.Print("another line of the first document");
    try {
      first.EndDoc();
    } catch (const EPrinterError& error) {
      Expect(false, prefix + "the first document ends: " + error.what());
    }
    Expect(IsFinishedPdf("First.pdf"), prefix + "the first document's PDF is published");
    Expect(::access("Second.pdf", F_OK) != 0, prefix + "nothing of the second");
    std::remove("First.pdf");
    std::printf("%s: %s\n", second.name, failures == before ? "ok" : "FAILED");
  }

  // The printer object is free again once the first document has ended.
  TQorPrintSet settings;
  settings.Mode = qmGraphics;
  settings.Title = "Second";
  TQorPrinter other;
  Expect(other.BeginDoc(&settings), "a later document begins");
  if (other.Printing()) other.EndDoc();
  Expect(IsFinishedPdf("Second.pdf"), "and is published");
  std::remove("Second.pdf");
  ::rmdir(folder);
  Expect(::access(folder, F_OK) != 0, "no other file is left behind");
  return failures == 0 ? 0 : 1;
}
