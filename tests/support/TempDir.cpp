/*
 * Creates and removes a test's scratch folder under the system temporary directory, and reads
 * files.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qor {

TempDir::TempDir() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/qortest.XXXXXX";
  // mkdtemp fills in the trailing XXXXXX in place, so the buffer it gets must be writable.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool FileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

}  // namespace qor
