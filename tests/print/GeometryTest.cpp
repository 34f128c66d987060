/*
 * Checks the page geometry the engine computes in each mode against worked values. Each test sets
 * up a printer double and a spooler double, opens a document through TEngineProbe so the protected
 * layout fields can be read, and then aborts it. The parameterized suite covers the margin fields
 * in each mode, with and without settings. The plain tests cover the text-mode setup bytes, the
 * exact margin edge of refusal, unusable line spacings, orientation and copies, and a printer
 * reporting zero resolution. A refused BeginDoc is expected to leave no spooler handle open and
 * the printer not printing.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>

#include "print/EngineProbe.h"
#include "support/PrinterDouble.h"
#include "support/SpoolerDouble.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

// Expected values of the probed fields: columns and lines in text and file mode, pixels in
// graphics mode.
struct Geometry {
  int32_t leftX, rightX, topY, bottomY, pageEndY;
};

struct GeometryCase {
  const char* what;
  uint8_t mode;
  int edgePixels;  // unprintable edge of the 600-dpi printer on both axes
  bool withSettings;
  Geometry expected;
};

// gtest calls this to print a parameter in failure output and in test listings, so only the
// description appears.
void PrintTo(const GeometryCase& c, std::ostream* os) {
  *os << c.what;
}

class GeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTest, MatchesTheWorkedValues) {
  const GeometryCase& c = GetParam();
  ScopedPrinterDouble printer;
  ScopedSpoolerDouble spooler;
  // Both offsets get the same count. Compared with the plain text-mode case, 100 pixels lower each
  // of the five expected values by one.
  printer->caps[PHYSICALOFFSETX] = printer->caps[PHYSICALOFFSETY] = c.edgePixels;
  TempDir dir;
  TQorPrintSet settings;
  settings.Mode = c.mode;
  settings.FileName = dir.File("out.txt");
  TEngineProbe engine;
  // SetMode comes before BeginDoc because the cases without settings take their mode only from the
  // engine.
  engine.SetMode(c.mode);
  ASSERT_TRUE(engine.BeginDoc(c.withSettings ? &settings : nullptr)) << engine.LastError();
  EXPECT_EQ(engine.LeftX, c.expected.leftX) << c.what;
  // Right after BeginDoc the text column starts at the left margin.
  EXPECT_EQ(engine.TextX, c.expected.leftX) << c.what;
  EXPECT_EQ(engine.RightX, c.expected.rightX) << c.what;
  EXPECT_EQ(engine.TopY, c.expected.topY) << c.what;
  EXPECT_EQ(engine.BottomY, c.expected.bottomY) << c.what;
  EXPECT_EQ(engine.PageEndY, c.expected.pageEndY) << c.what;
  engine.Abort();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GeometryTest,
    ::testing::Values(
        GeometryCase{"file mode, A4 default margins", 2, 0, true, {7, 76, 2, 39, 42}},
        GeometryCase{"text mode, pitch 1, interval 1", 0, 0, true, {7, 76, 4, 65, 70}},
        GeometryCase{"graphics mode at 600 dpi", 1, 0, true, {472, 4606, 472, 6543, 7015}},
        // 100 pixels at 600 dpi are one column and one line of text mode.
        GeometryCase{"text mode, 100-pixel edges", 0, 100, true, {6, 75, 3, 64, 69}},
        GeometryCase{"text mode without settings", 0, 0, false, {3, 78, 2, 68, 70}},
        GeometryCase{"graphics mode without settings",
                     1,
                     0,
                     false,
                     {236, 4960 - 236, 236, 7015 - 236, 7015}}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) {
      // gtest accepts only letters, digits and underscores in test names. The cast keeps isalnum
      // away from negative char values.
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// Each pitch from 1 to 4 gives its own setup bytes and right column. Pitches 0 and 9 lie outside
// that range, so the string holds only the three spacing bytes and RightX stays 76.
TEST(Geometry, TextModeSetupStringCarriesPitchAndLineSpacing) {
  ScopedPrinterDouble printer;
  ScopedSpoolerDouble spooler;
  struct Case {
    uint8_t pitch;
    double interval;
    int32_t rightX;
    std::string setup;
  } cases[] = {
      {1, 1.0, 76, std::string("\x1b\x50\x12\x1b\x33\x24", 6)},
      {2, 1.0, 92, std::string("\x1b\x4d\x12\x1b\x33\x24", 6)},
      {3, 1.0, 130, std::string("\x1b\x50\x0f\x1b\x33\x24", 6)},
      {4, 1.0, 153, std::string("\x1b\x4d\x0f\x1b\x33\x24", 6)},
      {0, 1.0, 76, std::string("\x1b\x33\x24", 3)},
      {9, 1.0, 76, std::string("\x1b\x33\x24", 3)},
      {1, 4.0, 76, std::string("\x1b\x50\x12\x1b\x33\x90", 6)},
      // Past one byte the spacing is held at 255 for the printer and the geometry alike.
      {1, 8.0, 76, std::string("\x1b\x50\x12\x1b\x33\xff", 6)},
  };
  for (const Case& c : cases) {
    TQorPrintSet settings;
    settings.Mode = 0;
    settings.TextPitch = c.pitch;
    settings.Interval = c.interval;
    TEngineProbe engine;
    ASSERT_TRUE(engine.BeginDoc(&settings));
    EXPECT_EQ(engine.SetupString, c.setup)
        << "pitch " << int(c.pitch) << " interval " << c.interval;
    EXPECT_EQ(engine.RightX, c.rightX) << "pitch " << int(c.pitch);
    // Spacing is the interval times 36, capped at 255: 4.0 gives 144, and 8.0 gives 288, which is
    // held at 255.
    EXPECT_EQ(engine.LineSpacing, std::min(255, int(c.interval * 36)));
    engine.Abort();
  }
}

// On either side of the edge where the margins leave exactly one line (text and file mode: one
// line; graphics mode: the 12-point text font, 100 pixels at 600 dpi) or one column: BeginDoc
// refuses exactly the settings whose page would have no body in the engine's own geometry.
TEST(Geometry, MarginsAreRefusedExactlyWhenTheBodyHasNoLineOrColumn) {
  ScopedPrinterDouble printer;
  ScopedSpoolerDouble spooler;
  TempDir dir;
  const struct {
    uint8_t mode;
    int16_t top, bottom, left, right;
    bool accepted;
  } cases[] = {
      {2, 141, 150, 20, 15, true}, {2, 142, 150, 20, 15, false},
      {2, 20, 20, 180, 100, true},  // file mode writes whole lines: no column to lack
      {0, 143, 150, 20, 15, true}, {0, 144, 150, 20, 15, false},
      {0, 20, 20, 106, 105, true}, {0, 20, 20, 108, 105, false},
      {1, 142, 150, 20, 15, true}, {1, 143, 150, 20, 15, false},
      {1, 20, 20, 104, 105, true}, {1, 20, 20, 105, 105, false},
  };
  // Each refused case sits one millimetre past an accepted one on the same side.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << ", margins " << c.top << " "
                                      << c.bottom << " " << c.left << " " << c.right);
    TQorPrintSet settings;
    settings.Mode = c.mode;
    settings.FileName = dir.File("out.txt");
    settings.MarginTop = c.top;
    settings.MarginBottom = c.bottom;
    settings.MarginLeft = c.left;
    settings.MarginRight = c.right;
    TEngineProbe engine;
    ASSERT_EQ(engine.BeginDoc(&settings), c.accepted) << engine.LastError();
    if (c.accepted) {
      // An accepted page keeps at least one line of body, or 100 pixels in graphics mode.
      EXPECT_GE(engine.BottomY - engine.TopY, c.mode == 1 ? 100 : 1);
      if (c.mode != 2) {
        // In text mode RightX equal to LeftX still leaves one column, hence the added one.
        // Graphics mode needs RightX above LeftX.
        EXPECT_GE(engine.RightX - engine.LeftX + (c.mode == 0), 1);
      }
      engine.Abort();
    } else {
      // The refusal message begins by naming the top margin it was given.
      EXPECT_NE(engine.LastError().find("The margins (top " + std::to_string(c.top)),
                std::string::npos)
          << engine.LastError();
      // The refusal leaves nothing behind: no spooler handle open and no print job started.
      EXPECT_EQ(spooler->openHandles, 0);
      EXPECT_FALSE(printer->printing);
    }
  }
}

TEST(Geometry, UnusableLineSpacingRefusesTheDocumentWithoutACrash) {
  ScopedPrinterDouble printer;
  ScopedSpoolerDouble spooler;
  // None of these gives a usable spacing: 0.02 times 36 is below one, and the rest are zero,
  // negative, not a number, infinite or far past any range.
  const double intervals[] = {0.02,
                              0.0,
                              -1.0,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              1e300};
  for (double interval : intervals) {
    TQorPrintSet settings;
    settings.Mode = 0;
    settings.Interval = interval;
    TEngineProbe engine;
    EXPECT_FALSE(engine.BeginDoc(&settings)) << interval;
    // The refused spacing is not kept in the engine.
    EXPECT_EQ(engine.LineSpacing, 0) << interval;
    EXPECT_FALSE(engine.Printing());
    EXPECT_EQ(spooler->openHandles, 0);
  }
}

TEST(Geometry, PrinterGetsOrientationAndCopiesInEveryMode) {
  ScopedPrinterDouble printer;
  ScopedSpoolerDouble spooler;
  TempDir dir;
  for (uint8_t mode : {0, 1, 2}) {
    TQorPrintSet settings;
    settings.Mode = mode;
    settings.Portrait = false;
    settings.Copies = 3;
    settings.FileName = dir.File("f");
    // The double is reset before each mode so the checks see only what this BeginDoc set.
    printer->orientation = TPrinterOrientation::poPortrait;
    printer->copies = 1;
    TEngineProbe engine;
    ASSERT_TRUE(engine.BeginDoc(&settings));
    EXPECT_EQ(printer->orientation, TPrinterOrientation::poLandscape) << int(mode);
    EXPECT_EQ(printer->copies, 3) << int(mode);
    engine.Abort();
  }
}

TEST(Geometry, ZeroResolutionPrinterRefusesTheDocument) {
  ScopedPrinterDouble printer;
  ScopedSpoolerDouble spooler;
  printer->caps[LOGPIXELSX] = 0;  // text mode divides by it
  TQorPrintSet settings;
  settings.Mode = 0;
  TEngineProbe engine;
  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_FALSE(engine.Printing());
  // The refusal comes before any call reaches the spooler.
  EXPECT_EQ(spooler->calls.size(), 0u);
}

}  // namespace
