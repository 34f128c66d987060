#pragma once

/// @cond INTERNAL
// The printer object that graphics mode draws on in the preview: the program's printer object
// answers every question (printers, device metrics, orientation, copies, title), while a job is
// drawn by our own PDF writer into the preview's folder, in chunks that each are a complete PDF:
// the first chunk holds one page, each further one twice as many up to 32, so the first page can be
// shown at once and a long job still makes few files. No job reaches a printer.

#include <QBuffer>
#include <QPdfWriter>
#include <memory>
#include <string>

#include "../platform/printer/PdfDocument.h"
#include "../platform/printer/Printer.h"
#include "../platform/printer/QtCanvas.h"
#include "PreviewPages.h"

namespace qor {

class TPreviewPrinter : public TPrinter {
 public:
  TPreviewPrinter(TPrinter& printer, TPreviewPages& pages) : printer_(printer), pages_(pages) {}
  ~TPreviewPrinter() override;

  // The program's printer object, which sets and measures the sheet.
  TPrinter& Program() { return printer_; }

  std::vector<std::string> Printers() override { return printer_.Printers(); }
  int PrinterIndex() override { return printer_.PrinterIndex(); }
  void SetPrinterIndex(int index) override { printer_.SetPrinterIndex(index); }
  std::string PrinterState(int index) override { return printer_.PrinterState(index); }
  int DefaultPrinterIndex() override { return printer_.DefaultPrinterIndex(); }
  void GetPrinter(std::string& device, std::string& driver, std::string& port,
                  THandle& deviceMode) override {
    printer_.GetPrinter(device, driver, port, deviceMode);
  }
  int GetDeviceCaps(int index) override { return printer_.GetDeviceCaps(index); }
  TDeviceMetrics Metrics() override { return printer_.Metrics(); }
  TPrinterOrientation Orientation() override { return printer_.Orientation(); }
  void SetOrientation(TPrinterOrientation orientation) override {
    printer_.SetOrientation(orientation);
  }
  int Copies() override { return printer_.Copies(); }
  void SetCopies(int copies) override { printer_.SetCopies(copies); }
  void SetPaperSize(int width, int height) override;
  std::string Title() override { return printer_.Title(); }
  void SetTitle(const std::string& title) override { printer_.SetTitle(title); }
  int PageWidth() override { return printer_.PageWidth(); }
  int PageHeight() override { return printer_.PageHeight(); }

  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() override { return document_ != nullptr; }
  TCanvas& Canvas() override { return canvas_; }

 private:
  void OpenChunk();
  void CloseChunk();

  TPrinter& printer_;
  TPreviewPages& pages_;
  int paperWidth_ = 0, paperHeight_ = 0;  // millimetres, portrait; 0: A4
  TQtCanvas canvas_;
  QBuffer nowhere_;  // what the metrics writer would write into
  std::unique_ptr<QPdfWriter> metrics_;
  TPdfDocument::Layout layout_;
  QString title_;
  std::unique_ptr<TPdfDocument> document_;
  std::string chunkPath_;
  int chunkPages_ = 0;
  int chunkLimit_ = 1;
};
/// @endcond

}  // namespace qor
