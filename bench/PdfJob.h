#pragma once

// The job every PDF writer in the comparison does: lines of 128 characters in Liberation Mono
// 7.2 pt (128 advances are 553 pt) on A4 portrait, clipped at a right margin 30 pt before the
// line ends, 53 lines a page. In points, y downwards from the top of the sheet.
//   <program> lines N OUT.pdf     N benchmark lines (see BenchSupport.h)
//   <program> codepages OUT.pdf   the sample lines below, each in its code page where the
//                                 library takes bytes, to see which letters it can draw
#include <iconv.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace qor {

namespace pdfjob {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";
constexpr double kPageWidth = 595.276, kPageHeight = 841.89;
constexpr double kLeft = 36, kRight = 559, kTop = 36, kBottom = 806;
constexpr double kFontSize = 7.2, kStep = 14.4;
constexpr int kLinesPerPage = 53;

inline double Baseline(int lineOnPage) {
  return kTop + kFontSize + lineOnPage * kStep;
}

struct Sample {
  const char* codePage;  // iconv name
  const char* utf8;
};
// pdftotext of the output must contain each of these lines.
constexpr Sample kSamples[] = {
    {"CP1252", "1252: Grüße aus Köln, café crème, œuvre"},
    {"CP1251", "1251: Съешь же ещё этих мягких французских булок"},
    {"CP1250", "1250: Příliš žluťoučký kůň úpěl ďábelské ódy, Łódź"},
};

// The sample line in its code page; empty when iconv cannot convert it.
inline std::string ToCodePage(const char* codePage, const char* utf8) {
  iconv_t cd = iconv_open(codePage, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(std::strlen(utf8) * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8);
  std::size_t inLeft = std::strlen(utf8), outLeft = out.size();
  char* to = out.data();
  const bool ok = iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return {};
  out.resize(out.size() - outLeft);
  return out;
}

// Returns the number of lines for "lines N", 0 for "codepages", -1 for a bad command line.
inline long ParseArguments(int argc, char** argv) {
  if (argc == 4 && !std::strcmp(argv[1], "lines")) return std::atol(argv[2]);
  if (argc == 3 && !std::strcmp(argv[1], "codepages")) return 0;
  return -1;
}

}  // namespace pdfjob

}  // namespace qor
