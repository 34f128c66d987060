// The printer's canvas on a QPainter draws text in the colour of its font.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/printer/QtCanvas.h"

using namespace qor;

namespace {

TEST(Canvas, DrawsTextInTheFontsColour) {
  for (const uint32_t colour : {0x0000FFu, 0x800000u, 0x000000u}) {  // 0x00BBGGRR
    QImage image(240, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TQtCanvas canvas;
    canvas.Begin(&painter, &image, 96);
    canvas.Font().Name = "Arial";
    canvas.Font().SetSize(28);
    canvas.Font().Color = colour;
    canvas.TextRect({0, 0, 240, 60}, 2, 2, "MMMM");
    canvas.End();
    painter.end();
    const QColor expected(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    int inked = 0, exact = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel == Qt::white) continue;
        ++inked;
        exact += pixel == expected;
      }
    EXPECT_GT(inked, 100) << std::hex << colour;
    EXPECT_GT(exact, inked / 3) << std::hex << colour;  // the strokes' cores, not their edges
  }
}

}  // namespace
