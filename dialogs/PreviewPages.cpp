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

namespace {

constexpr char kEscape = '\x1b';
constexpr char kFormFeed = '\f';

// The printed lines of a piece of the stream: printer commands and form feeds left out, the
// other control characters too (a printer prints nothing for them).
QStringList PrintedLines(const std::string& bytes, bool oem) {
  QStringList lines;
  std::string line;
  auto finish = [&] {
    lines << (oem ? UnicodeFromOem(line) : UnicodeFromAnsi(line));
    line.clear();
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == kEscape && oem) {
      const char command = i + 1 < bytes.size() ? bytes[i + 1] : 0;
      i += command == 'P' || command == 'M' || command == '3' ? 2 : 1;
    } else if (c == '\n') {
      finish();
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
      line += c;
    }
  }
  if (!line.empty()) finish();
  return lines;
}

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
  ~TOpenFolders() {
    std::error_code ignored;
    for (const std::string& folder : folders_) std::filesystem::remove_all(folder, ignored);
  }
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

TPreviewPages::TPreviewPages() : folder_(QDir::tempPath() + "/qorpreview-XXXXXX") {
  if (!folder_.isValid())
    throw EInOutError("Cannot make a folder for the preview: " +
                      folder_.errorString().toStdString());
  OpenFolders().Add(folder_.path());
}

TPreviewPages::~TPreviewPages() {
  if (stream_) std::fclose(stream_);
  OpenFolders().Remove(folder_.path());
}

void TPreviewPages::Begin(TKind kind, double sheetHeightMm) {
  Drop();
  kind_ = kind;
  complete_ = false;
  charsPerInch_ = 10;
  linesPerInch_ = kind == TKind::File ? 3.6 : 6;
  sheetHeightMm_ = sheetHeightMm;
  if (kind == TKind::Graphics) return;
  streamPath_ = QDir(folder_.path()).filePath("document.txt").toStdString();
  if (kind == TKind::Text) {
    stream_ = std::fopen(streamPath_.c_str(), "wbe");
    if (!stream_) throw EInOutError("Cannot keep the preview's pages: " + SysErrorMessage(errno));
  }
}

void TPreviewPages::Drop() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!streamPath_.empty()) ::unlink(streamPath_.c_str());
  for (const std::string& chunk : chunks_) ::unlink(chunk.c_str());
  chunks_.clear();
  pages_.clear();
  written_ = pageStart_ = 0;
  linesOnPage_ = 0;
  lineChars_ = widestLine_ = 0;
  lineStart_ = true;
  escape_ = 0;
  kind_ = TKind::None;
  complete_ = false;
}

bool TPreviewPages::Append(const char* data, std::size_t size) {
  if (!stream_ || std::fwrite(data, 1, size, stream_) != size) return false;
  Take(data, size);
  written_ += static_cast<int64_t>(size);
  // A page's end flushes the stream: bytes taken earlier may have been lost there.
  return !std::ferror(stream_);
}

bool TPreviewPages::Flush() {
  return stream_ && std::fflush(stream_) == 0 && !std::ferror(stream_);
}

void TPreviewPages::Scan() {
  if (kind_ != TKind::File) return;
  const int fd = ::open(streamPath_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char block[65536];
  for (;;) {
    const ssize_t n = ::pread(fd, block, sizeof block, static_cast<off_t>(written_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    Take(block, static_cast<std::size_t>(n));
    written_ += n;
  }
  ::close(fd);
}

// Indexes the next bytes of the stream: a form feed ends a page; so does a full sheet, when the
// stream has no form feeds (a document without pages flows on over the sheets).
void TPreviewPages::Take(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    const int64_t at = written_ + static_cast<int64_t>(i);
    if (escape_ == 1) {
      command_ = c;
      escape_ = c == 'P' || c == 'M' || c == '3' ? 2 : 0;
      continue;
    }
    if (escape_ == 2) {
      escape_ = 0;
      if (command_ == '3' && c != 0) linesPerInch_ = 216.0 / static_cast<unsigned char>(c);
      if (command_ == 'P') charsPerInch_ = c == '\x0f' ? 17 : 10;
      if (command_ == 'M') charsPerInch_ = c == '\x0f' ? 20 : 12;
      continue;
    }
    if (c == kEscape && kind_ == TKind::Text) {
      escape_ = 1;
      continue;
    }
    if (c == kFormFeed) {
      EndPage(at + 1);
      continue;
    }
    if (lineStart_ && linesOnPage_ > 0) {
      const int sheetLines = static_cast<int>(sheetHeightMm_ / 25.4 * linesPerInch_);
      if (sheetLines > 0 && linesOnPage_ >= sheetLines) EndPage(at);
    }
    if (c == '\n') {
      ++linesOnPage_;
      lineStart_ = true;
      lineChars_ = 0;
    } else if (c != '\r') {
      lineStart_ = false;
      // Counted as PrintedLines keeps them: one character a byte, control characters left out.
      if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
        widestLine_ = std::max(widestLine_, ++lineChars_);
    }
  }
}

void TPreviewPages::EndPage(int64_t end) {
  if (stream_) std::fflush(stream_);
  Page page;
  page.offset = pageStart_;
  page.size = end - pageStart_;
  page.charsPerInch = charsPerInch_;
  page.linesPerInch = linesPerInch_;
  pages_.push_back(page);
  pageStart_ = end;
  linesOnPage_ = 0;
  lineStart_ = true;
}

bool TPreviewPages::Shows(int64_t from, int64_t to) const {
  for (const QString& line :
       PrintedLines(ReadAt(streamPath_, from, to - from), kind_ == TKind::Text))
    if (!line.trimmed().isEmpty()) return true;
  return false;
}

std::string TPreviewPages::NextChunkPath() {
  return QDir(folder_.path())
      .filePath(QStringLiteral("pages-%1.pdf").arg(chunks_.size() + 1))
      .toStdString();
}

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
  if (kind_ == TKind::File) Scan();
  if (stream_) std::fflush(stream_);
  if ((kind_ == TKind::Text || kind_ == TKind::File) && written_ > pageStart_ &&
      Shows(pageStart_, written_))
    EndPage(written_);
  complete_ = true;
}

std::string TPreviewPages::PageBytes(int page) const {
  const Page& p = pages_.at(static_cast<std::size_t>(page));
  return ReadAt(streamPath_, p.offset, p.size);
}

QStringList TPreviewPages::PageLines(int page) const {
  return PrintedLines(PageBytes(page), kind_ == TKind::Text);
}

QString TPreviewPages::PdfFile(int page) const {
  return QString::fromStdString(chunks_.at(static_cast<std::size_t>(pages_.at(page).chunk)));
}
