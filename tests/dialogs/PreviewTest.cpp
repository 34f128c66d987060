// The preview window and the dialog's Preview button, on the offscreen platform: the document of
// a caller's printing code, its pages navigated and zoomed by keys, an early close that stops the
// code and leaves nothing behind.
#include <sys/resource.h>

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "dialogs/DialogFixture.h"
#include "dialogs/PreviewCapture.h"
#include "dialogs/PreviewWindow.h"
#include "dialogs/QorPreview.h"
#include "support/FileSizeLimit.h"
#include "support/ShownPreview.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

class PreviewTest : public DialogTest {
 protected:
  PreviewTest() : previousTemp(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", QByteArray::fromStdString(temp.Path()));
    settings.Title = "Preview";
    settings.FileName = dir.File("named.txt");
  }
  ~PreviewTest() override {
    if (previousTemp.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", previousTemp);
  }
  bool TempIsEmpty() const { return std::filesystem::is_empty(temp.Path()); }

  TempDir temp, dir;
  QByteArray previousTemp;
  TQorPrintSet settings;
};

TEST_F(PreviewTest, PagesAreNavigatedAndZoomedByKeys) {
  settings.Mode = qmFile;
  std::vector<std::string> seen;
  WhenPreviewShown([&](TPreviewWindow& w) {
    EXPECT_EQ(w.PageCount->text(), "of 5");
    QWidget* keys = w.Scroller;
    auto press = [&](QKeyCombination key) {
      QTest::keySequence(keys, QKeySequence(key));
      return w.Page();
    };
    EXPECT_EQ(press(Qt::Key_End), 4);
    EXPECT_EQ(press(Qt::Key_PageUp), 3);
    EXPECT_EQ(press(Qt::Key_Home), 0);
    EXPECT_EQ(press(Qt::Key_PageUp), 0);  // no page before the first
    EXPECT_EQ(press(Qt::Key_PageDown), 1);
    EXPECT_EQ(w.PageNumber->value(), 2);
    w.PageNumber->setValue(4);
    EXPECT_EQ(w.Page(), 3);

    const double fitted = w.Zoom();
    const QSize room = w.Scroller->viewport()->size();
    EXPECT_LE(w.SheetPixels().height(), room.height());  // the whole page shows
    press(Qt::CTRL | Qt::Key_Plus);
    EXPECT_GT(w.Zoom(), fitted);
    const double larger = w.Zoom();
    press(Qt::CTRL | Qt::Key_Minus);
    EXPECT_LT(w.Zoom(), larger);
    press(Qt::CTRL | Qt::Key_1);
    EXPECT_NEAR(w.SheetPixels().width(), room.width(), room.width() * 0.1);  // fit width
    press(Qt::CTRL | Qt::Key_0);
    EXPECT_DOUBLE_EQ(w.Zoom(), fitted);
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  const bool print = QorPreview(settings, [&] {
    TQorPrinter& printer = QorPrinter();
    ASSERT_TRUE(printer.BeginDoc(&settings));
    printer.Print("page 1");
    for (int page = 2; page <= 5; ++page) printer.Print("\fpage " + std::to_string(page));
    printer.EndDoc();
  });
  EXPECT_FALSE(print);
  EXPECT_FALSE(FileExists(settings.FileName));
  EXPECT_TRUE(TempIsEmpty());
}

struct Mode {
  const char* name;
  uint8_t mode;
};

class PreviewClosedEarly : public PreviewTest, public ::testing::WithParamInterface<Mode> {};

// A long document: the window shows its first pages while the rest is produced; closing it stops
// the caller's code with EPrintCancelled, drops the pages, and puts the program's objects back.
TEST_P(PreviewClosedEarly, StopsTheCallersCodeAndLeavesNothing) {
  settings.Mode = GetParam().mode;
  settings.Pages = "1-";
  TQorPrinter* programEngine = &QorPrinter();
  TPrinter* programPrinter = &Printer();
  bool cancelled = false;
  long printed = 0;
  WhenPreviewShown(
      [](TPreviewWindow& w) {
        EXPECT_NE(w.PageCount->text().left(2), "of");  // still producing
        w.CloseButton->click();
      },
      false);
  const bool print = QorPreview(settings, [&] {
    TQorPrinter& printer = QorPrinter();
    ASSERT_EQ(&printer, programEngine);  // the program's own engine prints into the preview
    ASSERT_TRUE(printer.BeginDoc(&settings));
    try {
      for (; printed < 2000000 && printer.MorePages(); ++printed)
        printer.Print("line " + std::to_string(printed));
      printer.EndDoc();
    } catch (const EPrintCancelled&) {
      cancelled = true;
      printer.Abort();
    }
  });
  EXPECT_FALSE(print);
  EXPECT_TRUE(cancelled);
  EXPECT_LT(printed, 2000000);
  EXPECT_EQ(&QorPrinter(), programEngine);
  EXPECT_EQ(&Printer(), programPrinter);
  EXPECT_FALSE(QorPrinter().Printing());
  EXPECT_TRUE(printer->calls.empty());  // nothing drawn on the printer
  EXPECT_FALSE(FileExists(settings.FileName));
  EXPECT_TRUE(TempIsEmpty());
  EXPECT_EQ(settings.Mode, GetParam().mode);  // the settings as they were
  EXPECT_EQ(settings.FileName, dir.File("named.txt"));
  EXPECT_EQ(settings.Title, "Preview");
}

INSTANTIATE_TEST_SUITE_P(Modes, PreviewClosedEarly,
                         ::testing::Values(Mode{"Text", qmText}, Mode{"Graphics", qmGraphics},
                                           Mode{"File", qmFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// The page is drawn as the printer puts it on paper, also in a program whose language is written
// right to left: the characters of each line stay in their order and columns.
TEST_F(PreviewTest, TextPagesKeepTheirColumnsRightToLeft) {
  for (uint8_t mode : {qmText, qmFile}) {
    SCOPED_TRACE(static_cast<int>(mode));
    settings.Mode = mode;
    WhenPreviewShown([](TPreviewWindow& w) {
      const QImage leftToRight = w.Scroller->widget()->grab().toImage();
      QGuiApplication::setLayoutDirection(Qt::RightToLeft);  // as a Hebrew catalog sets it
      const QImage rightToLeft = w.Scroller->widget()->grab().toImage();
      QGuiApplication::setLayoutDirection(Qt::LeftToRight);
      EXPECT_TRUE(leftToRight == rightToLeft);
      w.CloseButton->click();
    });
    QorPreview(settings, [&] {
      TQorPrinter& printer = QorPrinter();
      ASSERT_TRUE(printer.BeginDoc(&settings));
      printer.Print("    12|Name 12     |  7|");
      printer.Print("   345|Name 345    | 10|");
      printer.EndDoc();
    });
  }
}

// A file keeps whole lines, however long: its preview shows each of them whole, on a sheet as wide
// as the longest one, where the paper's width would cut them.
TEST_F(PreviewTest, FilePagesShowWholeLines) {
  settings.Mode = qmFile;
  const std::string longLine = std::string(122, 'M') + "W";  // 31 cm at 10 characters an inch
  int inkWidth = 0;
  double cell = 0, sheetWidth = 0;
  WhenPreviewShown([&](TPreviewWindow& w) {
    w.SetZoom(1);
    cell = w.logicalDpiX() / 10.0;
    sheetWidth = w.SheetPixels().width();
    // Black ink only: the background, the sheet's shadow and the white sheet are lighter.
    const QImage shown = w.Scroller->widget()->grab().toImage();
    int left = shown.width(), right = -1;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (qGray(shown.pixel(x, y)) < 64) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    inkWidth = right - left + 1;
    w.CloseButton->click();
  });
  QorPreview(settings, [&] {
    TQorPrinter& printer = QorPrinter();
    ASSERT_TRUE(printer.BeginDoc(&settings));
    printer.Print(longLine);
    printer.EndDoc();
  });
  EXPECT_GT(inkWidth, 122 * cell);  // the last character is drawn
  EXPECT_GE(sheetWidth, 123 * cell);
  EXPECT_TRUE(TempIsEmpty());
}

// On a screen at scale 2 or 1.5 a PDF page is drawn at the screen's own pixels: painted at that
// ratio it is the page rendered at the larger size, not a smaller rendering scaled up.
TEST_F(PreviewTest, GraphicsPagesAreDrawnAtTheScreensPixels) {
  settings.Mode = qmGraphics;
  std::vector<std::pair<double, bool>> sharp;
  WhenPreviewShown([&](TPreviewWindow& w) {
    const QSize sheet(150, 212);  // small enough to be in sight whole at every ratio
    auto paint = [&](double ratio, QSize logical) {
      QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(ratio);
      image.fill(Qt::white);
      QPainter painter(&image);
      w.PaintPage(painter, QRect(QPoint(0, 0), logical));
      painter.end();
      image.setDevicePixelRatio(1);
      return image;
    };
    for (double ratio : {2.0, 1.5}) {
      const QImage atRatio = paint(ratio, sheet);
      const QImage atOne = paint(1, atRatio.size());
      sharp.emplace_back(ratio, atRatio == atOne);
    }
    w.CloseButton->click();
  });
  QorPreview(settings, [&] {
    TQorPrinter& printer = QorPrinter();
    ASSERT_TRUE(printer.BeginDoc(&settings));
    for (int i = 1; i <= 20; ++i) printer.Print("Line " + std::to_string(i) + " of the page");
    printer.EndDoc();
  });
  EXPECT_EQ(sharp, (std::vector<std::pair<double, bool>>{{2.0, true}, {1.5, true}}));
}

// A document that fails midway is abandoned by its code, which then tells the user why: by then
// the preview has left the screen, so no window of blank pages stands under the message.
TEST_F(PreviewTest, DocumentAbandonedAfterAnErrorTakesTheWindowAlong) {
  for (uint8_t mode : {qmText, qmGraphics, qmFile}) {
    SCOPED_TRACE(static_cast<int>(mode));
    settings.Mode = mode;
    bool windowUnderMessage = true;
    const bool print = QorPreview(settings, [&] {
      TQorPrinter& printer = QorPrinter();
      ASSERT_TRUE(printer.BeginDoc(&settings));
      try {
        for (int line = 0; !ShownPreview(); ++line) {
          ASSERT_LT(line, 100000) << "the preview never showed";
          printer.Print("line " + std::to_string(line));
        }
        throw std::runtime_error("Table is busy");
      } catch (const std::runtime_error&) {
        printer.Abort();
        windowUnderMessage = ShownPreview() != nullptr;
      }
    });
    EXPECT_FALSE(print);
    EXPECT_FALSE(windowUnderMessage);
    EXPECT_TRUE(TempIsEmpty());
  }
}

// Printing code that fails with its document open, without abandoning it: the failure reaches
// the caller of the preview (through the dialog's button, the general error display, with the
// dialog still open), the window is gone and nothing is left in the temporary folder.
TEST_F(PreviewTest, FailureOfTheCallersCodeReachesTheCaller) {
  auto failingCode = [&] {
    TQorPrinter& printer = QorPrinter();
    ASSERT_TRUE(printer.BeginDoc(&settings));
    for (int line = 0; !ShownPreview(); ++line) {
      ASSERT_LT(line, 100000) << "the preview never showed";
      printer.Print("line " + std::to_string(line));
    }
    throw std::out_of_range("vector::_M_range_check");
  };
  for (uint8_t mode : {qmText, qmGraphics, qmFile}) {
    SCOPED_TRACE(static_cast<int>(mode));
    settings.Mode = mode;
    EXPECT_THROW(QorPreview(settings, failingCode), std::out_of_range);
    EXPECT_EQ(ShownPreview(), nullptr);
    EXPECT_FALSE(QorPrinter().Printing());
    EXPECT_TRUE(TempIsEmpty());

    std::string shown;
    bool dialogOpen = false;
    Application().OnException = [&](const std::exception& e) { shown = e.what(); };
    dialog->OnPreview = failingCode;
    Run(
        settings, [&] { dialog->PreviewBtn->click(); },
        [&] {
          dialogOpen = dialog->isVisible();
          dialog->CancelBtn->click();
        });
    Application().OnException = nullptr;
    EXPECT_EQ(shown, "vector::_M_range_check");
    EXPECT_TRUE(dialogOpen);
    EXPECT_EQ(ShownPreview(), nullptr);
    EXPECT_TRUE(TempIsEmpty());
  }
}

// The dialog's button: enabled only with a preview routine; it previews the values on screen,
// "Print" confirms the dialog, and a dialog cancelled after a preview keeps the old settings.
TEST_F(PreviewTest, DialogButtonPreviewsTheValuesOnScreen) {
  settings.Mode = qmFile;
  settings.Title = "Old";
  Run(settings, [&] { EXPECT_FALSE(dialog->PreviewBtn->isEnabled()); });

  std::string previewed;
  dialog->OnPreview = [&] {
    previewed = settings.Title;
    TQorPrinter& printer = QorPrinter();
    if (printer.BeginDoc(&settings)) printer.EndDoc();
  };
  // The preview is left by a click on one of its buttons or by a key.
  auto previewWith = [&](const QString& title, std::function<void(TPreviewWindow&)> leave) {
    dialog->MemoTitle->setPlainText(title);
    WhenPreviewShown(leave);
    QTest::mouseClick(dialog->PreviewBtn, Qt::LeftButton);
  };
  EXPECT_TRUE(Run(
      settings,
      [&] {
        EXPECT_TRUE(dialog->PreviewBtn->isEnabled());
        previewWith("New", [](TPreviewWindow& w) { w.PrintButton->click(); });
      },
      [] {}));
  EXPECT_EQ(previewed, "New");
  EXPECT_EQ(settings.Title, "New");

  // Escape closes the preview, not the dialog under it.
  EXPECT_FALSE(Run(
      settings,
      [&] {
        previewWith("Newer",
                    [](TPreviewWindow& w) { QTest::keyClick(w.Scroller, Qt::Key_Escape); });
      },
      [&] {
        EXPECT_TRUE(dialog->isVisible());
        dialog->CancelBtn->click();
      }));
  EXPECT_EQ(previewed, "Newer");
  EXPECT_EQ(settings.Title, "New");
  EXPECT_TRUE(TempIsEmpty());
}

// A second BeginDoc under the preview meets the open document as the program's engine does (one
// without settings is refused, one with settings ends it), and then answers false with a reason
// for the caller to show, never an empty one; the first document is previewed.
TEST_F(PreviewTest, SecondBeginDocIsRefusedWithAReason) {
  settings.Mode = qmFile;
  bool secondBegun = true;
  std::string secondError;
  QString pageCount;
  WhenPreviewShown([&](TPreviewWindow& w) {
    pageCount = w.PageCount->text();
    w.CloseButton->click();
  });
  QorPreview(settings, [&] {
    TQorPrinter& printer = QorPrinter();
    ASSERT_TRUE(printer.BeginDoc(&settings));
    printer.Print("copy 1");
    EXPECT_THROW(printer.BeginDoc(nullptr), EPrinterError);
    EXPECT_TRUE(printer.Printing());
    secondBegun = printer.BeginDoc(&settings);
    secondError = printer.LastError();
    EXPECT_FALSE(printer.Printing());
  });
  EXPECT_FALSE(secondBegun);
  EXPECT_FALSE(secondError.empty());
  EXPECT_EQ(pageCount, "of 1");
  EXPECT_TRUE(TempIsEmpty());
}

// The preview shows what the caller's engine prints, whichever engine that is: the program's,
// fetched before the preview, or one of the caller's own; in file mode neither writes the file the
// settings name.
TEST_F(PreviewTest, CallersOwnEnginePrintsIntoThePreviewAndWritesNoFile) {
  settings.Mode = qmFile;
  TQorPrinter own;
  TQorPrinter& fetched = QorPrinter();
  for (TQorPrinter* engine : {&own, &fetched}) {
    SCOPED_TRACE(engine == &own ? "own engine" : "engine fetched before the preview");
    QString pageCount;
    QStringList firstPage;
    WhenPreviewShown([&](TPreviewWindow& w) {
      pageCount = w.PageCount->text();
      firstPage = w.Pages().PageLines(0);
      w.CloseButton->click();
    });
    QorPreview(settings, [&] {
      ASSERT_TRUE(engine->BeginDoc(&settings)) << engine->LastError();
      engine->Print("first page");
      engine->Print("\fsecond page");
      engine->EndDoc();
    });
    EXPECT_EQ(pageCount, "of 2");
    EXPECT_TRUE(firstPage.contains("first page")) << firstPage.join('|').toStdString();
    EXPECT_FALSE(engine->Printing());
    EXPECT_FALSE(FileExists(settings.FileName));
    EXPECT_TRUE(TempIsEmpty());
  }
}

// Text mode's bytes that the preview's folder cannot take are an error for the caller's code,
// also when they were held in the stream's buffer at first: never a preview with pages missing.
TEST_F(PreviewTest, TextPagesThatCannotBeKeptAreAnError) {
  settings.Mode = qmText;
  TPreviewCapture capture({});
  std::string error;
  {
    const FileSizeLimit limit(512);  // less than the document, less than a stream buffer
    TQorPrinter& printer = QorPrinter();
    ASSERT_TRUE(printer.BeginDoc(&settings));
    try {
      for (int page = 1; page <= 8; ++page) printer.Print("\fpage " + std::to_string(page));
      printer.EndDoc();
    } catch (const EPrinterError& e) {
      error = e.what();
      try {
        printer.Abort();
      } catch (const EPrinterError&) {
        // The engine's closing bytes cannot be kept either.
      }
    }
  }
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(QorPrinter().Printing());
  EXPECT_FALSE(capture.Ended());
  EXPECT_EQ(capture.Pages().Count(), 0);  // nothing of it is shown
}

}  // namespace

namespace {

// A UTF-8 document shows as it prints: text mode in the printer's code page (the locale's OEM page,
// CP850 here, where the preview cannot ask the printer), file mode as the file's UTF-8.
TEST_F(PreviewTest, AUtf8DocumentShowsAsItPrints) {
  const std::u8string_view names = u8"Zoë Łukasz Ωmega Київ 東京";
  const struct {
    uint8_t mode;
    std::u8string_view shown;
  } cases[] = {
      {qmText, u8"Zoë ?ukasz ?mega ???? ??"},
      {qmFile, names},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.mode});
    settings.Mode = c.mode;
    TQorPrinter engine;
    engine.SetTextEncoding(qor::TextEncoding::Utf8);
    TPreviewCapture capture({});
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    engine.Print(std::string(names.begin(), names.end()));
    engine.EndDoc();
    capture.Restore();
    ASSERT_EQ(capture.Pages().Count(), 1);
    const QStringList lines = capture.Pages().PageLines(0);
    const QString shown = QString::fromUtf8(c.shown.data(), c.shown.size());
    EXPECT_EQ(lines.filter(shown).size(), 1) << lines.join('\n').toStdString();
  }
}

}  // namespace
