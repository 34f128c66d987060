// A document still open when the program ends, in each output mode, with and without a Qt
// application object, and whichever object goes first. Whatever way the program leaves main, the
// document is finished as EndDoc finishes it: the process exits normally, the output holds the
// job, and no work file is left behind. Each way runs in a child process of its own.
#include <dirent.h>
#include <qorprint/print/QorPrint.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace qor;

namespace {

// A spooler that keeps a text-mode job in "Left open.prn" once the job is ended; a cancelled
// job leaves no file.
class TFileSpooler : public TSpooler {
 public:
  std::unique_ptr<TSpoolerPrinter> OpenPrinter(const std::string&) override {
    return std::make_unique<TFilePrinter>();
  }

 private:
  class TFileDocument : public TRawDocument {
   public:
    bool Write(const void* data, uint32_t count) override {
      job_.append(static_cast<const char*>(data), count);
      return true;
    }
    bool End() override {
      std::ofstream("Left open.prn", std::ios::binary) << job_;
      return true;
    }
    bool Cancel() override { return true; }
    uint32_t JobNumber() const override { return 1; }

   private:
    std::string job_;
  };
  struct TFilePrinter : TSpoolerPrinter {
    bool Confirm(TPrinterInfo&) override { return true; }
    std::unique_ptr<TRawDocument> StartRawDocument(const TDocInfo&) override {
      return std::make_unique<TFileDocument>();
    }
  };
};

void OpenDocument(TQorPrinter& printer, uint8_t mode = qmGraphics,
                  TQorPrintSet& settings = PrintSet()) {
  settings.Mode = mode;  // graphics on "Print to PDF"; text into the spooler above
  settings.Title = "Left open";
  settings.FileName = "Left open.txt";
  if (mode == qmText) SetSpooler(std::make_unique<TFileSpooler>());
  if (!printer.BeginDoc(&settings)) {
    std::fprintf(stderr, "BeginDoc: %s\n", printer.LastError().c_str());
    std::exit(2);
  }
  printer.Print("the last line");
}

bool IsFinishedPdf(const std::string& bytes) {
  return bytes.rfind("%PDF", 0) == 0 && bytes.find("%%EOF") != std::string::npos;
}
// Ended as EndDoc ends it: the last line, then the printer's reset.
bool IsFinishedTextJob(const std::string& bytes) {
  return bytes.find("the last line\r\n") != std::string::npos && bytes.ends_with("\x1b@\r\n");
}
bool IsFinishedFile(const std::string& bytes) {
  return bytes.ends_with("the last line\r\n\f");
}

struct Ending {
  const char* name;
  std::function<void(int, char**)> run;
  const char* output;  // the one file the job leaves
  bool (*finished)(const std::string&);
};

// The ways a program ends with the document open.
const std::vector<Ending> kEndings = {
    {"the program's engine, QGuiApplication leaves main",
     [](int argc, char** argv) {
       QGuiApplication application(argc, argv);
       OpenDocument(QorPrinter());
     },
     "Left open.pdf", IsFinishedPdf},
    {"an engine that outlives the QApplication",
     [](int argc, char** argv) {
       static TQorPrinter printer;
       QApplication application(argc, argv);
       OpenDocument(printer);
     },
     "Left open.pdf", IsFinishedPdf},
    {"the event loop quits, the engine goes after the application",
     [](int argc, char** argv) {
       TQorPrinter printer;
       QGuiApplication application(argc, argv);
       OpenDocument(printer);
       QTimer::singleShot(0, &application, &QCoreApplication::quit);
       application.exec();
       if (printer.Printing()) std::exit(3);  // ended as the loop was left
     },
     "Left open.pdf", IsFinishedPdf},
    {"text mode without an application object, the program's engine",
     [](int, char**) { OpenDocument(QorPrinter(), qmText); }, "Left open.prn", IsFinishedTextJob},
    {"text mode without an application object, an engine made before the library's objects",
     [](int, char**) {
       static TQorPrinter printer;
       OpenDocument(printer, qmText);
     },
     "Left open.prn", IsFinishedTextJob},
    {"text mode without an application object, an engine made after the library's objects",
     [](int, char**) {
       PrintSet();
       SetSpooler(std::make_unique<TFileSpooler>());
       static TQorPrinter printer;
       OpenDocument(printer, qmText);
     },
     "Left open.prn", IsFinishedTextJob},
    {"text mode, an engine that outlives the QCoreApplication",
     [](int argc, char** argv) {
       static TQorPrinter printer;
       QCoreApplication application(argc, argv);
       OpenDocument(printer, qmText);
     },
     "Left open.prn", IsFinishedTextJob},
    {"text mode, an engine the program frees itself after main's objects",
     [](int, char**) {
       static auto* printer = new TQorPrinter;
       OpenDocument(*printer, qmText);
       std::atexit([] { delete printer; });
     },
     "Left open.prn", IsFinishedTextJob},
    {"text mode, settings of the program's own that go before the engine",
     [](int, char**) {
       TQorPrintSet settings;
       OpenDocument(QorPrinter(), qmText, settings);
     },
     "Left open.prn", IsFinishedTextJob},
    {"file mode without an application object, the program's engine",
     [](int, char**) { OpenDocument(QorPrinter(), qmFile); }, "Left open.txt", IsFinishedFile},
    {"file mode without an application object, an engine made after the library's objects",
     [](int, char**) {
       PrintSet();
       static TQorPrinter printer;
       OpenDocument(printer, qmFile);
     },
     "Left open.txt", IsFinishedFile},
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
  for (const Ending& ending : kEndings) {
    char folder[] = "/tmp/qorprint-exit-XXXXXX";
    if (!::mkdtemp(folder)) return 2;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(folder) != 0) std::_Exit(2);
      ending.run(argc, argv);
      std::exit(0);  // what returning from main does once its objects are gone
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::vector<std::string> files = FilesIn(folder);
    std::string output;
    if (files.size() == 1 && files[0] == ending.output) {
      std::ifstream in(std::string(folder) + "/" + files[0], std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      output = bytes.str();
    }
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool finished = ending.finished(output);
    std::printf("%s: %s\n", exited && finished ? "ok" : "FAILED", ending.name);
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
