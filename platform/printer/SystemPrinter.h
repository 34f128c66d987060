#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cups.h"
#include "DeviceDataCache.h"
#include "Printer.h"
#include "QtCanvas.h"

namespace qor {

// The printer object of this machine: the spooler's destinations followed by the built-in
// "Print to PDF". The current printer is the one chosen by index, else the spooler's default
// destination, else "Print to PDF", so there is always one. A chosen printer, or the default one
// the server named, stays the current one when the server stops listing it or cannot be reached
// (it stays in the list too): a job to it then fails and says so, instead of going elsewhere.
// The server's list is asked once for a burst of questions (a dialog opening, the start of a
// job) and reused for a moment, as are the papers of a destination.
// A job is drawn into a PDF: "Print to PDF" keeps it as <Title>.pdf ("QorPrint.pdf" without a
// title) in the current directory, as "<Title> (2).pdf" and so on when that name is taken; a CUPS
// destination with a driver receives it as one job with its copies on the chosen paper when the
// job ends. A raw queue takes no graphics job; a printer without the chosen paper takes none
// either.
class TSystemPrinter : public TPrinter {
 public:
  TSystemPrinter();
  ~TSystemPrinter() override;

  std::vector<std::string> Printers() override;
  int PrinterIndex() override;
  void SetPrinterIndex(int index) override;
  std::string PrinterState(int index) override;
  int DefaultPrinterIndex() override;
  void GetPrinter(std::string& device, std::string& driver, std::string& port,
                  THandle& deviceMode) override;
  int GetDeviceCaps(int index) override;
  TDeviceMetrics Metrics() override;

  TPrinterOrientation Orientation() override { return orientation_; }
  void SetOrientation(TPrinterOrientation orientation) override;
  int Copies() override { return copies_; }
  void SetCopies(int copies) override { copies_ = copies; }
  void SetPaperSize(int width, int height) override;
  std::string Title() override;
  void SetTitle(const std::string& title) override {
    title_ = title;
    titleUtf8_ = false;
  }
  // The job and its PDF are named in Unicode: a UTF-8 title loses nothing.
  void SetTitleUtf8(const std::string& utf8) override {
    title_ = utf8;
    titleUtf8_ = true;
  }

  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() override { return job_ != nullptr; }
  int PageWidth() override;
  int PageHeight() override;
  TCanvas& Canvas() override;

  // Jobs are written by our own PDF writer; this draws them through Qt's PDF engine instead,
  // which is several times slower (kept to compare the two). Under a right-to-left ANSI code page
  // (1255, 1256) jobs always go through Qt's engine, which lays such lines out.
  void SetDrawThroughQPainter(bool on) { throughQPainter_ = on; }
  // "Print to PDF" writes its jobs to exactly this file (UTF-8 path), replacing one there once
  // the job is whole; empty, the default, names them after their title in the current directory.
  void SetPdfFile(const std::string& path) { pdfFile_ = path; }
  // Makes the printer of that name the current one without asking the server for its list (the
  // caller knows it is there); "Print to PDF" never needs the server.
  void SetPrinterName(const std::string& name) { chosen_ = name; }
  // The server's number of the last job handed to a CUPS destination; 0 before the first.
  int LastJob() const { return lastJob_; }

 private:
  // The server's destinations, asked again when the last answer is older than a moment.
  const cups::TDestinations& Destinations();
  std::string CurrentName();
  // Papers and resolution of the current printer; no data for "Print to PDF" and a printer that
  // cannot be asked (then with the reason).
  std::shared_ptr<const cups::TDeviceAnswer> DeviceData();
  // The paper of the next job on the current printer; nullopt when it has none of the chosen
  // size.
  std::optional<cups::TMedia> Paper();
  // Printable size (1/100 mm), resolution and unprintable edges (1/100 mm) in the current
  // orientation.
  struct Measures {
    int width, height, dpi, left, top, right, bottom;
  };
  Measures CurrentMeasures();

  std::string chosen_;        // printer chosen by index; empty: the default
  std::string knownDefault_;  // the server's default when it was last reached
  TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
  int copies_ = 1;
  std::string title_;
  bool titleUtf8_ = false;                // title_ is UTF-8, not ANSI
  int paperWidth_ = 0, paperHeight_ = 0;  // millimetres, portrait; 0: the default paper
  cups::TDestinations destinations_;
  std::chrono::steady_clock::time_point destinationsAt_;
  bool asked_ = false;

  bool throughQPainter_ = false;
  std::string pdfFile_;
  int lastJob_ = 0;
  struct Job;
  std::unique_ptr<Job> job_;
  std::unique_ptr<TQtCanvas> canvas_;
};

}  // namespace qor
