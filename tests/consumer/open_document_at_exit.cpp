// A graphics document still open when the program ends. Whatever way the program leaves main,
// the document is finished while Qt still works: the process exits normally, the PDF holds the
// job, and no work file is left behind. Each way runs in a child process of its own.
#include <dirent.h>
#include <qorprint/print/QorPrint.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

void OpenDocument(TQorPrinter& printer) {
  TQorPrintSet& settings = PrintSet();
  settings.Mode = 1;  // graphics, on "Print to PDF"
  settings.Title = "Left open";
  if (!printer.BeginDoc(&settings)) {
    std::fprintf(stderr, "BeginDoc: %s\n", printer.LastError().c_str());
    std::exit(2);
  }
  printer.Print("the last line");
}

// The ways a program ends with the document open.
const std::vector<std::pair<const char*, std::function<void(int, char**)>>> kEndings = {
    {"the program's engine, QGuiApplication leaves main",
     [](int argc, char** argv) {
       QGuiApplication application(argc, argv);
       OpenDocument(QorPrinter());
     }},
    {"an engine that outlives the QApplication",
     [](int argc, char** argv) {
       static TQorPrinter printer;
       QApplication application(argc, argv);
       OpenDocument(printer);
     }},
    {"the event loop quits, the engine goes after the application",
     [](int argc, char** argv) {
       TQorPrinter printer;
       QGuiApplication application(argc, argv);
       OpenDocument(printer);
       QTimer::singleShot(0, &application, &QCoreApplication::quit);
       application.exec();
       if (printer.Printing()) std::exit(3);  // ended as the loop was left
     }},
};

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  int failures = 0;
  for (const auto& [name, ending] : kEndings) {
    char folder[] = "/tmp/qorprint-exit-XXXXXX";
    if (!::mkdtemp(folder)) return 2;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(folder) != 0) std::_Exit(2);
      ending(argc, argv);
      std::exit(0);  // what returning from main does once its objects are gone
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::vector<std::string> files = FilesIn(folder);
    std::string pdf;
    if (files.size() == 1 && files[0] == "Left open.pdf") {
      std::ifstream in(std::string(folder) + "/" + files[0], std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      pdf = bytes.str();
    }
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool finished = pdf.rfind("%PDF", 0) == 0 && pdf.find("%%EOF") != std::string::npos;
    std::printf("%s: %s\n", exited && finished ? "ok" : "FAILED", name);
    if (!exited) std::printf("  the program ended with status 0x%x\n", status);
    for (const std::string& file : files) {
      if (!finished) std::printf("  left: %s\n", file.c_str());
      ::unlink((std::string(folder) + "/" + file).c_str());
    }
    ::rmdir(folder);
    if (!exited || !finished) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
