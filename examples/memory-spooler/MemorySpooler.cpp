// A spooler of one's own: it keeps a text-mode document's bytes in memory, as a program's tests
// would. The example prints one document through it (given to an engine by SetContext) and the
// same document through the program's spooler to the CUPS queue named on the command line, and
// saves the kept bytes to FILE: they are the bytes the queue receives.
#include <qorprint/platform/printer/PrintContext.h>
#include <qorprint/platform/printer/Spooler.h>
#include <qorprint/print/QorPrint.h>

#include <cstdio>
#include <fstream>
#include <string>

using namespace qor;

namespace {

class TMemoryDocument : public TRawDocument {
 public:
  explicit TMemoryDocument(std::string& bytes) : bytes_(bytes) {}
  // Released unended, the document is cancelled: nothing of it is kept.
  ~TMemoryDocument() override {
    if (!ended_) bytes_.clear();
  }
  bool Write(const void* data, uint32_t count) override {
    pending_.append(static_cast<const char*>(data), count);
    return true;
  }
  bool End() override {
    bytes_ = pending_;
    ended_ = true;
    return true;
  }
  bool Cancel() override {
    pending_.clear();
    return true;
  }
  uint32_t JobNumber() const override { return 1; }

 private:
  std::string& bytes_;
  std::string pending_;
  bool ended_ = false;
};

class TMemoryPrinter : public TSpoolerPrinter {
 public:
  TMemoryPrinter(std::string name, std::string& bytes) : name_(std::move(name)), bytes_(bytes) {}
  bool Confirm(TPrinterInfo& info) override {
    info.PrinterName = name_;
    return true;
  }
  std::unique_ptr<TRawDocument> StartRawDocument(const TDocInfo&) override {
    return std::make_unique<TMemoryDocument>(bytes_);
  }

 private:
  std::string name_;
  std::string& bytes_;
};

class TMemorySpooler : public TSpooler {
 public:
  std::unique_ptr<TSpoolerPrinter> OpenPrinter(const std::string& name) override {
    return std::make_unique<TMemoryPrinter>(name, Bytes);
  }
  std::string Bytes;  // the last ended document
};

// Two pages with a title and page numbers. The settings live as long as the document.
bool PrintReport(TQorPrinter& printer) {
  TQorPrintSet settings;
  settings.Mode = qmText;
  settings.Title = "Stock report";
  settings.NumberOnFirstPage = true;
  if (!printer.BeginDoc(&settings)) {
    std::fprintf(stderr, "Cannot print: %s\n", printer.LastError().c_str());
    return false;
  }
  try {
    printer.Print("Cups      12\r\nSaucers   12\r\n");
    printer.NewPage();
    printer.Print("Teapots    3\r\n");
    printer.EndDoc();
  } catch (const EPrinterError& error) {
    if (printer.Printing()) printer.Abort();
    std::fprintf(stderr, "Printing failed: %s\n", error.what());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s QUEUE FILE\n", argv[0]);
    return 2;
  }
  if (!SelectPrinter(argv[1])) {
    std::fprintf(stderr, "No printer named %s\n", argv[1]);
    return 1;
  }
  TMemorySpooler spooler;  // declared before the engine: it outlives the engine's documents
  TPrintContext context;
  context.spooler = &spooler;
  TQorPrinter engine;
  engine.SetContext(context);
  if (!PrintReport(engine) || !PrintReport(QorPrinter())) return 1;
  std::ofstream file(argv[2], std::ios::binary);
  file << spooler.Bytes;
  file.close();
  if (!file) {
    std::fprintf(stderr, "Cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%zu bytes kept; the same went to %s\n", spooler.Bytes.size(), argv[1]);
  return 0;
}
