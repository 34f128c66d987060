#pragma once

#include <QString>
#include <string>

namespace qor {

// Names and files of "Print to PDF": a job becomes "<title>.pdf" beside the files already in its
// folder, never in their place.

// A job title (ANSI bytes, possibly several lines) as one line of Unicode: line breaks and other
// control characters become single spaces, and the ends are trimmed.
QString JobTitle(const std::string& ansiTitle);
// JobTitle for a title in Unicode.
QString JobTitle(QString title);

// The name, in the file system's encoding and without ".pdf", of a job's file: its title with
// "/" as "_" and without leading dots (which would hide the file), cut so that the name with a
// number suffix and ".pdf" fits in nameMax bytes; "QorPrint" when nothing is left.
std::string PdfBaseName(const QString& jobTitle, long nameMax);

// The longest file name the folder's file system takes (255 when it does not say).
long FileNameMax(const std::string& folder);

// The new empty file in a folder that a job is drawn into, with the permissions the user's umask
// gives new files. It has no name until it is published (O_TMPFILE), so a job cut off, even by
// a killed program, leaves nothing in the folder; where the file system cannot make such a file
// it is a hidden ".QorPrint-XXXXXXXX.part" that the object removes. Raises EInOutError when it
// cannot be made.
class TPdfWorkFile {
 public:
  explicit TPdfWorkFile(const std::string& folder);
  ~TPdfWorkFile();
  TPdfWorkFile(const TPdfWorkFile&) = delete;
  TPdfWorkFile& operator=(const TPdfWorkFile&) = delete;

  // The name to open the file by while it is drawn into.
  const std::string& Path() const { return path_; }
  // True when the file has no name in the folder until it is published.
  bool Nameless() const { return fd_ >= 0; }

  // Gives the finished file its name: "<base>.pdf", else "<base> (2).pdf", "<base> (3).pdf",
  // ..., the first that no file holds; an existing file is never replaced. Answers the path.
  // Raises EInOutError when no name can be taken.
  std::string Publish(const std::string& baseName);
  // Gives the finished file exactly that path in its folder, replacing a file of that name at
  // once (a reader sees the old file or the new one, never half of one). Raises EInOutError when
  // it cannot.
  void PublishAs(const std::string& path);

 private:
  std::string folder_;
  std::string path_;
  int fd_ = -1;  // the nameless file
  bool published_ = false;
};

}  // namespace qor
