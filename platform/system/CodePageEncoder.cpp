#include "platform/system/CodePageEncoder.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qor {

namespace {

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The length of the well-formed UTF-8 sequence at i; 0 when it is malformed, with *bad the bytes
// of its malformed start (the lead and the continuation bytes that could still have been right),
// which one U+FFFD stands for.
std::size_t SequenceLength(std::string_view text, std::size_t i, std::size_t* bad = nullptr) {
  if (bad) *bad = 1;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= text.size()) return 0;
    const unsigned char b = byte(i + k);
    if (k == 1 ? b < low || b > high : (b & 0xC0) != 0x80) return 0;
    if (bad) *bad = k + 1;
  }
  return length;
}

// The character of one well-formed UTF-8 sequence.
char32_t CodePoint(std::string_view one) {
  char32_t ch = static_cast<unsigned char>(one[0]);
  if (one.size() > 1) {
    ch &= 0x7Fu >> one.size();
    for (std::size_t k = 1; k < one.size(); ++k)
      ch = ch << 6 | (static_cast<unsigned char>(one[k]) & 0x3F);
  }
  return ch;
}

// Letters that composing leaves decomposed (the composition exclusions of Indic and Hebrew
// scripts, and of musical symbols).
constexpr std::pair<char32_t, char32_t> kExcluded[] = {
    {0x0958, 0x095F}, {0x09DC, 0x09DF}, {0x0A33, 0x0A5E},   {0x0B5C, 0x0B5D},
    {0x0F43, 0x0FB9}, {0xFB1D, 0xFB4E}, {0x1D15E, 0x1D1C0},
};

// True when composing (NFC) cannot change the text: no mark or jamo to join with the character
// before it, no character that composing replaces by another (Ohm sign, Angstrom sign, CJK
// compatibility ideographs) or leaves decomposed. Most text, accented letters included, is so.
bool Composed(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = std::max<std::size_t>(SequenceLength(utf8, i), 1);
    const char32_t ch = CodePoint(utf8.substr(i, length));
    i += length;
    if (ch < 0x300) continue;
    if ((ch >= 0x1100 && ch <= 0x11FF) || QChar::combiningClass(ch) != 0) return false;
    const QChar::Category category = QChar::category(ch);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
        category == QChar::Mark_Enclosing)
      return false;
    if (QChar::decompositionTag(ch) != QChar::Canonical) continue;
    for (const auto& [first, last] : kExcluded)
      if (ch >= first && ch <= last) return false;
    if (QChar::decomposition(ch).size() == 1) return false;  // a singleton: composing replaces it
  }
  return true;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) break;
    i += length;
  }
  if (i == text.size()) return std::string(text);
  // One U+FFFD for each malformed start, as the Unicode standard recommends.
  std::string valid(text.substr(0, i));
  while (i < text.size()) {
    std::size_t bad = 0;
    const std::size_t length = SequenceLength(text, i, &bad);
    if (length > 0) {
      valid.append(text.substr(i, length));
      i += length;
    } else {
      valid.append("\xEF\xBF\xBD");
      i += bad;
    }
  }
  return valid;
}

std::string ComposedUtf8(std::string_view utf8) {
  if (IsAscii(utf8) || Composed(utf8)) return std::string(utf8);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
      .normalized(QString::NormalizationForm_C)
      .toStdString();
}

CodePageEncoder::CodePageEncoder(std::string codePage) : name_(std::move(codePage)) {
  iconv_t cd = ::iconv_open(name_.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  cd_ = cd;
  valid_ = true;
  std::string probe;
  asciiKept_ = Convert("Az09 ?\r\n\f\x1b@", probe) && probe == "Az09 ?\r\n\f\x1b@";
}

CodePageEncoder::~CodePageEncoder() {
  if (valid_) ::iconv_close(static_cast<iconv_t>(cd_));
}

// The whole text or nothing: false when the page lacks one of its characters.
bool CodePageEncoder::Convert(std::string_view utf8, std::string& out) {
  iconv_t cd = static_cast<iconv_t>(cd_);
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  const std::size_t start = out.size();
  std::size_t used = start;
  out.resize(start + utf8.size() * 2 + 16);
  for (;;) {
    char* to = out.data() + used;
    std::size_t outLeft = out.size() - used;
    const std::size_t result = inLeft > 0 ? ::iconv(cd, &in, &inLeft, &to, &outLeft)
                                          : ::iconv(cd, nullptr, nullptr, &to, &outLeft);
    used = out.size() - outLeft;
    if (result != static_cast<std::size_t>(-1) && inLeft == 0) {
      // The shift back to the initial state of a stateful page (done above when input is empty).
      if (!utf8.empty()) {
        to = out.data() + used;
        outLeft = out.size() - used;
        if (::iconv(cd, nullptr, nullptr, &to, &outLeft) == static_cast<std::size_t>(-1) &&
            errno == E2BIG) {
          out.resize(out.size() + 16);
          continue;
        }
        used = out.size() - outLeft;
      }
      out.resize(used);
      return true;
    }
    if (result == static_cast<std::size_t>(-1) && errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    out.resize(start);
    return false;
  }
}

void CodePageEncoder::Encode(std::string_view utf8, std::string& out, QString& lost) {
  if (!valid_) return;
  if (asciiKept_ && IsAscii(utf8)) {
    out.append(utf8);
    return;
  }
  const std::string composed = ComposedUtf8(utf8);
  if (Convert(composed, out)) return;
  // Character by character, each looked up once per document: a report whose every line holds
  // a character the page lacks costs a table look-up a character, not a conversion.
  for (std::size_t i = 0; i < composed.size();) {
    const std::size_t length = std::max<std::size_t>(SequenceLength(composed, i), 1);
    const std::string_view one = std::string_view(composed).substr(i, length);
    const char32_t ch = CodePoint(one);
    i += length;
    Piece& piece = PieceOf(ch, one);
    out += piece.bytes;
    if (piece.lost && &lost != piece.toldTo) {
      const QString character = QString::fromUcs4(&ch, 1);
      if (!lost.contains(character)) lost += character;
      piece.toldTo = &lost;
    }
  }
}

CodePageEncoder::Piece& CodePageEncoder::PieceOf(char32_t ch, std::string_view utf8) {
  const auto found = pieces_.find(ch);
  if (found != pieces_.end()) return found->second;
  Piece piece;
  if (!Convert(utf8, piece.bytes)) {
    piece.lost = true;
    bool plain = false;
    if (ch <= 0xFFFF) {
      const QString decomposition = QChar(static_cast<char16_t>(ch)).decomposition();
      plain = !decomposition.isEmpty() &&
              Convert(QString(decomposition.at(0)).toStdString(), piece.bytes);
    }
    if (!plain) Convert("?", piece.bytes);
  }
  return pieces_.emplace(ch, std::move(piece)).first->second;
}

std::string CodePageEncoder::Decode(std::string_view bytes) const {
  std::string utf8;
  if (!valid_) return utf8;
  iconv_t cd = ::iconv_open("UTF-8", name_.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::string buffer(bytes.size() * 4 + 16, '\0');
  char* out = buffer.data();
  std::size_t outLeft = buffer.size();
  while (inLeft > 0) {
    if (::iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    ++in;  // a byte the page does not define
    --inLeft;
    if (outLeft < 3) break;
    std::memcpy(out, "\xEF\xBF\xBD", 3);
    out += 3;
    outLeft -= 3;
  }
  buffer.resize(buffer.size() - outLeft);
  ::iconv_close(cd);
  return buffer;
}

}  // namespace qor
