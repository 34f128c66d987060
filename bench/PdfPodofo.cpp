// The comparison job (PdfJob.h) through PoDoFo, streamed to the file page by page. Its
// single-byte encodings stop at WinAnsi and Windows-1250; Cyrillic takes its Identity encoding
// (a two-byte font), given the text as UTF-8. Fonts are subset when the document closes.
#include <podofo/podofo.h>

#include <chrono>
#include <cstdio>

#include "bench/BenchSupport.h"
#include "bench/PdfJob.h"

using namespace qor;

using namespace pdfjob;
using namespace PoDoFo;

int main(int argc, char** argv) {
  const long count = ParseArguments(argc, argv);
  if (count < 0) return 2;
  try {
    const auto start = std::chrono::steady_clock::now();
    PdfStreamedDocument document(argv[argc - 1]);
    // Subsets, as the job asks (the whole font is 300 KB in each encoding).
    auto font = [&](const PdfEncoding* encoding) {
      return document.CreateFontSubset("Liberation Mono", false, false, false, encoding, kFontFile);
    };
    PdfFont* latin = font(PdfEncodingFactory::GlobalWinAnsiEncodingInstance());
    latin->SetFontSize(kFontSize);
    PdfPainter painter;
    std::string line = BenchLine(0);
    const long total = count ? count : static_cast<long>(std::size(kSamples));
    for (long i = 0; i < total; ++i) {
      const int onPage = static_cast<int>(i % kLinesPerPage);
      if (onPage == 0) {
        if (i) {
          painter.Restore();
          painter.FinishPage();
        }
        painter.SetPage(document.CreatePage(PdfRect(0, 0, kPageWidth, kPageHeight)));
        painter.Save();
        painter.SetClipRect(kLeft, kPageHeight - kBottom, kRight - kLeft, kBottom - kTop);
        painter.SetFont(latin);
      }
      const double y = kPageHeight - Baseline(onPage);
      if (count) {
        NumberBenchLine(line, i);
        painter.DrawText(kLeft, y, PdfString(line.c_str()));
      } else {
        const std::string cp = kSamples[i].codePage;
        PdfFont* f = cp == "CP1252"   ? latin
                     : cp == "CP1250" ? font(PdfEncodingFactory::GlobalWin1250EncodingInstance())
                                      : font(PdfEncodingFactory::GlobalIdentityEncodingInstance());
        f->SetFontSize(kFontSize);
        painter.SetFont(f);
        painter.DrawText(kLeft, y, PdfString(reinterpret_cast<const pdf_utf8*>(kSamples[i].utf8)));
      }
    }
    painter.Restore();
    painter.FinishPage();
    document.Close();
    Report("PoDoFo", total, Seconds(start));
  } catch (const PdfError& error) {
    error.PrintErrorMsg();
    return 1;
  }
  return 0;
}
