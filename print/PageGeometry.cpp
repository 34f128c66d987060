// Page geometry of the three units. 32-bit integer arithmetic, each product formed before it is
// divided.
#include "print/PageGeometry.h"

#include <algorithm>

#include "platform/printer/Printer.h"
#include "print/Int32.h"
#include "print/Messages.h"
#include "print/QorPrint.h"

namespace qor {

namespace {

struct Pitch {
  int32_t scaleX;       // characters per 10 inches
  const char* command;  // ESC/P bytes selecting the pitch
};

Pitch PitchFor(uint8_t textPitch) {
  switch (textPitch) {
    case 1:
      return {100, "\x1b\x50\x12"};
    case 2:
      return {120, "\x1b\x4d\x12"};
    case 3:
      return {170, "\x1b\x50\x0f"};
    case 4:
      return {200, "\x1b\x4d\x0f"};
    default:
      return {100, ""};
  }
}

// Line pitch in 1/216 inch for a spacing factor. It travels to the printer as one byte, so it is
// held at 255 for the command and the geometry alike. A factor that gives less than one unit
// (negative, NaN, below 1/36) or that no 32-bit truncation can hold gives 0, which the caller
// refuses.
int32_t LineSpacingFor(double interval) {
  const double units = interval * 36.0;
  if (!(units >= 1.0) || units >= 2147483648.0) return 0;
  return units >= 255.0 ? 255 : static_cast<int32_t>(units);
}

}  // namespace

int32_t CharsPer10Inches(uint8_t textPitch) {
  return PitchFor(textPitch).scaleX;
}

namespace {

TPageUnit UnitOf(uint8_t mode) {
  return mode == qmText       ? TPageUnit::Characters
         : mode == qmGraphics ? TPageUnit::Pixels
                              : TPageUnit::FileLines;
}

}  // namespace

TPageGeometry ComputePageGeometry(TPageUnit unit, const TQorPrintSet* settings, TPrinter& device) {
  TPageGeometry g;
  int32_t scaleX = 100, scaleY = 36, divX = 254, divY = 254, offX = 0, offY = 0;

  // The sheet is set first, so that the unprintable edges read below are those of the job's
  // paper in the job's orientation, not of whatever the previous job left.
  if (settings) {
    const TQorPrintSet& s = *settings;
    device.SetOrientation(s.Portrait ? TPrinterOrientation::poPortrait
                                     : TPrinterOrientation::poLandscape);
    device.SetPaperSize(s.Portrait ? s.PageWidth : s.PageHeight,
                        s.Portrait ? s.PageHeight : s.PageWidth);
  } else {
    if (unit == TPageUnit::Pixels) device.SetOrientation(TPrinterOrientation::poPortrait);
    device.SetPaperSize(0, 0);
  }

  // Scales and the printer's unprintable edges.
  switch (unit) {
    case TPageUnit::Characters: {
      const Pitch pitch = PitchFor(settings ? settings->TextPitch : 1);
      scaleX = pitch.scaleX;
      g.LineSpacing = settings ? LineSpacingFor(settings->Interval) : 36;
      g.SetupString = pitch.command;
      g.SetupString += "\x1b\x33";
      g.SetupString += static_cast<char>(g.LineSpacing & 0xFF);
      const TDeviceMetrics m = device.Metrics();
      offX = Div32(Div32(Mul32(m.OffsetX, scaleX), m.PixelsPerInchX), 10);
      offY = Div32(Div32(Mul32(m.OffsetY, 216), m.PixelsPerInchY), g.LineSpacing);
      scaleY = 2160;
      divY = Mul32(g.LineSpacing, 254);
      break;
    }
    case TPageUnit::Pixels: {
      const TDeviceMetrics m = device.Metrics();
      scaleX = Mul32(m.PixelsPerInchX, 10);
      scaleY = Mul32(m.PixelsPerInchY, 10);
      offX = m.OffsetX;
      offY = m.OffsetY;
      break;
    }
    case TPageUnit::FileLines:
      break;
  }

  auto columns = [&](int32_t millimetres) { return Div32(Mul32(millimetres, scaleX), divX); };
  auto lines = [&](int32_t millimetres) { return Div32(Mul32(millimetres, scaleY), divY); };

  // Margins and page end.
  if (settings) {
    const TQorPrintSet& s = *settings;
    device.SetCopies(s.Copies);
    g.LeftX = Sub32(columns(s.MarginLeft), offX);
    g.TopY = Sub32(lines(s.MarginTop), offY);
    g.RightX = Sub32(columns(s.PageWidth - s.MarginRight), offX);
    g.BottomY = Sub32(lines(s.PageHeight - s.MarginBottom), offY);
    g.PageEndY = Sub32(lines(s.PageHeight), offY);
    g.FirstPageNo = s.FirstPageNumber;
  } else {
    device.SetCopies(1);
    g.LeftX = Sub32(columns(10), offX);
    g.TopY = Sub32(lines(10), offY);
    if (unit == TPageUnit::Pixels) {
      g.RightX = Sub32(Sub32(device.PageWidth(), columns(10)), offX);
      g.BottomY = Sub32(Sub32(device.PageHeight(), lines(10)), offY);
      g.PageEndY = Sub32(device.PageHeight(), offY);
    } else {
      const TDeviceMetrics m = device.Metrics();
      g.RightX = Sub32(columns(Sub32(m.PrintableWidthMm, 10)), offX);
      g.PageEndY = Sub32(lines(m.PrintableHeightMm), offY);
      g.BottomY = Sub32(g.PageEndY, lines(10));
    }
    g.FirstPageNo = 1;
  }
  return g;
}

// The same units as ComputePageGeometry. The printer's unprintable edges shift both sides of the
// body alike, so the body's size follows from the margins and the paper alone.
std::string NoRoomForText(const TQorPrintSet& s) {
  return NoRoomForText(s, qor::Printer());
}

std::string NoRoomForText(const TQorPrintSet& s, TPrinter& device) {
  int32_t scaleX = 100, scaleY = 36, divY = 254;
  int32_t lineHeight = 1;       // text and file mode count lines
  int32_t columnsIncluded = 1;  // text mode's body takes the columns LeftX to RightX, both included
  bool hasColumns = true;
  if (s.Mode > qmFile) return {};
  switch (UnitOf(s.Mode)) {
    case TPageUnit::Characters: {
      const int32_t spacing = LineSpacingFor(s.Interval);
      if (spacing == 0) return {};  // refused for its line spacing
      scaleX = PitchFor(s.TextPitch).scaleX;
      scaleY = 2160;
      divY = Mul32(spacing, 254);
      break;
    }
    case TPageUnit::Pixels: {
      const TDeviceMetrics m = device.Metrics();
      TFont font;
      font.Assign(s.TextFont);
      font.PixelsPerInch = m.PixelsPerInchY;
      scaleX = Mul32(m.PixelsPerInchX, 10);
      scaleY = Mul32(font.PixelsPerInch, 10);
      lineHeight = Abs32(font.Height());
      columnsIncluded = 0;  // device pixels from LeftX up to RightX
      break;
    }
    case TPageUnit::FileLines:
      hasColumns = false;  // file mode writes whole lines
      break;
  }
  if (scaleX <= 0 || scaleY <= 0) return {};
  auto columns = [&](int32_t millimetres) { return Div32(Mul32(millimetres, scaleX), 254); };
  auto lines = [&](int32_t millimetres) { return Div32(Mul32(millimetres, scaleY), divY); };
  const int32_t height = Sub32(lines(s.PageHeight - s.MarginBottom), lines(s.MarginTop));
  const int32_t width =
      Add32(Sub32(columns(s.PageWidth - s.MarginRight), columns(s.MarginLeft)), columnsIncluded);
  if (height >= std::max(lineHeight, 1) && (!hasColumns || width >= 1)) return {};
  return AnsiFromUnicode(QorText(TQorText::NoRoomForText)
                             .arg(s.MarginTop)
                             .arg(s.MarginBottom)
                             .arg(s.MarginLeft)
                             .arg(s.MarginRight)
                             .arg(s.PageWidth)
                             .arg(s.PageHeight));
}

}  // namespace qor
