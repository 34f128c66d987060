#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Font.h"

namespace qor {

/// @file
/// The platform printer object under graphics mode and the printer choice. A program meets it to
/// list or choose printers, or to install a printer object of its own (SetPrinter).

/// GetDeviceCaps: printable width in millimetres.
constexpr int HORZSIZE = 4;
/// GetDeviceCaps: printable height in millimetres.
constexpr int VERTSIZE = 6;
/// GetDeviceCaps: pixels per inch across.
constexpr int LOGPIXELSX = 88;
/// GetDeviceCaps: pixels per inch down.
constexpr int LOGPIXELSY = 90;
/// GetDeviceCaps: unprintable left edge in pixels.
constexpr int PHYSICALOFFSETX = 112;
/// GetDeviceCaps: unprintable top edge in pixels.
constexpr int PHYSICALOFFSETY = 113;

/// The built-in printer, always present and always last in the printer list.
inline constexpr const char* kPrintToPdf = "Print to PDF";

/// Paper orientation of a job.
enum class TPrinterOrientation {
  poPortrait,   ///< portrait
  poLandscape,  ///< landscape
};

/// An opaque handle of the platform (a printer's device mode, say).
using THandle = std::intptr_t;

/// A rectangle in device pixels; Right and Bottom lie just outside it.
struct TRect {
  int Left = 0;    ///< left edge
  int Top = 0;     ///< top edge
  int Right = 0;   ///< right edge, exclusive
  int Bottom = 0;  ///< bottom edge, exclusive
};

/// Metrics of the canvas's current font, in device pixels.
struct TTextMetric {
  int tmHeight = 0;           ///< ascent plus descent
  int tmAscent = 0;           ///< above the baseline
  int tmDescent = 0;          ///< below the baseline
  int tmInternalLeading = 0;  ///< room for accents within tmHeight
  int tmExternalLeading = 0;  ///< extra room between lines
  int tmAveCharWidth = 0;     ///< average character width
};

/// The device metrics of a printer for the sheet of its next job.
struct TDeviceMetrics {
  int PrintableWidthMm = 0;   ///< printable width in millimetres (HORZSIZE)
  int PrintableHeightMm = 0;  ///< printable height in millimetres (VERTSIZE)
  int PixelsPerInchX = 0;     ///< pixels per inch across (LOGPIXELSX)
  int PixelsPerInchY = 0;     ///< pixels per inch down (LOGPIXELSY)
  int OffsetX = 0;            ///< unprintable left edge in pixels (PHYSICALOFFSETX)
  int OffsetY = 0;            ///< unprintable top edge in pixels (PHYSICALOFFSETY)
};

/// The drawing surface of the printer. Texts are ANSI byte strings.
class TCanvas {
 public:
  virtual ~TCanvas() = default;
  /// The font that TextWidth, TextRect and GetTextMetrics use.
  virtual TFont& Font() = 0;
  /// The width of text in the current font, in device pixels.
  virtual int TextWidth(const std::string& text) = 0;
  /// Draws text with its top left corner at (x, y), clipped to the rectangle.
  virtual void TextRect(const TRect& rect, int x, int y, const std::string& text) = 0;
  /// TextWidth for text in UTF-8; a canvas that draws bytes only measures it in the ANSI page.
  virtual int TextWidthUtf8(const std::string& utf8);
  /// TextRect for text in UTF-8; a canvas that draws bytes only gets it in the ANSI page.
  virtual void TextRectUtf8(const TRect& rect, int x, int y, const std::string& utf8);
  /// The metrics of the current font.
  virtual TTextMetric GetTextMetrics() = 0;
};

/// The platform printer object: the printer list with its current printer, the device metrics of
/// the current printer, the job settings and, in a job, the canvas. Failures raise EInOutError.
class TPrinter {
 public:
  virtual ~TPrinter() = default;

  /// The printer names: the spooler's destinations, then kPrintToPdf.
  virtual std::vector<std::string> Printers() = 0;
  /// The index of the current printer in Printers().
  virtual int PrinterIndex() = 0;
  /// Makes the printer of that index the current one. Raises EInOutError for an index out of
  /// range.
  virtual void SetPrinterIndex(int index) = 0;
  /// What the printer of that index is doing ("idle", "printing", "paused", "rejecting jobs"...),
  /// in the current language; empty when it is not known.
  virtual std::string PrinterState(int) { return {}; }
  /// The index of the system's default printer; -1 when there is none.
  virtual int DefaultPrinterIndex() { return -1; }
  /// Device, driver and port names of the current printer, and its device-mode handle.
  virtual void GetPrinter(std::string& device, std::string& driver, std::string& port,
                          THandle& deviceMode) = 0;
  /// A device metric of the current printer by its index (HORZSIZE, LOGPIXELSX...).
  virtual int GetDeviceCaps(int index) = 0;
  /// All device metrics of the current printer at once; by default asked one by one through
  /// GetDeviceCaps.
  virtual TDeviceMetrics Metrics() {
    return {GetDeviceCaps(HORZSIZE),        GetDeviceCaps(VERTSIZE),
            GetDeviceCaps(LOGPIXELSX),      GetDeviceCaps(LOGPIXELSY),
            GetDeviceCaps(PHYSICALOFFSETX), GetDeviceCaps(PHYSICALOFFSETY)};
  }

  /// The orientation of the next job.
  virtual TPrinterOrientation Orientation() = 0;
  /// Sets the orientation of the next job.
  virtual void SetOrientation(TPrinterOrientation orientation) = 0;
  /// The copies of the next job.
  virtual int Copies() = 0;
  /// Sets the copies of the next job.
  virtual void SetCopies(int copies) = 0;
  /// The paper of the next job, in portrait, in millimetres; 0 x 0: the printer's default paper.
  virtual void SetPaperSize(int, int) {}
  /// The title of the next job.
  virtual std::string Title() = 0;
  /// Sets the title of the next job.
  virtual void SetTitle(const std::string& title) = 0;
  /// SetTitle for a title in UTF-8; a printer object that keeps ANSI titles only gets it in the
  /// ANSI page.
  virtual void SetTitleUtf8(const std::string& utf8);

  /// Starts a job on the current printer.
  virtual void BeginDoc() = 0;
  /// Ends the page and starts the next.
  virtual void NewPage() = 0;
  /// Ends the job and hands it to the printer.
  virtual void EndDoc() = 0;
  /// Abandons the job: nothing of it is printed.
  virtual void Abort() = 0;
  /// True while a job is open.
  virtual bool Printing() = 0;
  /// Width of the printable area in device pixels.
  virtual int PageWidth() = 0;
  /// Height of the printable area in device pixels.
  virtual int PageHeight() = 0;
  /// The canvas of the open job's page.
  virtual TCanvas& Canvas() = 0;
};

/// The program's printer object, made on first use and freed by the finalization. Raises
/// std::logic_error when called after the finalization.
TPrinter& Printer();
/// Installs another printer object (a test double, say); answers the previous one.
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer);

}  // namespace qor
