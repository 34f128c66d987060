#pragma once

#include <QList>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

/// @file
/// Unicode text into a code page named as iconv names it, telling what the page lacks.

namespace qor {

/// Whole UTF-8: each malformed sequence (a stray byte, a cut or overlong sequence, a surrogate)
/// replaced by U+FFFD; valid text comes back as it is.
std::string ValidUtf8(std::string_view text);

/// Valid UTF-8 in its composed form (NFC): a letter with a combining accent becomes the accented
/// letter that code pages hold.
std::string ComposedUtf8(std::string_view utf8);

/// Converts valid UTF-8 into one code page. A character the page lacks becomes its plain form
/// (the letter without its accent) when the page has that, else "?", as the conversion to the
/// ANSI page does; each such character is told once, in the order it first came.
class CodePageEncoder {
 public:
  /// An encoder into the page of that iconv name ("CP866", "CP1252", "ISO-8859-2").
  explicit CodePageEncoder(std::string codePage);
  ~CodePageEncoder();
  CodePageEncoder(const CodePageEncoder&) = delete;
  CodePageEncoder& operator=(const CodePageEncoder&) = delete;

  /// False when iconv knows no page of that name.
  bool Valid() const { return valid_; }
  const std::string& Name() const { return name_; }

  /// Appends the text in the page to out (composed first); characters the page lacks are added
  /// to lost unless it holds them already.
  void Encode(std::string_view utf8, std::string& out, QString& lost);
  /// Bytes of the page back in UTF-8, a byte it does not define as U+FFFD.
  std::string Decode(std::string_view bytes) const;

 private:
  bool Convert(std::string_view utf8, std::string& out);
  // What a character becomes, found once: its bytes, and whether the page lacks it.
  struct Piece {
    std::string bytes;
    bool lost = false;
    const QString* toldTo = nullptr;  // the list of lost characters that holds it
  };
  Piece& PieceOf(char32_t ch, std::string_view utf8);

  std::string name_;
  void* cd_ = nullptr;  // iconv_t
  bool valid_ = false;
  bool asciiKept_ = false;  // the page writes ASCII as it is: plain ASCII needs no iconv
  std::unordered_map<char32_t, Piece> pieces_;
};

}  // namespace qor
