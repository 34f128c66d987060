#pragma once

// Page geometry as a value: where the body of a page lies, in the unit of the output that prints
// it (character columns and lines in text and file mode, device pixels in graphics mode), computed
// once when a document opens and read by the engine and its back end alike.

#include <cstdint>
#include <string>

class TQorPrintSet;

namespace qor {

class TPrinter;

// The unit a page is measured in.
enum class TPageUnit {
  Characters,  // text mode: columns of the pitch, lines of the line spacing
  Pixels,      // graphics mode: the printer's device pixels
  FileLines,   // file mode: 10 characters per inch, 36 lines per 254 mm
};

struct TPageGeometry {
  int32_t LeftX = 0;     // first column of the body
  int32_t TopY = 0;      // first line of the body
  int32_t RightX = 0;    // right edge of the body
  int32_t BottomY = 0;   // the body ends before this line
  int32_t PageEndY = 0;  // the end of the sheet
  int32_t FirstPageNo = 1;
  int32_t LineSpacing = 0;  // text mode: line pitch in 1/216 inch
  std::string SetupString;  // text mode: pitch and line-spacing commands
};

// Text mode: characters per 10 inches at a pitch of the settings (TextPitch).
int32_t CharsPer10Inches(uint8_t textPitch);

// Sets the printer object's sheet (orientation, paper, copies) for the document and answers the
// geometry of its pages in the unit. Without settings: the printer's default paper with 10 mm
// margins. The device is asked for its unprintable edges after the sheet is set.
TPageGeometry ComputePageGeometry(TPageUnit unit, const TQorPrintSet* settings, TPrinter& device);

// NoRoomForText (QorPrint.h) measured on the printer object the document prints through.
std::string NoRoomForText(const TQorPrintSet& settings, TPrinter& device);

}  // namespace qor
