// Documents that cannot put a line on any page, as a caller meets them in each mode:
// - a page list that selects none of the document's pages ("5-2", "12-5"): text and graphics mode
//   cancel the job and EndDoc raises "Nothing to print"; file mode keeps an empty file;
// - margins that leave no line or no column of body: BeginDoc answers false with a reason that
//   names the margins and the paper, and nothing is opened (a file of that name is kept as is).
#include <qorprint/print/QorPrint.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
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

// A spooler that tells how the text-mode job ended.
struct TJobLog {
  bool started = false, ended = false, cancelled = false;
};
class TLoggingSpooler : public TSpooler {
 public:
  explicit TLoggingSpooler(TJobLog& log) : log_(log) {}
  std::unique_ptr<TSpoolerPrinter> OpenPrinter(const std::string&) override {
    return std::make_unique<TLoggingPrinter>(log_);
  }

 private:
  struct TLoggingDocument : TRawDocument {
    explicit TLoggingDocument(TJobLog& log) : log(log) {}
    bool Write(const void*, uint32_t) override { return true; }
    bool End() override { return log.ended = true; }
    bool Cancel() override { return log.cancelled = true; }
    uint32_t JobNumber() const override { return 1; }
    TJobLog& log;
  };
  struct TLoggingPrinter : TSpoolerPrinter {
    explicit TLoggingPrinter(TJobLog& log) : log(log) {}
    bool Confirm(TPrinterInfo&) override { return true; }
    std::unique_ptr<TRawDocument> StartRawDocument(const TDocInfo&) override {
      log.started = true;
      return std::make_unique<TLoggingDocument>(log);
    }
    TJobLog& log;
  };
  TJobLog& log_;
};

std::string Contents(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(none)";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const char* kModeNames[] = {"text", "graphics", "file"};

void PageListSelectingNoPage(uint8_t mode, const char* pages, TJobLog& log) {
  const std::string prefix = std::string(kModeNames[mode]) + " mode, pages \"" + pages + "\": ";
  log = {};
  TQorPrintSet settings;
  settings.Mode = mode;
  settings.Title = "Report";
  settings.FileName = "Report.txt";
  settings.PrintRange = 1;
  settings.Pages = pages;
  TQorPrinter printer;
  if (!printer.BeginDoc(&settings))
    return Expect(false, prefix + "BeginDoc: " + printer.LastError());
  for (int line = 0; printer.MorePages() && line < 10000; ++line) printer.Print("a line");
  std::string error;
  try {
    printer.EndDoc();
  } catch (const EPrinterError& e) {
    error = e.what();
  }
  if (mode == qmFile) {
    Expect(error.empty(), prefix + "the file is closed without an error: " + error);
    Expect(Contents("Report.txt").empty(), prefix + "the file is empty");
    std::remove("Report.txt");
  } else {
    Expect(error == "Nothing to print", prefix + "EndDoc raises \"Nothing to print\": " + error);
    Expect(!printer.Printing(), prefix + "the document is closed");
    if (mode == qmText) Expect(log.cancelled && !log.ended, prefix + "the job is cancelled");
    Expect(::access("Report.pdf", F_OK) != 0, prefix + "no PDF is published");
  }
}

void MarginsLeavingNoRoom(uint8_t mode, int top, int bottom, int left, int right, TJobLog& log) {
  const std::string margins = "top " + std::to_string(top) + " mm, bottom " +
                              std::to_string(bottom) + " mm, left " + std::to_string(left) +
                              " mm, right " + std::to_string(right) + " mm";
  const std::string prefix = std::string(kModeNames[mode]) + " mode, " + margins + ": ";
  log = {};
  std::ofstream("Report.txt") << "kept";
  TQorPrintSet settings;
  settings.Mode = mode;
  settings.Title = "Report";
  settings.FileName = "Report.txt";
  settings.MarginTop = top;
  settings.MarginBottom = bottom;
  settings.MarginLeft = left;
  settings.MarginRight = right;
  TQorPrinter printer;
  Expect(!printer.BeginDoc(&settings), prefix + "BeginDoc answers false");
  const std::string& why = printer.LastError();
  Expect(why.find(margins) != std::string::npos && why.find("210 x 297 mm") != std::string::npos,
         prefix + "the reason names the margins and the paper: " + why);
  Expect(!printer.Printing() && !log.started, prefix + "nothing is opened");
  Expect(Contents("Report.txt") == "kept", prefix + "the file of that name is kept");
  Expect(::access("Report.pdf", F_OK) != 0, prefix + "no PDF is made");
  std::remove("Report.txt");
}

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/qorprint-nopage-XXXXXX";
  if (!::mkdtemp(folder) || ::chdir(folder) != 0) return 2;
  QGuiApplication application(argc, argv);  // graphics mode draws on "Print to PDF"
  TJobLog log;
  SetSpooler(std::make_unique<TLoggingSpooler>(log));

  for (uint8_t mode : {qmText, qmGraphics, qmFile})
    for (const char* pages : {"5-2", "12-5"}) PageListSelectingNoPage(mode, pages, log);

  // No line between the margins on A4 in any mode; no column between them in text and graphics
  // mode (file mode writes whole lines, whatever its side margins).
  for (uint8_t mode : {qmText, qmGraphics, qmFile})
    MarginsLeavingNoRoom(mode, 200, 200, 20, 15, log);
  for (uint8_t mode : {qmText, qmGraphics}) MarginsLeavingNoRoom(mode, 20, 20, 150, 100, log);

  ::rmdir(folder);
  Expect(::access(folder, F_OK) != 0, "no file is left behind");
  std::printf("%s\n", failures == 0 ? "ok" : "FAILED");
  return failures == 0 ? 0 : 1;
}
