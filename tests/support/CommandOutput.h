#pragma once

#include <cstdio>
#include <string>

namespace qor {

// What a shell command writes to its standard output (pdftotext, pdfinfo, lpstat ...); its exit
// status as pclose gives it in *status when asked.
inline std::string CommandOutput(const std::string& command, int* status = nullptr) {
  std::string text;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    const int result = ::pclose(pipe);
    if (status) *status = result;
  }
  return text;
}

}  // namespace qor
