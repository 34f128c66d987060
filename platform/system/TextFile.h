#pragma once

#include <string>

namespace qor {

// The platform's buffered text file. Operations do not throw: each answers the I/O result of the
// call, 0 for success or the operating system's error number, like the platform's {$I-} files.
// A trailing "." in a file name means "no extension": "Printer." names the file "Printer".
// File names are ANSI byte strings, like all text of the engine; on disk they are UTF-8.
class TTextFile {
 public:
  TTextFile() = default;
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;
  ~TTextFile();  // closes an open file, dropping any error

  void Assign(const std::string& fileName);
  // Assign for a name in UTF-8, the file system's own encoding (the trailing "." as in Assign).
  void AssignUtf8(const std::string& fileName);
  int Rewrite();  // creates the file for writing, replacing an existing one
  int Write(const std::string& text);
  int Flush();
  // Writes what is buffered and closes the file; ENOENT when a file written is no longer found
  // under its name.
  int Close();
  // Closes the file without writing what is buffered and removes it: the file this object
  // created or replaced, not whatever its name may point at by now. A file that other names
  // (links) also reach is emptied instead; a FIFO or device is only closed.
  int Discard();

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& FileName() const { return fileName_; }

  // The path actually opened for a platform file name, in the file system's encoding.
  static std::string PathFor(const std::string& fileName, bool utf8 = false);

 private:
  static constexpr std::size_t kBufferSize = 4096;

  std::string fileName_;
  std::string openedPath_;  // the path opened, made absolute
  bool utf8Name_ = false;   // fileName_ is UTF-8, not ANSI
  std::string buffer_;
  int fd_ = -1;
};

}  // namespace qor
