// The comparison job (PdfJob.h) through cairo's PDF surface, text given as UTF-8.
#include <cairo-pdf.h>
#include <cairo.h>

#include <chrono>
#include <cstdio>

#include "bench/BenchSupport.h"
#include "bench/PdfJob.h"

using namespace qor;

using namespace pdfjob;

// Returns 2 for a bad command line and 1 when cairo fails to write the PDF; the output path is
// always the last argument.
int main(int argc, char** argv) {
  const long count = ParseArguments(argc, argv);
  if (count < 0) return 2;
  const auto start = std::chrono::steady_clock::now();
  cairo_surface_t* surface = cairo_pdf_surface_create(argv[argc - 1], kPageWidth, kPageHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontSize);
  std::string line = BenchLine(0);
  const long total = count ? count : static_cast<long>(std::size(kSamples));
  for (long i = 0; i < total; ++i) {
    const int onPage = static_cast<int>(i % kLinesPerPage);
    if (onPage == 0) {
      if (i) {
        // The restore pops the previous page's clip before the page is emitted, so each page's
        // save and restore stay paired.
        cairo_restore(cr);
        cairo_show_page(cr);
      }
      cairo_save(cr);
      // Cairo's y runs downwards like the job's, so the clip takes kTop and kBottom as they are;
      // the 523 pt wide clip cuts each 553 pt line.
      cairo_rectangle(cr, kLeft, kTop, kRight - kLeft, kBottom - kTop);
      cairo_clip(cr);
    }
    cairo_move_to(cr, kLeft, Baseline(onPage));
    if (count) {
      NumberBenchLine(line, i);
      cairo_show_text(cr, line.c_str());
    } else {
      cairo_show_text(cr, kSamples[i].utf8);
    }
  }
  cairo_restore(cr);
  cairo_destroy(cr);
  // Finishing writes the file, so the status is read only after it and before the surface is
  // destroyed.
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) {
    std::fprintf(stderr, "cairo could not write %s\n", argv[argc - 1]);
    return 1;
  }
  Report("cairo PDF surface", total, Seconds(start));
  return 0;
}
