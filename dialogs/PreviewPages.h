#pragma once

/// @cond INTERNAL
// The pages of a document caught for the preview, as the engine's output hands them over: text
// and file mode as the bytes the printer or the file would get and, beside them, the lines as the
// sheet shows them; graphics mode as the PDF in chunks of a few pages. They stay on disk in a
// temporary folder with an index of where each page lies, so that a document of any length takes
// the same memory. The folder and all in it are removed with the object.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TPreviewPages {
 public:
  enum class TKind {
    None,      // no document (yet)
    Text,      // ESC/P bytes in the OEM code page, as the spooler gets them
    File,      // the text of file mode, in the ANSI code page
    Graphics,  // PDF pages
  };

  // Raises EInOutError when no temporary folder can be made.
  TPreviewPages();
  ~TPreviewPages();
  TPreviewPages(const TPreviewPages&) = delete;
  TPreviewPages& operator=(const TPreviewPages&) = delete;

  // A document starts on a sheet of that height (millimetres, in its orientation); raises
  // EInOutError when its file cannot be made.
  void Begin(TKind kind, double sheetHeightMm);
  TKind Kind() const { return kind_; }
  // Text and file mode: the pitch of the document's characters and lines.
  void SetPitch(double charsPerInch, double linesPerInch);
  // Text and file mode: the lines of the document are told in UTF-8 as the sheet shows them, not
  // in the ANSI code page (a UTF-8 document's).
  void SetUtf8Lines() { utf8Lines_ = true; }
  // Text and file mode: bytes the printer or the file gets; false when they, or bytes before
  // them, cannot be kept.
  bool Append(const char* data, std::size_t size);
  // Text and file mode: a line as the sheet shows it (its characters in the ANSI code page), told
  // before its bytes. A sheet that is full goes on to the next, also where the document has no
  // page ends of its own.
  void Line(std::string_view shown);
  // Text and file mode: the page ends after the bytes appended so far.
  void EndPage();
  // Text and file mode: writes out what is held; false when it cannot be kept.
  bool Flush();
  // Graphics mode: the path for the next chunk of pages, and the chunk once it is complete.
  std::string NextChunkPath();
  void AddChunk(const std::string& path, int pages);
  // The document is complete: what follows the last form feed is a page too when it shows
  // anything.
  void Finish();
  // The document was abandoned: no page is shown.
  void Drop();

  bool Complete() const { return complete_; }
  int Count() const { return static_cast<int>(pages_.size()); }
  // The folder that holds the pages.
  QString Folder() const { return folder_.path(); }

  // Text and file mode: the bytes of a page as the printer or the file got them, with its form
  // feed (and, on the first page, the printer's setup commands).
  std::string PageBytes(int page) const;
  // Text and file mode: the lines of a page as printed (text mode's in the printer's code page),
  // printer commands and control characters left out.
  QStringList PageLines(int page) const;
  // Text and file mode: the pitch of a page's characters and lines.
  double CharsPerInch(int page) const { return pages_[page].charsPerInch; }
  double LinesPerInch(int page) const { return pages_[page].linesPerInch; }
  // File mode: the characters of the document's longest line so far (the file keeps whole lines,
  // so its sheet is as wide as they are).
  int WidestLine() const { return widestLine_; }
  // Graphics mode: the chunk file of a page and the page's index in it.
  QString PdfFile(int page) const;
  int PdfIndex(int page) const { return static_cast<int>(pages_[page].offset); }

 private:
  struct Page {
    int64_t offset = 0;  // text: in the stream; graphics: the page's index in its chunk
    int64_t size = 0;
    int64_t linesOffset = 0, linesSize = 0;  // text: the shown lines in the lines file
    int chunk = -1;
    double charsPerInch = 10, linesPerInch = 6;
  };
  void EndPageAt(int64_t end);
  bool Write(std::FILE* file, const char* data, std::size_t size);

  QTemporaryDir folder_;
  TKind kind_ = TKind::None;
  std::string streamPath_, linesPath_;
  std::FILE* stream_ = nullptr;
  std::FILE* lines_ = nullptr;
  bool failed_ = false;  // a write into the files failed
  int64_t written_ = 0;  // bytes in the stream file
  int64_t linesWritten_ = 0;
  int64_t pageStart_ = 0, linesStart_ = 0;
  int linesOnPage_ = 0;
  bool pageShows_ = false;  // a line of the page being told shows a character
  int widestLine_ = 0;
  bool utf8Lines_ = false;
  double charsPerInch_ = 10, linesPerInch_ = 6;
  double sheetHeightMm_ = 0;  // lines flow on over sheets this high
  std::vector<Page> pages_;
  std::vector<std::string> chunks_;
  bool complete_ = false;
};
/// @endcond

}  // namespace qor
