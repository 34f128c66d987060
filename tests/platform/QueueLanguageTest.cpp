// Which queues take text mode, judged from what CUPS says of them (PPD lines as CUPS' own
// drivers and driverless set-up write them).
#include <gtest/gtest.h>

#include "platform/printer/QueueLanguage.h"

using namespace qor;

namespace {

using cups::TQueueFacts;

// The expected answers spell out the rule: a raw queue takes text unless its URI is an IPP
// Everywhere print path or the driverless backend; with a PPD, any filter for PostScript, PCL, PDF
// or PWG raster makes the answer false even beside texttotext, command filters are ignored, and
// when the filter program is unknown the 1284 command set and then the model name decide.
TEST(QueueLanguage, PrintersOwnLanguageOrAPageDescription) {
  struct Case {
    const char* what;
    // Filled in order as: whether a PPD is given, its text, the model name and the device URI.
    TQueueFacts facts;
    bool takesText;
  } cases[] = {
      {"raw queue", {false, "", "Local Raw Printer", "socket://10.0.0.5:9100"}, true},
      {"raw queue to a print server's queue",
       {false, "", "Local Raw Printer", "ipp://server:631/printers/lx300"},
       true},
      {"raw queue on an IPP Everywhere printer",
       {false, "", "Local Raw Printer", "ipp://10.0.0.7/ipp/print"},
       false},
      {"raw queue on the driverless backend",
       {false, "", "", "driverless:ipp://x/ipp/print"},
       false},
      {"ESC/P 9-pin",
       {true, "*cupsFilter: \"application/vnd.cups-raster 50 rastertoepson\"\n",
        "Epson 9-Pin Series", "socket://p:9100"},
       true},
      {"text-only",
       {true,
        "*cupsFilter2: \"text/plain text/plain 0 texttotext\"\n"
        "*cupsFilter: \"text/plain 0 texttotext\"\n",
        "Generic Text-Only Printer", "socket://p:9100"},
       true},
      {"PostScript (no filter)",
       {true, "*PSVersion: \"(2016.0) 0\"\n", "Generic PostScript Printer", "socket://p:9100"},
       false},
      {"PCL",
       {true, "*cupsFilter: \"application/vnd.cups-raster 50 rastertohp\"\n",
        "HP LaserJet Series PCL 4/5", "socket://p:9100"},
       false},
      {"IPP Everywhere",
       {true,
        "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 10 -\"\n"
        "*cupsFilter2: \"image/pwg-raster image/pwg-raster 100 -\"\n",
        "Printer - IPP Everywhere", "ipp://p/ipp/print"},
       false},
      {"PDF printer",
       {true, "*cupsFilter2: \"application/pdf application/pdf 0 -\"\n", "", "socket://p:9100"},
       false},
      {"a page description beside text",
       {true,
        "*cupsFilter: \"text/plain 0 texttotext\"\n"
        "*cupsFilter: \"application/vnd.cups-postscript 0 -\"\n",
        "", ""},
       false},
      {"*cupsFilter2 alone counts, as CUPS reads it",
       {true,
        "*cupsFilter2: \"application/vnd.cups-raster application/vnd.hp-pcl 50 rastertohp\"\n"
        "*cupsFilter: \"text/plain 0 texttotext\"\n",
        "", ""},
       false},
      {"commands say nothing of documents",
       {true,
        "*cupsFilter: \"application/vnd.cups-command 0 commandtops\"\n"
        "*cupsFilter: \"application/vnd.cups-raster 50 rastertoepson\"\n",
        "", ""},
       true},
      {"unknown program, ESC/P command set",
       {true,
        "*cupsFilter: \"application/vnd.cups-postscript 100 foomatic-rip\"\n"
        "*1284DeviceID: \"MFG:EPSON;CMD:ESCP9;MDL:LX-300+;CLS:PRINTER;\"\n",
        "Epson LX-300+ Foomatic/eps9high", ""},
       true},
      {"unknown program, PCL command set",
       {true,
        "*cupsFilter: \"application/vnd.cups-postscript 100 foomatic-rip\"\n"
        "*1284DeviceID: \"MFG:HP;CMD:PJL,PCL;\"\n",
        "Epson 24-pin", ""},
       false},
      {"unknown program, dot-matrix model",
       {true, "*cupsFilter: \"application/vnd.cups-postscript 100 vendor-filter\"\n",
        "OKI Microline 24-Pin", ""},
       true},
      {"unknown program, other model",
       {true, "*cupsFilter: \"application/vnd.cups-postscript 100 vendor-filter\"\n",
        "Acme Laser 9000", ""},
       false},
  };
  // The case's what string is printed with a failure to name the row.
  for (const Case& c : cases) EXPECT_EQ(cups::TakesOwnLanguage(c.facts), c.takesText) << c.what;
}

TEST(QueueLanguage, CustomSizesOfAPpd) {
  // CUPS' 9-pin driver: 0.5 to 15 inches wide, up to 1,200 inches long, quarter-inch edges.
  const std::string epson9 =
      "*HWMargins: 18 18 18 18\r\n"
      "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]>>setpagedevice\"\r\n"
      "*ParamCustomPageSize Width: 1 points 36 1080\r\n"
      "*ParamCustomPageSize Height: 2 points 36 86400\r\n"
      "*ParamCustomPageSize WidthOffset: 3 points 0 0\r\n";
  // PPD values are points, 1/72 inch, and the sizes come back in hundredths of a millimetre: 36 pt
  // is half an inch, 12.7 mm, so 1270; 1080 pt is 15 in, 38100; 86400 pt is 1,200 in, 3048000; the
  // 18 pt margins give 635.
  const std::optional<cups::TCustomSizes> sizes = cups::PpdCustomSizes(epson9);
  ASSERT_TRUE(sizes);
  EXPECT_EQ(sizes->minWidth, 1270);
  EXPECT_EQ(sizes->maxWidth, 38100);
  EXPECT_EQ(sizes->minLength, 1270);
  EXPECT_EQ(sizes->maxLength, 3048000);
  EXPECT_EQ(sizes->left, 635);
  EXPECT_EQ(sizes->top, 635);
  // Holds takes width then length: 240 mm by 305 mm fits, while 400 mm is wider than the 381 mm
  // maximum, though it would fit the length range.
  EXPECT_TRUE(sizes->Holds(24000, 30500));
  EXPECT_FALSE(sizes->Holds(40000, 30500));

  // Each gives no sizes at all: no CustomPageSize line, a Width maximum that is not a number, and
  // a Width whose minimum 90 lies above its maximum 36.
  for (const char* ppd : {"*HWMargins: 18 18 18 18\n",  // no custom sizes
                          "*CustomPageSize True: \"\"\n*ParamCustomPageSize Width: 1 points 36 x\n",
                          "*CustomPageSize True: \"\"\n"
                          "*ParamCustomPageSize Width: 1 points 90 36\n"
                          "*ParamCustomPageSize Height: 2 points 36 90\n"})
    EXPECT_FALSE(cups::PpdCustomSizes(ppd)) << ppd;
}

}  // namespace
