#include "platform/printer/PdfFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/printer/Reasons.h"
#include "platform/system/CodePage.h"
#include "platform/system/EInOutError.h"

namespace qor {

namespace {

constexpr int kMaxNumber = 9999;
// What a name may need beyond its base: " (9999).pdf".
constexpr long kSuffixRoom = 11;

// A failure on a file or folder (UTF-8 path), with the system's reason: "what" takes the path as
// %1 and the reason as %2.
EInOutError SystemError(const char* what, const std::string& path, int error) {
  return EInOutError(ReasonAnsi(what, Utf8Arg(path), SystemErrorArg(error)));
}

const char* const kCannotCreateIn =
    QT_TRANSLATE_NOOP("Platform", "Cannot create the print file in %1: %2");
const char* const kCannotWrite = QT_TRANSLATE_NOOP("Platform", "Cannot write %1: %2");

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Renames without ever replacing: 0, or the error number (EEXIST when the name is taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A file system without that kind of rename: a hard link fails on a taken name as well.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != ENOTSUP) return errno;
  // Nor hard links (FAT): look first, then rename.
  if (Exists(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

QString JobTitle(const std::string& ansiTitle) {
  return JobTitle(UnicodeFromAnsi(ansiTitle));
}

QString JobTitle(QString title) {
  for (QChar& c : title)
    if (c.category() == QChar::Other_Control) c = u' ';
  return title.simplified();
}

std::string PdfBaseName(const QString& jobTitle, long nameMax) {
  QString name = jobTitle;
  name.replace(u'/', u'_');
  qsizetype start = 0;
  while (start < name.size() && (name[start] == u'.' || name[start].isSpace())) ++start;
  // Whole characters while their UTF-8 bytes fit, never a byte sequence cut in the middle.
  std::u32string letters;
  long bytes = 0;
  for (char32_t c : name.mid(start).toStdU32String()) {
    bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (bytes > nameMax - kSuffixRoom) break;
    letters += c;
  }
  while (!letters.empty() && letters.back() == U' ') letters.pop_back();
  if (letters.empty()) return "QorPrint";
  return QString::fromStdU32String(letters).toUtf8().toStdString();
}

long FileNameMax(const std::string& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? max : 255;
}

namespace {

// A named work file, hidden, for file systems without nameless files.
std::string CreateNamedWorkFile(const std::string& folder) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".QorPrint-%08x.part", random());
    const std::string path = folder + "/" + name;
    // 0666 before the umask, as any program's new files.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) throw SystemError(kCannotCreateIn, folder, errno);
  }
  throw SystemError(kCannotCreateIn, folder, EEXIST);
}

}  // namespace

TPdfWorkFile::TPdfWorkFile(const std::string& folder) : folder_(folder) {
  fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd_ >= 0) {
    // Reopened by this name (the writers open files by name), linked in by it when published.
    path_ = "/proc/self/fd/" + std::to_string(fd_);
    if (::access(path_.c_str(), W_OK) == 0) return;
    ::close(fd_);
    fd_ = -1;
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
    throw SystemError(kCannotCreateIn, folder, errno);
  }
  path_ = CreateNamedWorkFile(folder);
}

TPdfWorkFile::~TPdfWorkFile() {
  if (fd_ >= 0)
    ::close(fd_);  // a nameless file that was not published goes with it
  else if (!published_)
    ::unlink(path_.c_str());
}

std::string TPdfWorkFile::Publish(const std::string& baseName) {
  for (int number = 1; number <= kMaxNumber; ++number) {
    const std::string suffix = number == 1 ? "" : " (" + std::to_string(number) + ")";
    const std::string path = folder_ + "/" + baseName + suffix + ".pdf";
    // A link, like a rename without replacing, fails on a name that is taken.
    const int error =
        fd_ >= 0
            ? (::linkat(AT_FDCWD, path_.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0
                   ? 0
                   : errno)
            : RenameNoReplace(path_, path);
    if (error == 0) {
      published_ = true;
      return path;
    }
    if (error != EEXIST) throw SystemError(kCannotWrite, path, error);
  }
  throw SystemError(kCannotWrite, folder_ + "/" + baseName + ".pdf", EEXIST);
}

void TPdfWorkFile::PublishAs(const std::string& path) {
  std::string from = path_;
  if (fd_ >= 0) {
    // A nameless file takes a hidden name first: only a named file can replace another.
    from = CreateNamedWorkFile(folder_);
    ::unlink(from.c_str());
    if (::linkat(AT_FDCWD, path_.c_str(), AT_FDCWD, from.c_str(), AT_SYMLINK_FOLLOW) != 0)
      throw SystemError(kCannotWrite, path, errno);
  }
  if (::rename(from.c_str(), path.c_str()) != 0) {
    const int error = errno;
    if (from != path_) ::unlink(from.c_str());
    throw SystemError(kCannotWrite, path, error);
  }
  published_ = true;
}

}  // namespace qor
