#pragma once

/// @file
/// A print job as a Qt program holds one: made from a copy of the settings and a destination,
/// fed lines of Unicode text, finished or abandoned, and telling what it produced.
///
/// @code
/// TQorPrintSet settings;                 // or a copy of what the print setup dialog set
/// settings.Mode = qmGraphics;
/// qor::PrintJob job(settings, qor::Destination::pdfFile("/tmp/people.pdf"), u"People"_s);
/// for (const QString& line : lines) job.print(line);
/// job.finish();                          // raises qor::PrintException on failure
/// qDebug() << job.outputFile();          // "/tmp/people.pdf"
/// @endcode

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QorPrint.h"

namespace qor {

/// What went wrong in a job; the message of the PrintException says it in the user's language.
enum class PrintError {
  PrinterNotFound,     ///< no printer has the destination's name
  PrinterUnavailable,  ///< the print server cannot be reached, or the printer refuses jobs
  FileNotWritable,     ///< the destination file or its folder cannot be written
  NoRoomForText,       ///< the margins leave no room for a line on the paper
  InvalidSettings,     ///< a value of the settings is out of range (page list, copies, mode)
  WriteFailed,         ///< writing the document failed (disk full, server gone mid-job)
  JobFailed,           ///< the server took the job and then failed it
  Cancelled,           ///< the user or the program stopped the job
  WrongThread,         ///< the job was used from a thread it may not run on
  Finished,            ///< the job was used after finish() or abort()
};

/// The error of a job: a code to test and a translated message to show.
class PrintException : public std::exception {
 public:
  /// An error with its code and its message in the user's language.
  PrintException(PrintError code, const QString& message);
  /// What went wrong.
  PrintError code() const noexcept { return code_; }
  /// The reason in the user's language.
  const QString& message() const noexcept { return message_; }
  /// The message in UTF-8.
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  PrintError code_;
  QString message_;
  std::string utf8_;
};

/// Where a job's document goes.
class Destination {
 public:
  /// The printer (CUPS destination) of that name, in the settings' mode (text or graphics; file
  /// mode is refused: name a file with textFile).
  static Destination printer(const QString& name);
  /// A PDF file at that path, drawn as graphics mode draws; like a text file, it takes its name
  /// (replacing a file there) only when the job is finished.
  static Destination pdfFile(const QString& path);
  /// A text file at that path, written as file mode writes: UTF-8 unless codePage names another
  /// (an iconv name such as "CP1252"); characters that code page lacks are told by the job. The
  /// file is written under a hidden name beside it and takes its name when the job is finished:
  /// a file of that name stays as it was until then, and after a failure or abort.
  static Destination textFile(const QString& path, const std::string& codePage = {});

  /// What the destination is.
  enum class Kind {
    Printer,  ///< a printer (CUPS destination)
    PdfFile,  ///< a PDF file
    TextFile  ///< a text file
  };
  /// What the destination is.
  Kind kind() const { return kind_; }
  /// The printer's name or the file's path.
  const QString& target() const { return target_; }
  /// The code page of a text file; empty for UTF-8.
  const std::string& codePage() const { return codePage_; }

 private:
  Destination(Kind kind, QString target, std::string codePage)
      : kind_(kind), target_(std::move(target)), codePage_(std::move(codePage)) {}
  Kind kind_;
  QString target_;
  std::string codePage_;
};

/// One document, open from construction to finish() or abort(), as a QPainter on a QPrinter is.
/// The job keeps its own copy of the settings and its own engine: nothing program-wide changes
/// (the current printer, the program's settings and engine stay as they were). A job destroyed
/// unfinished is abandoned as abort() does, leaving nothing behind. Errors raise PrintException.
///
/// The destination decides the mode: a PDF file is drawn as graphics mode draws, a text file is
/// written as file mode writes, a printer takes the settings' mode (text or graphics).
///
/// Orientation: `Portrait = false` turns the sheet: a landscape sheet is as wide as the longer
/// of PageWidth and PageHeight, whichever way round the settings give them.
///
/// Copies, in every mode, each copy the whole document (collated), its title and page numbers
/// as the first: a graphics printer gets one job with the copies for the server to make; a raw
/// (text-mode) printer gets one job that holds the document once per copy; a PDF file holds the
/// pages of every copy, one copy after the other; a text file holds the text once per copy.
///
/// Threads: a job is made and used on the thread of the Qt application object (without one, on
/// the thread that made the program's first job); made on another thread it raises
/// PrintError::WrongThread, as do print, newPage, finish and setProgressHandler called from
/// another thread than the job's; cancel() (and abort(), which asks as cancel() does there) may
/// come from any thread. The engine shares program-wide state with every other engine and with
/// the print setup dialog and the preview, none of it locked: the list of open documents that
/// the program's end closes, the preview's capture of every engine's output, the code page
/// tables and the printer's fonts. A long report keeps the window live through the progress
/// window (TQorProgressWindow made from the job), which processes events while the job runs.
class PrintJob {
 public:
  /// Opens the document: the settings are copied (title replaced by @p title when it is not
  /// null; the ANSI strings of the settings are read in the user's code page); raises
  /// PrintException when the destination cannot take it.
  PrintJob(const TQorPrintSet& settings, const Destination& destination,
           const QString& title = QString());
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  /// Prints text: line breaks ("\n", "\r\n") end lines (one at the end adds no empty line), a
  /// form feed ends the page (without a line of its own); "" prints an empty line.
  void print(const QString& text);
  /// print for UTF-8 text.
  void print(std::string_view utf8);
  /// print for a string literal in UTF-8.
  void print(const char* utf8) { print(std::string_view(utf8)); }
  /// Ends the page; the next line goes on a new one.
  void newPage();
  /// False once the pages the settings ask for are done: the caller may stop producing lines.
  bool morePages() const;

  /// Ends the document and hands it on (every copy); raises PrintException when that fails.
  void finish();
  /// Abandons the document, leaving nothing behind (no file, the job cancelled); raises nothing.
  void abort() noexcept;
  /// Asks, from any thread, that the job stop: its next call (print, newPage, finish) abandons
  /// the document as abort() does and raises PrintException with PrintError::Cancelled.
  void cancel() noexcept;
  /// True from construction until finish() or abort().
  bool isActive() const;

  /// The file the job wrote (PDF or text file), absolute; empty for a printer.
  QString outputFile() const;
  /// The printer the job went to; empty for a file.
  QString printerName() const;
  /// The print server's job numbers, one per document handed on; empty for a file.
  std::vector<int> serverJobs() const;
  /// The characters the destination could not print exactly (a dot-matrix printer's code page,
  /// a text file's code page), each once, in the order they came; empty when none.
  QString lostCharacters() const;

  /// Called after each line and page with how far the job has come; may raise EPrintCancelled
  /// to stop it (the job is then abandoned and the call raises PrintError::Cancelled).
  void setProgressHandler(std::function<void(const TQorProgress&)> handler);
  /// How far the job has come.
  TQorProgress progress() const;

  /// The engine the job prints through, for the progress window and the preview. Its document
  /// belongs to the job: do not begin, end or abort it.
  TQorPrinter& engine();

 private:
  struct Private;
  std::unique_ptr<Private> d;
};

}  // namespace qor
