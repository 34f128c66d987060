#pragma once

// Graphics mode: lines drawn in the fonts of the settings on a printer object's canvas, which
// makes the PDF of the job (the platform printer's, or another such as the preview's).

#include "QorOutput.h"

class TQorPrintSet;

namespace qor {

class TGraphicsOutput : public TQorOutput {
 public:
  TGraphicsOutput(const TQorPrintSet* settings, TPrinter& device)
      : settings_(settings), device_(device) {}

  TPageUnit Unit() const override { return TPageUnit::Pixels; }
  TPrinter& Device() override { return device_; }
  bool NeedsAPage() const override { return true; }
  bool NeedsGui() const override { return true; }
  void BeginDocument(const TPageGeometry& geometry) override;
  void Title(const std::function<void()>& printTitle) override;
  void BeginPage(const TPageView& page, std::string& numberText) override;
  bool Fits(const TPageView& page) override;
  void Line(const TPageView& page, std::string_view text) override;
  int32_t Advance() override;
  void EndPage(const TPageView&) override {}
  void End(const TPageView& page, const THandOver& handOver) override;
  void Abandon(const TPageView& page, TAbandon why, const THandOver& handOver) override;
  void Release() override;

 private:
  const TQorPrintSet* settings_;
  TPrinter& device_;
  bool jobStarted_ = false;  // this output started the printer object's job
  bool sheetBegun_ = false;  // the job's first sheet holds a page
};

}  // namespace qor
