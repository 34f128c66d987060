#pragma once

// The printer object of one print job: a printer object of its own (the program's current
// printer stays as it was) that can join several documents of the engine into one printer job,
// so that the copies of a PDF file follow one another in that one file.

#include <string>
#include <vector>

#include "../platform/printer/Printer.h"

namespace qor {

class JobPrinter : public TPrinter {
 public:
  explicit JobPrinter(TPrinter& inner) : inner_(inner) {}

  // While joining, the end of a document leaves the printer job open, and the next document
  // begins on a new sheet of it.
  void SetJoining(bool on) { joining_ = on; }

  std::vector<std::string> Printers() override { return inner_.Printers(); }
  int PrinterIndex() override { return inner_.PrinterIndex(); }
  void SetPrinterIndex(int index) override { inner_.SetPrinterIndex(index); }
  std::string PrinterState(int index) override { return inner_.PrinterState(index); }
  int DefaultPrinterIndex() override { return inner_.DefaultPrinterIndex(); }
  void GetPrinter(std::string& device, std::string& driver, std::string& port,
                  THandle& deviceMode) override {
    inner_.GetPrinter(device, driver, port, deviceMode);
  }
  int GetDeviceCaps(int index) override { return inner_.GetDeviceCaps(index); }
  TDeviceMetrics Metrics() override { return inner_.Metrics(); }
  TPrinterOrientation Orientation() override { return inner_.Orientation(); }
  void SetOrientation(TPrinterOrientation orientation) override {
    inner_.SetOrientation(orientation);
  }
  int Copies() override { return inner_.Copies(); }
  void SetCopies(int copies) override { inner_.SetCopies(copies); }
  void SetPaperSize(int width, int height) override { inner_.SetPaperSize(width, height); }
  std::string Title() override { return inner_.Title(); }
  void SetTitle(const std::string& title) override { inner_.SetTitle(title); }
  void SetTitleUtf8(const std::string& utf8) override { inner_.SetTitleUtf8(utf8); }

  void BeginDoc() override {
    if (inner_.Printing())
      inner_.NewPage();
    else
      inner_.BeginDoc();
  }
  void NewPage() override { inner_.NewPage(); }
  void EndDoc() override {
    if (!joining_) inner_.EndDoc();
  }
  void Abort() override { inner_.Abort(); }
  bool Printing() override { return inner_.Printing(); }
  int PageWidth() override { return inner_.PageWidth(); }
  int PageHeight() override { return inner_.PageHeight(); }
  TCanvas& Canvas() override { return inner_.Canvas(); }

 private:
  TPrinter& inner_;
  bool joining_ = false;
};

}  // namespace qor
