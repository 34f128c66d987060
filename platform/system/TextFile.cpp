#include "platform/system/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/system/BrokenPipe.h"
#include "platform/system/CodePage.h"

namespace qor {

TTextFile::~TTextFile() {
  if (IsOpen()) Close();
}

void TTextFile::Assign(const std::string& fileName) {
  fileName_ = fileName;
  utf8Name_ = false;
}

void TTextFile::AssignUtf8(const std::string& fileName) {
  fileName_ = fileName;
  utf8Name_ = true;
}

std::string TTextFile::PathFor(const std::string& fileName, bool utf8) {
  const auto onDisk = [utf8](std::string_view name) {
    return utf8 ? std::string(name) : Utf8FromAnsi(name);
  };
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string name = fileName.substr(nameStart);
  // "." and ".." are folders, not names without an extension.
  if (name.find_first_not_of('.') == std::string::npos) return onDisk(fileName);
  std::size_t end = fileName.size();
  while (end > nameStart && fileName[end - 1] == '.') --end;
  return onDisk(std::string_view(fileName).substr(0, end));
}

int TTextFile::Rewrite() {
  if (IsOpen()) Close();
  buffer_.clear();
  const std::string path = PathFor(fileName_, utf8Name_);
  if (path.empty()) return ENOENT;
  IgnoreBrokenPipeSignal();  // a FIFO whose reader leaves answers EPIPE
  // Opened without blocking, so that a FIFO nobody reads answers ENXIO instead of waiting for a
  // reader forever; the writes that follow block as usual.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd_ < 0) return errno;
  // Where the file was made, whatever the current folder becomes meanwhile.
  openedPath_ = path;
  if (path[0] != '/') {
    std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    if (folder) openedPath_ = std::string(folder.get()) + "/" + path;
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    return error;
  }
  return 0;
}

int TTextFile::Write(const std::string& text) {
  if (!IsOpen()) return EBADF;
  buffer_ += text;
  return buffer_.size() >= kBufferSize ? Flush() : 0;
}

int TTextFile::Flush() {
  if (!IsOpen()) return EBADF;
  std::size_t done = 0;
  int result = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      result = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // What failed to reach the file is dropped, as the platform's files do: the caller has been
  // told, and writing it again later would put it out of order.
  buffer_.clear();
  return result;
}

// A file that is no longer found under its name (removed, its folder removed, replaced) holds
// what was written nowhere anybody can reach: that is an error too.
int TTextFile::Close() {
  if (!IsOpen()) return EBADF;
  int result = Flush();
  struct stat opened {};
  if (result == 0 && ::fstat(fd_, &opened) == 0 && S_ISREG(opened.st_mode)) {
    struct stat named {};
    if (opened.st_nlink == 0 || ::stat(openedPath_.c_str(), &named) != 0 ||
        named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
      result = ENOENT;
  }
  if (::close(fd_) != 0 && result == 0) result = errno;
  fd_ = -1;
  return result;
}

int TTextFile::Discard() {
  if (!IsOpen()) return EBADF;
  buffer_.clear();
  int result = 0;
  struct stat opened {};
  if (::fstat(fd_, &opened) != 0) {
    result = errno;
  } else if (S_ISREG(opened.st_mode)) {
    const std::string path = PathFor(fileName_);
    struct stat named {};
    const bool onlyName = ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                          named.st_ino == opened.st_ino && opened.st_nlink == 1;
    if (onlyName ? ::unlink(path.c_str()) != 0 : ::ftruncate(fd_, 0) != 0) result = errno;
  }
  if (::close(fd_) != 0 && result == 0) result = errno;
  fd_ = -1;
  return result;
}

}  // namespace qor
