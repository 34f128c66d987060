/*
 * Keeps a previewed document's pages in files under a private temporary folder. Text and file
 * modes write two files: the bytes as the device would get them, and the lines as shown, with
 * control characters removed. Each page records its offset and size in both files, so PageBytes
 * and PageLines can read a page back. Graphics pages are PDF chunk files registered through
 * AddChunk instead. Begin starts a document and drops any earlier one; Append, Line and EndPage
 * fill it; Finish closes the last page; Drop discards everything. A process-wide list removes
 * folders whose pages were never destroyed.
 */
#include "dialogs/PreviewPages.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/system/CodePage.h"
#include "platform/system/EInOutError.h"
#include "print/TextColumns.h"

namespace qor {

namespace {

// A character the sheet shows: control characters print nothing.
bool Printed(char c) {
  // The cast lets bytes from 0x80 upward pass, as code page letters and UTF-8 sequences; only
  // bytes below 0x20 and DEL are removed.
  return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
}

// Retries on EINTR and stops at end of file or on an error. The result is cut to the bytes read,
// and is empty when the file cannot be opened.
std::string ReadAt(const std::string& path, int64_t offset, int64_t size) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  bytes.resize(static_cast<std::size_t>(size));
  int64_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, bytes.data() + done, static_cast<std::size_t>(size - done),
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  ::close(fd);
  bytes.resize(static_cast<std::size_t>(done));
  return bytes;
}

// The folders of the previews that are open. A program that ends from under its windows (Qt ends
// the process with exit() when the display goes away) never comes back to a preview's own end:
// what is still listed goes as the process exits.
// Removed with the standard library alone: Qt's own objects may be gone by then.
class TOpenFolders {
 public:
  // This runs during static destruction. The error_code overload of remove_all reports failures
  // without throwing.
  ~TOpenFolders() {
    std::error_code ignored;
    for (const std::string& folder : folders_) std::filesystem::remove_all(folder, ignored);
  }
  // encodeName gives the same local 8-bit path that Remove compares against.
  void Add(const QString& folder) { folders_.push_back(QFile::encodeName(folder).toStdString()); }
  void Remove(const QString& folder) {
    folders_.erase(
        std::remove(folders_.begin(), folders_.end(), QFile::encodeName(folder).toStdString()),
        folders_.end());
  }

 private:
  std::vector<std::string> folders_;
};

TOpenFolders& OpenFolders() {
  static TOpenFolders folders;
  return folders;
}

}  // namespace

// A folder that cannot be made throws EInOutError. A folder that is made is listed, so it is
// removed at exit even if this object's destructor never runs.
TPreviewPages::TPreviewPages() : folder_(QDir::tempPath() + "/qorpreview-XXXXXX") {
  if (!folder_.isValid())
    throw EInOutError("Cannot make a folder for the preview: " +
                      folder_.errorString().toStdString());
  OpenFolders().Add(folder_.path());
}

TPreviewPages::~TPreviewPages() {
  if (stream_) std::fclose(stream_);
  if (lines_) std::fclose(lines_);
  OpenFolders().Remove(folder_.path());
}

void TPreviewPages::Begin(TKind kind, double sheetHeightMm) {
  Drop();
  kind_ = kind;
  complete_ = false;
  charsPerInch_ = 10;
  // File mode defaults to 3.6 lines per inch; the other kinds default to 6 until SetPitch.
  linesPerInch_ = kind == TKind::File ? 3.6 : 6;
  sheetHeightMm_ = sheetHeightMm;
  if (kind == TKind::Graphics || kind == TKind::None) return;
  streamPath_ = QDir(folder_.path()).filePath("document.txt").toStdString();
  linesPath_ = QDir(folder_.path()).filePath("lines.txt").toStdString();
  // The lines file is opened only after the stream file. Either failure throws with errno's
  // message. Graphics and None need neither file.
  stream_ = std::fopen(streamPath_.c_str(), "wbe");
  lines_ = stream_ ? std::fopen(linesPath_.c_str(), "wbe") : nullptr;
  if (!lines_) throw EInOutError("Cannot keep the preview's pages: " + SysErrorMessage(errno));
}

void TPreviewPages::SetPitch(double charsPerInch, double linesPerInch) {
  charsPerInch_ = charsPerInch;
  linesPerInch_ = linesPerInch;
}

// Files and chunks are closed and deleted and all counters are reset. The paths are kept, so the
// next Begin writes to the same names.
void TPreviewPages::Drop() {
  if (stream_) std::fclose(stream_);
  if (lines_) std::fclose(lines_);
  stream_ = lines_ = nullptr;
  if (!streamPath_.empty()) ::unlink(streamPath_.c_str());
  if (!linesPath_.empty()) ::unlink(linesPath_.c_str());
  for (const std::string& chunk : chunks_) ::unlink(chunk.c_str());
  chunks_.clear();
  pages_.clear();
  written_ = pageStart_ = linesWritten_ = linesStart_ = 0;
  linesOnPage_ = 0;
  widestLine_ = 0;
  utf8Lines_ = false;
  pageShows_ = failed_ = false;
  kind_ = TKind::None;
  complete_ = false;
}

// failed_ is sticky: after one failed write, every later call returns false.
bool TPreviewPages::Write(std::FILE* file, const char* data, std::size_t size) {
  if (!file || std::fwrite(data, 1, size, file) != size) failed_ = true;
  return !failed_;
}

bool TPreviewPages::Append(const char* data, std::size_t size) {
  if (!Write(stream_, data, size)) return false;
  // Bytes are counted only after a successful write, which keeps page offsets matched to the file.
  written_ += static_cast<int64_t>(size);
  // A page's end flushes the files: bytes taken earlier may have been lost there.
  return !std::ferror(stream_) && !std::ferror(lines_);
}

// Each line feed in a line starts a line of its own on paper.
void TPreviewPages::Line(std::string_view shown) {
  // Before each part is written, a page that already holds a sheet's worth of lines is ended. For
  // example, 297 mm at 6 lines per inch gives 297 / 25.4 * 6 = 70.15, truncated to 70 lines, so
  // the 71st line opens a new page.
  for (;;) {
    const std::size_t feed = shown.find('\n');
    const std::string_view part = shown.substr(0, feed);
    if (linesOnPage_ > 0) {
      const int sheetLines = static_cast<int>(sheetHeightMm_ / 25.4 * linesPerInch_);
      if (sheetLines > 0 && linesOnPage_ >= sheetLines) EndPageAt(written_);
    }
    std::string line;
    line.reserve(part.size() + 1);
    for (char c : part)
      if (Printed(c)) line += c;
    // For UTF-8 lines the width is counted in display columns; otherwise it is counted in bytes.
    widestLine_ = std::max(widestLine_,
                           utf8Lines_ ? qor::DisplayColumns(line) : static_cast<int>(line.size()));
    // pageShows_ records whether the page has any non-blank line; Finish uses it.
    if (line.find_first_not_of(' ') != std::string::npos) pageShows_ = true;
    line += '\n';
    Write(lines_, line.data(), line.size());
    linesWritten_ += static_cast<int64_t>(line.size());
    ++linesOnPage_;
    if (feed == std::string_view::npos) return;
    shown.remove_prefix(feed + 1);
  }
}

void TPreviewPages::EndPage() {
  EndPageAt(written_);
}

// Returns false when the files are not open, as in graphics mode, or when any earlier write
// failed.
bool TPreviewPages::Flush() {
  if (!stream_ || !lines_) return false;
  return std::fflush(stream_) == 0 && std::fflush(lines_) == 0 && !std::ferror(stream_) &&
         !std::ferror(lines_) && !failed_;
}

void TPreviewPages::EndPageAt(int64_t end) {
  // The flushes let ReadAt, reading through its own descriptor, see every byte up to this page's
  // end.
  if (stream_) std::fflush(stream_);
  if (lines_) std::fflush(lines_);
  Page page;
  page.offset = pageStart_;
  page.size = end - pageStart_;
  page.linesOffset = linesStart_;
  page.linesSize = linesWritten_ - linesStart_;
  page.charsPerInch = charsPerInch_;
  page.linesPerInch = linesPerInch_;
  pages_.push_back(page);
  pageStart_ = end;
  linesStart_ = linesWritten_;
  linesOnPage_ = 0;
  pageShows_ = false;
}

std::string TPreviewPages::NextChunkPath() {
  return QDir(folder_.path())
      .filePath(QStringLiteral("pages-%1.pdf").arg(chunks_.size() + 1))
      .toStdString();
}

// Each page of the chunk records the chunk's index and, as its offset, its page number within that
// chunk.
void TPreviewPages::AddChunk(const std::string& path, int pages) {
  chunks_.push_back(path);
  for (int i = 0; i < pages; ++i) {
    Page page;
    page.offset = i;
    page.chunk = static_cast<int>(chunks_.size()) - 1;
    pages_.push_back(page);
  }
}

void TPreviewPages::Finish() {
  if (stream_) std::fflush(stream_);
  if (lines_) std::fflush(lines_);
  // A trailing page is added only if lines were written since the last page end and at least one
  // was not blank. A last page of blank lines alone is left out.
  if ((kind_ == TKind::Text || kind_ == TKind::File) && linesWritten_ > linesStart_ && pageShows_)
    EndPageAt(written_);
  complete_ = true;
}

std::string TPreviewPages::PageBytes(int page) const {
  const Page& p = pages_.at(static_cast<std::size_t>(page));
  return ReadAt(streamPath_, p.offset, p.size);
}

QStringList TPreviewPages::PageLines(int page) const {
  const Page& p = pages_.at(static_cast<std::size_t>(page));
  std::string text = ReadAt(linesPath_, p.linesOffset, p.linesSize);
  if (kind_ == TKind::Text && !utf8Lines_) {
    // As the printer gets them: in its code page.
    std::string oem(text.size(), '\0');
    // The buffer has the same length as the text, since the conversion is done byte for byte.
    CharToOemBuffA(text.data(), oem.data(), static_cast<uint32_t>(text.size()));
    text.swap(oem);
  }
  QStringList lines;
  std::size_t start = 0;
  // Every line that Line writes ends in "\n", so each line is split off at its feed.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    lines << (utf8Lines_             ? QString::fromStdString(line)
              : kind_ == TKind::Text ? UnicodeFromOem(line)
                                     : UnicodeFromAnsi(line));
  }
  return lines;
}

QString TPreviewPages::PdfFile(int page) const {
  return QString::fromStdString(chunks_.at(static_cast<std::size_t>(pages_.at(page).chunk)));
}

}  // namespace qor
