#pragma once

/// @file
/// The print engine: settings, the engine object, and the string helpers it shares with callers.
///
/// Threads: everything runs on the GUI thread (the thread of the Qt application object, or the
/// main thread of a program without one); nothing here takes a lock.
///
/// Errors: TQorPrinter::BeginDoc answers false and keeps the reason in TQorPrinter::LastError;
/// every failure of an open document raises EPrinterError, except in TQorPrinter::Abort, the
/// clean-up after a failure, which keeps what it could not do in TQorPrinter::LastError.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../platform/printer/Font.h"
#include "../platform/printer/PrintContext.h"
#include "../platform/system/EInOutError.h"
#include "../platform/system/TextFile.h"
#include "QorStrings.h"
#include "TextEncoding.h"

class QString;

namespace qor {
class TDataSet;
class TQorOutput;
class TSpoolerPrinter;
struct TDocInfo;
struct TPrinterInfo;
struct TPageView;
}  // namespace qor

/// Output mode (TQorPrintSet::Mode): ESC/P bytes into the printer's spooler, in its OEM code page.
constexpr uint8_t qmText = 0;
/// Output mode (TQorPrintSet::Mode): lines drawn in fonts on the platform printer.
constexpr uint8_t qmGraphics = 1;
/// Output mode (TQorPrintSet::Mode): plain text into a file.
constexpr uint8_t qmFile = 2;

/// The engine's error: a message (ANSI bytes), error code 0 unless it carries an operating-system
/// error from below. Every failure of an open document reaches the caller as this class.
class EPrinterError : public qor::EInOutError {
 public:
  /// An error with its message and, when the operating system gave one, its error number.
  explicit EPrinterError(const std::string& message, int errorCode = 0)
      : EInOutError(message, errorCode) {}
};

namespace qor {

/// Raised out of the engine's calls when the user stopped the document (Cancel in a progress
/// window, or a preview closed before its document was complete). The caller ends the document
/// with Abort, as after any failure, but has nothing to report: the user asked for it.
class EPrintCancelled : public EPrinterError {
 public:
  /// A cancellation with its (informational) message.
  explicit EPrintCancelled(const std::string& message = "Printing cancelled")
      : EPrinterError(message) {}
};

}  // namespace qor

/// Every choice that governs a print job. One object lives for the whole run (PrintSet()).
/// Strings are ANSI byte strings.
class TQorPrintSet {
 public:
  /// Settings with the defaults: A4 portrait, graphics mode, fonts for title, text and numbers.
  TQorPrintSet();
  virtual ~TQorPrintSet();

  /// Proposes ATitle for a report on ADataSet: a title the user edited survives further reports
  /// on the same dataset; a call without a dataset always sets it.
  void SetTitleFor(const std::string& ATitle, qor::TDataSet* ADataSet);

  /// Names the output file of file mode in Unicode. A name is a place on disk and is never
  /// changed on the way: a name with characters the ANSI code page lacks is refused (false, the
  /// file name stays as it was).
  bool SetFileName(const QString& name);
  /// SetFileName for a name in UTF-8.
  bool SetFileNameUtf8(std::string_view name);

  /// The dataset the title was proposed for (SetTitleFor); compared by identity only.
  qor::TDataSet* DataSet = nullptr;
  /// Output mode: qmText, qmGraphics or qmFile.
  uint8_t Mode = qmGraphics;
  /// Documents to produce in text mode; graphics mode hands it to the printer, file mode writes
  /// once.
  uint16_t Copies = 1;
  /// 1: print only the pages listed in Pages; 0: all pages.
  int16_t PrintRange = 0;
  /// Page list such as "1,3,5-12", read when PrintRange is 1.
  std::string Pages;
  /// Printed at the top of the first page; names the job.
  std::string Title;
  /// Output file of file mode; empty: DefaultFileName.
  std::string FileName;
  /// Paper height in millimetres.
  int16_t PageHeight = 297;
  /// Paper width in millimetres.
  int16_t PageWidth = 210;
  /// Portrait (true) or landscape orientation.
  bool Portrait = true;
  /// Top margin in millimetres.
  int16_t MarginTop = 20;
  /// Left margin in millimetres.
  int16_t MarginLeft = 20;
  /// Right margin in millimetres.
  int16_t MarginRight = 15;
  /// Bottom margin in millimetres.
  int16_t MarginBottom = 20;
  /// Text and file mode: no margin lines, page numbers or form feeds.
  bool WithoutPages = false;
  /// Print page numbers.
  bool Numbering = true;
  /// Number the first page too.
  bool NumberOnFirstPage = false;
  /// Page numbers at the top (true) or the bottom of the page.
  bool NumberAtTop = true;
  /// Page number's place: taLeft, taRight or taCenter.
  uint8_t NumberAlignment = taCenter;
  /// Number of the first page.
  int32_t FirstPageNumber = 1;
  /// Page number text; "#" stands for the number.
  std::string NumberFormat = "- # -";
  /// Graphics mode: font of the page numbers.
  qor::TFont NumberFont;
  /// Text mode: 0 default, 1 normal (10 cpi), 2 elite (12), 3 condensed (17), 4 condensed elite
  /// (20).
  uint8_t TextPitch = 1;
  /// Graphics mode: font of the title.
  qor::TFont TitleFont;
  /// Graphics mode: font of the text.
  qor::TFont TextFont;
  /// Line spacing factor of text and graphics mode; file mode ignores it.
  double Interval = 1.0;
};

namespace qor {

/// Text from Unicode code in UTF-8 in the ANSI code page of the user's locale, the page every
/// string of the engine is in. A character that page lacks becomes its plain form (the letter
/// without its accent), else "?"; LostCharacters tells beforehand which characters those are.
/// Bytes that are not valid UTF-8 become "?".
std::string AnsiText(std::string_view utf8);
/// AnsiText for a QString.
std::string AnsiText(const QString& text);
/// The characters of UTF-8 text that the ANSI code page cannot hold exactly, each once, in the
/// order they first appear; empty when the text converts without loss.
std::string LostCharacters(std::string_view utf8);
/// LostCharacters for a QString.
QString LostCharacters(const QString& text);

}  // namespace qor

/// The program's settings object, made on first use and freed by the finalization.
TQorPrintSet& PrintSet();

namespace qor {

/// Output file of file mode when the settings name none: "Printer." (the file "Printer" in the
/// current directory).
extern std::string DefaultFileName;

/// Why the margins of settings leave no room on their paper for the body of a page in their
/// output mode: less than one line of text (in graphics mode, of the text font), or, in text and
/// graphics mode, no column. The message names the margins and the paper; empty when there is
/// room. TQorPrinter::BeginDoc refuses such settings with it, and the print setup dialog at OK.
/// Graphics mode measures on the current printer.
std::string NoRoomForText(const TQorPrintSet& settings);

/// How far the open document has come, as TQorPrinter::OnProgress reports it.
struct TQorProgress {
  /// Pages the document has reached, pages outside the page list included: 1 on its first page.
  int64_t Pages = 0;
  /// Lines the caller has printed since BeginDoc (the title BeginDoc prints is not counted).
  int64_t Lines = 0;
  /// True in the reports EndDoc makes: the caller's lines are all out and the document is being
  /// ended and handed to the printer. The first of them is the last moment to stop it.
  bool Ending = false;
};

}  // namespace qor

/// The print engine. A caller opens a document with BeginDoc, hands it text with Print, asks
/// MorePages, and closes it with EndDoc, or with Abort after a failure. A document still open
/// at the end of the program is ended while Qt still works.
class TQorPrinter {
 public:
  /// An engine without a document.
  TQorPrinter();
  /// Ends an open document (through this class's EndDoc; the finalization reaches overrides).
  virtual ~TQorPrinter();
  TQorPrinter(const TQorPrinter&) = delete;
  TQorPrinter& operator=(const TQorPrinter&) = delete;

  /// Opens a document; answers false (raising nothing) when the output cannot be opened. The
  /// reason is then kept in LastError. Graphics mode needs a QGuiApplication. The engine keeps
  /// the pointer and reads the settings on every page: they must live until the document ends.
  virtual bool BeginDoc(TQorPrintSet* settings);
  /// Finishes the document and hands it on; raises EPrinterError when that fails (the document
  /// is closed either way). A job for a print server is handed on once the server holds its
  /// whole document: while an event loop runs, EndDoc returns then and the job's end is told
  /// later (SetOnJobEnd); otherwise it watches the job for up to 3 seconds (WaitBounds().jobState)
  /// and raises when the job failed in that time.
  virtual void EndDoc();
  /// Abandons the document after a failure, raising nothing (what it could not do is kept in
  /// LastError): the page is not finished. Text mode ends the job with the printer's reset, so
  /// what was sent is printed, unless the spooler failed a write: then nothing more is written
  /// and the job is cancelled; file mode closes the file as it is;
  /// graphics mode drops the job. A document the user stopped (Cancelled()) leaves nothing
  /// behind in any mode.
  virtual void Abort();
  /// Ends the page; the next text goes on a new one.
  virtual void NewPage();

  /// Prints text: CR LF or LF CR end lines, a form feed ends the page. A lone CR or LF is not a
  /// line break: it stays in the line as a character. The text is in the ANSI code page
  /// (UTF-8 in a UTF-8 document: malformed bytes print as U+FFFD).
  void Print(const std::string& text);
  /// Print for a string literal.
  void Print(const char* text) { Print(std::string(text)); }
  /// Print for text in Unicode, converted once to the ANSI code page by AnsiText (to UTF-8 in a
  /// UTF-8 document).
  void Print(const QString& text);
  /// Print for text in UTF-8, converted once to the ANSI code page by AnsiText (taken as it is in
  /// a UTF-8 document).
  void PrintUtf8(std::string_view text);
  /// False once the requested pages are done: the caller may stop producing lines.
  bool MorePages() const;

  /// The output mode of the open or last document.
  uint8_t Mode() const { return FMode; }
  /// Sets the output mode, ending an open document first.
  void SetMode(uint8_t value);
  /// True while a document is open.
  bool Printing() const { return FPrinting; }
  /// Why the last BeginDoc answered false, or what the last Abort could not do; empty after a
  /// successful one.
  const std::string& LastError() const { return FLastError; }

  /// Called after each line the caller prints and after each change of page of an open document
  /// (not while BeginDoc prints the title), with how far the document has come. Unset, it costs
  /// a test per line. It may raise EPrintCancelled to stop the document: the call it was raised
  /// in (Print, NewPage) passes it on with the document still open and in order, and the caller
  /// ends the document with Abort as after any failure. Abort then keeps nothing of it: text mode
  /// cancels the spooler job, file mode removes the file, graphics mode drops the job.
  /// EndDoc reports once more before it ends anything (Ending set): EPrintCancelled raised there
  /// leaves the document open for Abort, as in Print. While text mode's job is then handed to the
  /// spooler, which may wait on the server, EndDoc goes on reporting (Ending set) about every
  /// 50 ms, so that a window stays live; the document can no longer be stopped then, and
  /// EPrintCancelled raised there is ignored.
  std::function<void(const qor::TQorProgress&)> OnProgress;
  /// How far the open (or last) document has come.
  const qor::TQorProgress& Progress() const { return FProgress; }
  /// True when OnProgress stopped the open (or last) document with EPrintCancelled.
  bool Cancelled() const { return FCancelled; }

  /// The services this engine prints through: its spooler, printer object and clock. The
  /// program's own (DefaultPrintContext()) unless SetContext gave others.
  const qor::TPrintContext& Context() const { return FContext; }
  /// Prints through the given services from the next document on; raises EPrinterError while a
  /// document is open.
  void SetContext(const qor::TPrintContext& context);

  /// How the text of the next documents is read: ANSI bytes (the default, which every routine
  /// above describes) or UTF-8, which the settings' strings, Print and each output then take as
  /// it is (qor::PrintJob's documents). Raises EPrinterError while a document is open.
  void SetTextEncoding(qor::TextEncoding encoding);
  /// How the text of the open or next document is read.
  qor::TextEncoding TextEncoding() const { return FTextEncoding; }
  /// File mode with UTF-8 text: the code page (an iconv name such as "CP1252") the file is
  /// written in; empty, the default, writes UTF-8. Raises EPrinterError while a document is open.
  void SetFileCodePage(const std::string& codePage);
  /// The code page SetFileCodePage set; empty for UTF-8.
  const std::string& FileCodePage() const { return FFileCodePage; }
  /// The characters of the open or last UTF-8 document that its output could not print exactly
  /// (text mode: the printer's code page; file mode: the file's code page), each once, in the
  /// order they first came; empty when nothing was lost.
  const QString& DocumentLostCharacters() const;

  /// Count "-" characters; empty for 0 or less.
  static std::string DashString(int16_t count) { return ::DashString(count); }

  /// @cond INTERNAL
 protected:
  void ComputeGeometry();
  void ParsePages();
  void SelectPage();
  void WriteRaw(const std::string& text);
  void ReleaseSpooler();
  void PrintLine(std::string_view line);
  void BeginPage();
  void FinishPage();

  // Of an open text-mode document: the printer opened for it, what the spooler confirmed of that
  // printer, and the document's name record; none otherwise.
  std::unique_ptr<qor::TSpoolerPrinter> PrinterHandle;
  std::unique_ptr<qor::TPrinterInfo> PrinterInfo;
  std::unique_ptr<qor::TDocInfo> DocInfo;
  std::string DeviceName;
  qor::TTextFile OutFile;
  intptr_t DeviceMode = 0;
  std::unique_ptr<char[]> OemBuffer;
  int16_t OemBufferSize = 255;
  TQorPrintSet* Settings = nullptr;
  int32_t LastPage = 0;
  int32_t PageNo = 0;
  int32_t TextX = 0;
  int32_t CurY = 0;
  int32_t RightX = 0;
  int32_t BottomY = 0;
  int32_t PageEndY = 0;
  int32_t LeftX = 0;
  int32_t TopY = 0;
  bool PageStarted = false;
  bool PageSelected = false;
  std::string NumberText;
  std::vector<std::string> PageList;
  int32_t LineSpacing = 0;  // text mode: line pitch in 1/216 inch
  std::string SetupString;  // text mode: pitch and line-spacing commands

 private:
  void AdvancePageNo();
  void ReleaseAfterFailedBegin();
  void CloseDocument(bool finish);
  void PrintPart(std::string_view text);
  void PrintLfCrLines(std::string_view text);
  void TurnPage();
  qor::TPageView View() const;
  void ReportProgress();
  bool HandOver(const std::function<bool()>& step);

  uint8_t FMode = 0;
  bool FPrinting = false;
  bool FPageOutput = false;     // a page of this document was selected for output
  bool FPageNoWrapped = false;  // the page number went past 2147483647 in this document
  bool FReporting = false;      // OnProgress is called: a document is open and BeginDoc is done
  bool FCancelled = false;      // OnProgress raised EPrintCancelled in this document
  qor::TQorProgress FProgress;
  std::string FLastError;
  std::unique_ptr<qor::TQorOutput> FOutput;  // the open document's output; none in an unknown mode
  qor::TPrintContext FContext;
  qor::TextEncoding FTextEncoding = qor::TextEncoding::Ansi;
  std::string FFileCodePage;
  std::unique_ptr<QString> FLostCharacters;  // of the open or last UTF-8 document
  /// @endcond
};

namespace qor {

/// A printer that text and graphics mode can print on.
struct TQorPrinterEntry {
  std::string Name;        ///< the CUPS destination, or "Print to PDF"
  bool Current = false;    ///< the printer the engine prints on
  bool Default = false;    ///< the spooler's default destination
  bool Accepting = false;  ///< takes jobs now ("Print to PDF" always does)
  /// What the printer is doing, in the user's language: idle, printing, paused, rejecting jobs,
  /// not reachable, not found; "PDF file" for "Print to PDF".
  std::string State;
};

/// The printers of this machine in the platform printer's order: the spooler's destinations,
/// then "Print to PDF", which is always there.
std::vector<TQorPrinterEntry> QorPrinters();

/// Makes the printer of that name the current one, as the printer setup dialog does; answers
/// false, changing nothing, when no printer has that name.
bool SelectPrinter(const std::string& name);

/// How a job that EndDoc handed to a print server ended (SetOnJobEnd).
struct TQorJobEnd {
  std::string Printer;  ///< the CUPS destination
  int Job = 0;          ///< the server's number of the job
  std::string Title;    ///< the job's name
  bool Failed = false;  ///< the job did not print: aborted, stopped, cancelled, with errors
  std::string Message;  ///< why it failed, with the server's own words; empty when it printed
};

/// Sets the function told how each job ends that EndDoc handed to a print server while an event
/// loop ran: called on the GUI thread from its event loop, once the job has printed or failed,
/// as desktop print dialogs tell it. Unset, a failed job is written as a Qt warning. A job
/// cut off before its document was whole never prints: it stays held at the server, named
/// "<title> (incomplete)", and is cancelled as soon as the server answers again (by this run, or
/// by the next that uses the server). Answers the previous function.
std::function<void(const TQorJobEnd&)> SetOnJobEnd(std::function<void(const TQorJobEnd&)> handler);

}  // namespace qor

/// The program's engine, made on first use and freed by the finalization.
TQorPrinter& QorPrinter();

namespace qor {

/// Installs another engine (a subclass, say) as the program's; answers the previous one.
std::unique_ptr<TQorPrinter> SetQorPrinter(std::unique_ptr<TQorPrinter> printer);

}  // namespace qor
