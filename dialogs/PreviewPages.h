#pragma once

/// @cond INTERNAL
// The pages of a document caught for the preview. They stay on disk in a temporary folder (the
// printer's bytes, the file's text, or the PDF in chunks of a few pages) with an index of where
// each page lies, so that a document of any length takes the same memory. The folder and all in
// it are removed with the object.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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
  // Text and file mode: the file the document's bytes go to.
  const std::string& StreamPath() const { return streamPath_; }
  // Text mode: bytes the spooler got; false when they, or bytes before them, cannot be kept.
  bool Append(const char* data, std::size_t size);
  // Text mode: writes out what Append holds; false when it cannot be kept.
  bool Flush();
  // File mode: takes in what the engine has written to the stream file since the last call.
  void Scan();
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
  // Text and file mode: the lines of a page as printed, printer commands left out.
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
    int chunk = -1;
    double charsPerInch = 10, linesPerInch = 6;
  };
  void Take(const char* data, std::size_t size);
  void EndPage(int64_t end);
  bool Shows(int64_t from, int64_t to) const;

  QTemporaryDir folder_;
  TKind kind_ = TKind::None;
  std::string streamPath_;
  std::FILE* stream_ = nullptr;
  int64_t written_ = 0;  // bytes in the stream file
  int64_t pageStart_ = 0;
  int linesOnPage_ = 0;
  bool lineStart_ = true;
  int lineChars_ = 0;  // printed characters of the line being read
  int widestLine_ = 0;
  int escape_ = 0;    // 1: after ESC; 2: the command's argument is next
  char command_ = 0;  // the printer command being read
  double charsPerInch_ = 10, linesPerInch_ = 6;
  double sheetHeightMm_ = 0;  // a stream without form feeds flows on over sheets this high
  std::vector<Page> pages_;
  std::vector<std::string> chunks_;
  bool complete_ = false;
};
/// @endcond
