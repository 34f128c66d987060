// Printing code that fails with its document open under the preview, the way a program's own
// code fails (an index one past the end of its lines, not caught): the failure reaches the
// program, the preview window is gone, the program's engine is its own again and not printing,
// and the preview's temporary folder is removed. Checked in each mode, the window shown first.
#include <qorprint/dialogs/QorPreview.h>
#include <qorprint/print/QorPrint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace qor;

namespace {

int failures = 0;

void Expect(bool condition, const std::string& what) {
  if (!condition) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++failures;
  }
}

bool AnyWindowShown() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible()) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/qorprint-preview-XXXXXX";
  if (!::mkdtemp(folder) || ::chdir(folder) != 0) return 2;
  // The preview's temporary folder goes under temp; Qt's runtime folder elsewhere.
  const std::string temp = std::string(folder) + "/temp", runtime = std::string(folder) + "/run";
  if (::mkdir(temp.c_str(), 0700) != 0 || ::mkdir(runtime.c_str(), 0700) != 0) return 2;
  ::setenv("TMPDIR", temp.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  QApplication application(argc, argv);

  // Enough lines for several pages, so that the window is up when the code fails.
  std::vector<std::string> lines;
  for (int i = 0; i < 500; ++i) lines.push_back("line " + std::to_string(i));

  const struct {
    uint8_t mode;
    const char* name;
  } modes[] = {{qmText, "text"}, {qmGraphics, "graphics"}, {qmFile, "file"}};
  for (const auto& [mode, name] : modes) {
    TQorPrintSet settings;
    settings.Mode = mode;
    settings.FileName = "report.txt";
    const int before = failures;
    bool thrown = false, shownBeforeFailure = false;
    try {
      QorPreview(settings, [&] {
        TQorPrinter& printer = QorPrinter();
        if (!printer.BeginDoc(&settings)) return;
        for (std::size_t i = 0; i <= lines.size(); ++i) {
          if (i == lines.size()) shownBeforeFailure = AnyWindowShown();
          printer.Print(lines.at(i));
        }
        printer.EndDoc();
      });
    } catch (const std::out_of_range&) {
      thrown = true;
    }
    const std::string prefix = std::string(name) + " mode: ";
    Expect(shownBeforeFailure, prefix + "the preview window is up when the code fails");
    Expect(thrown, prefix + "the program's own exception reaches it");
    Expect(!AnyWindowShown(), prefix + "the preview window is gone");
    Expect(!QorPrinter().Printing(), prefix + "the program's engine has no document open");
    Expect(std::filesystem::is_empty(temp), prefix + "nothing is left in the temporary folder");
    std::printf("%s mode: %s\n", name, failures == before ? "ok" : "FAILED");
  }
  Expect(!std::filesystem::exists("report.txt"), "the file the settings name is not touched");
  std::filesystem::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
