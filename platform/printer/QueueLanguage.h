#pragma once

#include <optional>
#include <string>

namespace qor {

// Which language a CUPS queue's printer takes, judged from what the server says of the queue.
// Text mode writes ESC/P (or plain text) bytes that no filter touches: that only prints on a
// printer that takes them as its own language, never on one that expects a page description.
namespace cups {

// Sizes a printer takes beyond its list of papers, and its unprintable edges on them; in
// 1/100 mm.
struct TCustomSizes {
  int minWidth = 0, minLength = 0, maxWidth = 0, maxLength = 0;
  int left = 0, bottom = 0, right = 0, top = 0;
  bool Holds(int width, int length) const {
    return width >= minWidth && width <= maxWidth && length >= minLength && length <= maxLength;
  }
};

// The custom sizes a PPD declares (*CustomPageSize with its *ParamCustomPageSize limits and
// *HWMargins); nullopt when it takes none.
std::optional<TCustomSizes> PpdCustomSizes(const std::string& ppd);

// What the server says of a queue (not a class).
struct TQueueFacts {
  bool hasPpd = false;
  std::string ppd;           // the PPD's text, when it has one
  std::string makeAndModel;  // printer-make-and-model
  std::string deviceUri;     // device-uri
};

// Whether the queue's printer takes its own language (ESC/P, plain text) rather than a page
// description (PostScript, PDF, PCL, raster formats of driverless printers):
// - a queue without a PPD (a raw queue) does, unless its device is a driverless printer (an
//   ipp/ipps address at /ipp/print, the driverless and implicitclass backends);
// - a queue with a PPD is judged by the format each filter line hands the printer: the second
//   format of *cupsFilter2, or for *cupsFilter what its program makes (its input for "-"). Plain
//   text and the output of CUPS' ESC/P raster driver are the printer's own; PostScript, PDF, PCL,
//   PWG, Apple and label rasters are page descriptions, and so is a PPD without any filter line
//   (a PostScript printer). Any page description refuses the queue;
// - when a filter is unknown to this rule (a vendor's program), the command set of the PPD's
//   *1284DeviceID decides (ESC/P or text), else the make and model (9-pin, 24-pin, dot matrix,
//   text-only, ESC/P).
bool TakesOwnLanguage(const TQueueFacts& facts);

}  // namespace cups

}  // namespace qor
