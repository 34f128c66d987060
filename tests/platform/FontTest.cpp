/*
 * Checks that TFont's pixel height follows PixelsPerInch while Assign keeps the point size.
 */
#include <gtest/gtest.h>

#include "platform/printer/Font.h"

using namespace qor;

TEST(Font, HeightFollowsTheResolutionAndAssignKeepsThePointSize) {
  TFont screen;
  screen.Name = "Courier New";
  screen.SetSize(12);
  EXPECT_EQ(screen.Height(), -16);  // 96 dpi
  TFont printerFont;
  printerFont.PixelsPerInch = 600;
  printerFont.Assign(screen);
  // 12 pt at 600 dpi: 12 × 600 / 72 = 100; at 96 dpi the same size gave 16.
  EXPECT_EQ(printerFont.Height(), -100);
  EXPECT_EQ(printerFont.PixelsPerInch, 600);
  EXPECT_TRUE(printerFont.SameAs(screen));
  printerFont.SetHeight(-50);
  EXPECT_EQ(printerFont.Size(), 6);
}
