// The comparison job (PdfJob.h) through libharu, a TrueType font embedded in each code page's
// single-byte encoding.
#include <hpdf.h>

#include <chrono>
#include <cstdio>

#include "bench/BenchSupport.h"
#include "bench/PdfJob.h"

using namespace qor;

using namespace pdfjob;

namespace {
// Prints the error and ends the process with status 1, so no libharu call after HPDF_New has its
// result checked.
void OnError(HPDF_STATUS error, HPDF_STATUS detail, void*) {
  std::fprintf(stderr, "libharu error 0x%04X (%u)\n", static_cast<unsigned>(error),
               static_cast<unsigned>(detail));
  std::exit(1);
}
}  // namespace

int main(int argc, char** argv) {
  const long count = ParseArguments(argc, argv);
  if (count < 0) return 2;
  const auto start = std::chrono::steady_clock::now();
  HPDF_Doc pdf = HPDF_New(OnError, nullptr);
  HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
  // The TrueType font is embedded; the returned name is combined with an encoding name to get a
  // font per code page.
  const char* name = HPDF_LoadTTFontFromFile(pdf, kFontFile, HPDF_TRUE);
  HPDF_Font latin = HPDF_GetFont(pdf, name, "CP1252");
  std::string line = BenchLine(0);
  const long total = count ? count : static_cast<long>(std::size(kSamples));
  // Null until the first page is added; a non-null page means its text object and saved state are
  // still open.
  HPDF_Page page = nullptr;
  for (long i = 0; i < total; ++i) {
    const int onPage = static_cast<int>(i % kLinesPerPage);
    if (onPage == 0) {
      if (page) {
        HPDF_Page_EndText(page);
        HPDF_Page_GRestore(page);
      }
      page = HPDF_AddPage(pdf);
      HPDF_Page_SetWidth(page, kPageWidth);
      HPDF_Page_SetHeight(page, kPageHeight);
      HPDF_Page_GSave(page);
      // Libharu's y runs upwards from the bottom, so the clip starts at 841.89 - 806 = 35.89 and
      // is 770 pt high.
      HPDF_Page_Rectangle(page, kLeft, kPageHeight - kBottom, kRight - kLeft, kBottom - kTop);
      HPDF_Page_Clip(page);
      // Ending the path without painting it is what makes the clip take effect.
      HPDF_Page_EndPath(page);
      HPDF_Page_BeginText(page);
      // The font is set again on each page because each page starts a new text object.
      HPDF_Page_SetFontAndSize(page, latin, kFontSize);
    }
    if (count) {
      NumberBenchLine(line, i);
      HPDF_Page_TextOut(page, kLeft, kPageHeight - Baseline(onPage), line.c_str());
    } else {
      // The sample is converted to its code page's bytes; an empty result when iconv fails draws
      // nothing.
      const std::string text = ToCodePage(kSamples[i].codePage, kSamples[i].utf8);
      HPDF_Page_SetFontAndSize(page, HPDF_GetFont(pdf, name, kSamples[i].codePage), kFontSize);
      HPDF_Page_TextOut(page, kLeft, kPageHeight - Baseline(onPage), text.c_str());
    }
  }
  // Total is at least 1 here, so page is never null.
  HPDF_Page_EndText(page);
  HPDF_Page_GRestore(page);
  if (HPDF_SaveToFile(pdf, argv[argc - 1]) != HPDF_OK) return 1;
  HPDF_Free(pdf);
  Report("libharu", total, Seconds(start));
  return 0;
}
