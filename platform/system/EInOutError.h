#pragma once

#include <stdexcept>
#include <string>

namespace qor {

/// @file
/// The input/output error of the platform layer, the base of EPrinterError.

/// The platform's input/output error. The message (what()) is a byte string in the ANSI code
/// page; ErrorCode holds the operating system's error number, or 0 when the error carries only a
/// text.
class EInOutError : public std::runtime_error {
 public:
  /// An error with its message and, when the operating system gave one, its error number.
  explicit EInOutError(const std::string& message, int errorCode = 0);

  /// The operating system's error number (errno), or 0.
  int ErrorCode;
};

/// The platform's text for an I/O error number, as shown to users: in the ANSI code page.
std::string SysErrorMessage(int errorCode);

}  // namespace qor
