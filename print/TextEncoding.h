#pragma once

/// @file
/// How an engine reads the bytes of the text it is given.

namespace qor {

/// The encoding of a document's text.
enum class TextEncoding {
  Ansi,  ///< the ANSI code page of the user's locale (the engine's original interface)
  Utf8,  ///< UTF-8: converted only where an output needs a code page, and what it lacks told
};

}  // namespace qor
