#pragma once

// One output of the engine behind one narrow interface: the engine lays out pages and lines
// (PageGeometry, PageSelection) and tells its output where a document, a page and each line
// begin and end. The output is chosen once, when the document opens (QorOutputs.h); a new output
// is one new class.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "PageGeometry.h"
#include "TextEncoding.h"

class QString;

namespace qor {

class TPrinter;

// How a document's text reaches its output, and where the output tells what it could not print.
struct TextOptions {
  TextEncoding encoding = TextEncoding::Ansi;
  std::string fileCodePage;  // file mode with UTF-8 text: the file's code page; empty: UTF-8
  QString* lost = nullptr;   // the characters an output's code page lacks, each once
};

// Where the engine stands on the page, as its output reads it.
struct TPageView {
  int32_t LeftX = 0, TopY = 0, RightX = 0, BottomY = 0, PageEndY = 0;
  int32_t TextX = 0;
  int32_t CurY = 0;
  int32_t PageNo = 0;
  bool PageSelected = false;
  std::string_view NumberText;
};

// Runs a step of ending the document that may wait on a print server, keeping a progress window
// live meanwhile; answers the step's result.
using THandOver = std::function<bool(const std::function<bool()>& step)>;

class TQorOutput {
 public:
  virtual ~TQorOutput() = default;

  // The unit pages are measured in, and the printer object that sets the sheet and measures it.
  virtual TPageUnit Unit() const = 0;
  virtual TPrinter& Device() = 0;
  // True when a document none of whose pages was selected is dropped as "nothing to print"
  // rather than ended.
  virtual bool NeedsAPage() const = 0;
  // True when the output draws with Qt's GUI, which is gone once the application has quit.
  virtual bool NeedsGui() const { return false; }

  // How the document's text is read, told before Open.
  virtual void SetText(const qor::TextOptions& options) { text_ = options; }

  // Opens what must exist before the page is laid out (file mode's file); raises on failure.
  virtual void Open() {}
  // Starts the document once its geometry is known; raises on failure.
  virtual void BeginDocument(const TPageGeometry& geometry) = 0;
  // The document's title at its start: printTitle prints it through the engine (null: the
  // document has no settings and no title).
  virtual void Title(const std::function<void()>& printTitle) {
    if (printTitle) printTitle();
  }
  // A selected page begins. numberText is the page's number text (empty: no number); the output
  // may place it for the end of the page.
  virtual void BeginPage(const TPageView& page, std::string& numberText) = 0;
  // True when a line still fits on the page below CurY.
  virtual bool Fits(const TPageView& page) = 0;
  // A line of a selected page at CurY.
  virtual void Line(const TPageView& page, std::string_view text) = 0;
  // How far a line moves CurY down (on unselected pages too, so that they break alike).
  virtual int32_t Advance() = 0;
  // A selected page ends and another follows.
  virtual void EndPage(const TPageView& page) = 0;
  // The engine turned to its next page, selected or not, and has reported its progress (not
  // while it opens the document). It may raise EPrintCancelled to stop the document.
  virtual void PageTurned() {}
  // Finishes the document and hands it on; raises when that fails. The output is closed either
  // way.
  virtual void End(const TPageView& page, const THandOver& handOver) = 0;

  enum class TAbandon {
    Failure,    // after an error: keep what can be kept
    Cancelled,  // the user stopped it: keep nothing
    Empty,      // ended with no page selected: print nothing
  };
  // Ends the document without finishing its page; raises what it could not do. The output is
  // closed either way.
  virtual void Abandon(const TPageView& page, TAbandon why, const THandOver& handOver) = 0;
  // Gives back what a failed opening had taken; raises nothing it must report.
  virtual void Release() = 0;

  // Bytes written unchanged to outputs that take bytes (text and file mode); others ignore them.
  virtual void WriteRaw(const std::string&) {}
  // Text mode: closes the spooler connection and frees its records; others have none.
  virtual void ReleaseSpooler() {}

 protected:
  bool Utf8() const { return text_.encoding == qor::TextEncoding::Utf8; }
  qor::TextOptions text_;
};

}  // namespace qor
