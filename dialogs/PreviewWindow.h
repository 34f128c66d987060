#pragma once

/// @cond INTERNAL
// The print preview window: the pages of a document on white sheets of its paper size, one page
// at a time, with zoom (fit page, fit width, steps), page navigation (buttons, PgUp/PgDn,
// Home/End, a page number field), the page count once it is known, "Print" and "Close" (Esc).
// It can be shown while the document is still produced: Refresh takes in the pages that came
// meanwhile.

#include <QDialog>
#include <QImage>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace Poppler {
class Document;
}

namespace qor {

class TPreviewPages;
class TSheetView;

class TPreviewWindow : public QDialog {
  Q_OBJECT

 public:
  // Pages on sheets of the given size (millimetres, as printed: landscape is wider than high).
  TPreviewWindow(TPreviewPages& pages, double sheetWidthMm, double sheetHeightMm,
                 QWidget* parent = nullptr);
  ~TPreviewWindow() override;

  // Takes in the pages produced since the last call; complete: the count is final.
  void Refresh();
  // The pages it shows.
  const TPreviewPages& Pages() const { return pages_; }
  // True when the window was closed by "Print".
  bool PrintChosen() const { return printChosen_; }

  // The page shown (from 0) and the zoom (1: the sheet at its real size on the screen).
  int Page() const { return page_; }
  double Zoom() const { return zoom_; }
  void ShowPage(int page);
  void SetZoom(double zoom);
  void ZoomIn();
  void ZoomOut();
  void FitPage();
  void FitWidth();

  // What the window shows of the current page (for its sheet view).
  QSizeF SheetPixels() const;
  void PaintPage(QPainter& painter, const QRect& sheet);

  /// The window's controls, public for its tests.
  QToolButton *FirstButton, *PreviousButton, *NextButton, *LastButton;
  QToolButton *ZoomInButton, *ZoomOutButton, *FitPageButton, *FitWidthButton;
  QSpinBox* PageNumber;
  QLabel* PageCount;
  QLabel* ZoomLabel;
  QPushButton* PrintButton;
  QPushButton* CloseButton;
  QScrollArea* Scroller;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TFit { None, Page, Width };
  void UpdateControls();
  void ApplyZoom();
  double SheetWidthMm() const;
  void PaintText(QPainter& painter, const QRect& sheet);
  void PaintPdf(QPainter& painter, const QRect& sheet);

  TPreviewPages& pages_;
  double sheetWidthMm_, sheetHeightMm_;
  int page_ = 0;
  double zoom_ = 1;
  TFit fit_ = TFit::Page;
  bool printChosen_ = false;
  TSheetView* view_;
  // The last drawn PDF page, kept while the page and zoom stay.
  std::unique_ptr<Poppler::Document> pdf_;
  QString pdfFile_;
  QImage rendered_;
  int renderedPage_ = -1;
  QSize renderedSize_;
  double renderedRatio_ = 0;
  QRect renderedPart_;       // what rendered_ holds, in the sheet's logical pixels
  QPointF renderedOrigin_;   // where it starts, to the device pixel
  double shownWidthMm_ = 0;  // the sheet's width when the zoom was last applied
};

}  // namespace qor
/// @endcond
