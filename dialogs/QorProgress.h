#pragma once

/// @file
/// The progress window of long documents: pages and lines done, and Cancel. Link
/// QorPrint::DiPrint; a QApplication must exist.

// Set aside X11's macros for the Qt and library headers below (put back at the end).
// clang-format off
#include "../platform/system/ForeignMacrosOff.h"
// clang-format on

#include <QPointer>
#include <chrono>
#include <cstdint>
#include <functional>

#include "../print/QorPrint.h"

class QDialog;
namespace qor {
class PrintJob;
}

namespace qor {

/// Shows how far a document has come while it lives, with Cancel. A caller puts one around its
/// printing:
/// @code
///   TQorProgressWindow progress(lines);  // lines the document will have; 0 when not known
///   if (printer.BeginDoc(&settings)) try {
///     ... printer.Print(line) ...
///     printer.EndDoc();
///   } catch (const EPrintCancelled&) {
///     printer.Abort();  // nothing of the document is kept; nothing to tell the user
///   }
/// @endcode
/// It installs TQorPrinter::OnProgress on the engine. A document that runs longer than about half
/// a second gets an application-modal window, parented to the active window, with the page and
/// the lines done ("of N" when a total was given) and Cancel (the button, Escape, closing the
/// window). While it shows, events are processed about every 50 ms, so the program's windows
/// repaint; the modality keeps their input away. After Cancel the engine's next report raises
/// EPrintCancelled, also EndDoc's first one (a Cancel given as the last lines went out). While
/// EndDoc then hands the document over, Cancel is disabled and the window says the document can
/// no longer be cancelled; it goes on repainting. A short document shows nothing and processes no
/// events, nor does any document of a program without a QApplication (none at all, or a
/// QGuiApplication only). The previous OnProgress is given back and the window closed when the
/// object goes, on every path.
class TQorProgressWindow {
 public:
  /// Watches the documents printer prints from now on; totalLines is the number of lines each
  /// will have (0: not known).
  explicit TQorProgressWindow(int64_t totalLines = 0, TQorPrinter& printer = QorPrinter());
  /// Watches a job: made after the job and gone before it (declared after it). After Cancel the
  /// job's next call abandons it and raises qor::PrintException with qor::PrintError::Cancelled.
  explicit TQorProgressWindow(qor::PrintJob& job, int64_t totalLines = 0);
  ~TQorProgressWindow();
  TQorProgressWindow(const TQorProgressWindow&) = delete;
  TQorProgressWindow& operator=(const TQorProgressWindow&) = delete;

  /// True once the user asked to stop.
  bool Cancelled() const { return FCancelled; }
  /// Closes the window now and shows none again, so that a message about a failure does not
  /// stand over a window that still seems at work. Cancel cannot be pressed after that.
  void Close();
  /// The window, once it shows; null before.
  QDialog* Window() const;

  /// How long a document runs before the window shows; half a second unless changed.
  static std::chrono::milliseconds ShowAfter;
  /// How often, at most, the window is brought up to date and events are processed.
  static constexpr std::chrono::milliseconds kRefreshEvery{50};

 private:
  class TWindow;
  void Report(const TQorProgress& progress);

  TQorPrinter& FPrinter;
  std::function<void(const TQorProgress&)> FPrevious;
  int64_t FTotal;
  std::chrono::steady_clock::time_point FStart;
  std::chrono::steady_clock::time_point FLastRefresh;
  uint32_t FReports = 0;
  bool FCancelled = false;
  bool FClosed = false;
  bool FEnding = false;       // the document is being ended: it can no longer be cancelled
  QPointer<TWindow> FWindow;  // null until the window shows
};

}  // namespace qor

// clang-format off
#include "../platform/system/ForeignMacrosOn.h"
// clang-format on
