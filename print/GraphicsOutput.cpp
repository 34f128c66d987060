// Graphics mode: lines drawn on a printer object's canvas in the fonts of the settings.
#include "print/GraphicsOutput.h"

#include "platform/printer/Printer.h"
#include "print/Int32.h"
#include "print/PageSelection.h"
#include "print/QorPrint.h"

namespace qor {

void TGraphicsOutput::BeginDocument(const TPageGeometry&) {
  // A job the caller has not named is named after the document, for this job only: the
  // printer's own title is left as it was.
  struct TitleForThisJob {
    TPrinter& device;
    bool named;
    ~TitleForThisJob() {
      if (!named) device.SetTitle("");
    }
  };
  if (!settings_) {
    device_.SetTitle("QorPrint");
    device_.BeginDoc();
    jobStarted_ = true;
    return;
  }
  TitleForThisJob title{device_, !device_.Title().empty()};
  if (!title.named && Utf8())
    device_.SetTitleUtf8(settings_->Title);
  else if (!title.named)
    device_.SetTitle(settings_->Title);
  device_.BeginDoc();
  jobStarted_ = true;
}

void TGraphicsOutput::Title(const std::function<void()>& printTitle) {
  TFont& font = device_.Canvas().Font();
  if (!settings_) {
    font.Name = "Courier New";
    font.SetSize(12);
    return;
  }
  font.Assign(settings_->TitleFont);
  printTitle();
  device_.Canvas().Font().Assign(settings_->TextFont);
}

void TGraphicsOutput::BeginPage(const TPageView& page, std::string& numberText) {
  // The job's first sheet takes the first selected page: unselected pages use no paper.
  if (sheetBegun_) device_.NewPage();
  sheetBegun_ = true;
  if (numberText.empty()) return;
  TCanvas& canvas = device_.Canvas();
  canvas.Font().Assign(settings_->NumberFont);
  const int32_t x =
      PageNumberPlace(settings_->NumberAlignment, page.LeftX, page.RightX,
                      Utf8() ? canvas.TextWidthUtf8(numberText) : canvas.TextWidth(numberText));
  const int32_t doubled = Mul32(Abs32(canvas.Font().Height()), 2);
  int32_t y;
  if (settings_->NumberAtTop) {
    y = Sub32(page.TopY, doubled);
    if (y < 0) y = 0;
  } else {
    y = Sub32(page.PageEndY, doubled);
    if (y < page.BottomY) y = page.BottomY;
  }
  if (Utf8())
    canvas.TextRectUtf8({x, y, page.RightX, page.PageEndY}, x, y, numberText);
  else
    canvas.TextRect({x, y, page.RightX, page.PageEndY}, x, y, numberText);
  canvas.Font().Assign(settings_->TextFont);
}

bool TGraphicsOutput::Fits(const TPageView& page) {
  return Add32(page.CurY, Abs32(device_.Canvas().Font().Height())) <= page.BottomY;
}

void TGraphicsOutput::Line(const TPageView& page, std::string_view text) {
  const TRect rect{page.TextX, page.CurY, page.RightX, page.BottomY};
  if (Utf8())
    device_.Canvas().TextRectUtf8(rect, page.TextX, page.CurY, std::string(text));
  else
    device_.Canvas().TextRect(rect, page.TextX, page.CurY, std::string(text));
}

int32_t TGraphicsOutput::Advance() {
  const TTextMetric metric = device_.Canvas().GetTextMetrics();
  const int32_t height = Add32(metric.tmHeight, metric.tmExternalLeading);
  return settings_ ? TruncToInt32(settings_->Interval * height) : height;
}

void TGraphicsOutput::End(const TPageView&, const THandOver&) {
  jobStarted_ = false;
  device_.EndDoc();
}

void TGraphicsOutput::Abandon(const TPageView&, TAbandon, const THandOver&) {
  jobStarted_ = false;
  device_.Abort();
}

// Only a job this output started: the printer object may be printing another engine's.
void TGraphicsOutput::Release() {
  if (jobStarted_) device_.Abort();
  jobStarted_ = false;
}

}  // namespace qor
