/*
 * Shows the preview pages in a dialog: a toolbar of navigation and zoom controls sits above a
 * scroll area, whose TSheetView paints the current page by calling back into the window. Text and
 * file pages are drawn as fixed-pitch lines, while graphics pages are rendered from their PDF
 * chunk through poppler and cached. Page changes from the controls go through ShowPage, and zoom
 * changes go through ApplyZoom; both end in UpdateControls, which sets every control from page_,
 * zoom_ and the page count. In a fit mode, ApplyZoom derives the zoom from the viewport, again on
 * every viewport resize.
 */
#include "dialogs/PreviewWindow.h"

#include <poppler-qt6.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "dialogs/PreviewPages.h"
#include "texts/QorConst.h"

namespace qor {

namespace {

// The steps ZoomIn and ZoomOut move between. The first and last steps also bound SetZoom.
constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4};
constexpr int kGap = 12;  // pixels around the sheet
// Put before each text line so that its characters are laid out strictly left to right.
constexpr QChar kLeftToRightOverride(0x202D);

}  // namespace

// The sheet, drawn at the window's zoom in the middle of the scrolled area.
class TSheetView : public QWidget {
 public:
  explicit TSheetView(TPreviewWindow* window) : QWidget(window), window_(window) {
    // Takes keyboard focus itself; the scroll area forwards its focus here.
    setFocusPolicy(Qt::StrongFocus);
  }
  QSize sizeHint() const override {
    // Rounds up and adds a gap on each side. For example, A4 at 96 dpi and zoom 1 is 793.7 ×
    // 1122.5 pixels, so the hint is 818 × 1147.
    const QSizeF sheet = window_->SheetPixels();
    return QSize(static_cast<int>(std::ceil(sheet.width())) + 2 * kGap,
                 static_cast<int>(std::ceil(sheet.height())) + 2 * kGap);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QSizeF size = window_->SheetPixels();
    // Centres the sheet when the view is wider than it, but keeps it at least kGap from the left
    // edge.
    const QRect sheet(std::max(kGap, (width() - static_cast<int>(size.width())) / 2), kGap,
                      static_cast<int>(size.width()), static_cast<int>(size.height()));
    // A translucent shadow offset by 3 pixels, drawn before the white sheet covers all of it but
    // the right and bottom edges.
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 80));
    painter.fillRect(sheet, Qt::white);
    window_->PaintPage(painter, sheet);
  }

 private:
  TPreviewWindow* window_;
};

TPreviewWindow::TPreviewWindow(TPreviewPages& pages, double sheetWidthMm, double sheetHeightMm,
                               QWidget* parent)
    : QDialog(parent),
      pages_(pages),
      sheetWidthMm_(sheetWidthMm > 0 ? sheetWidthMm : 210),
      sheetHeightMm_(sheetHeightMm > 0 ? sheetHeightMm : 297) {
  setObjectName("PreviewWindow");
  setWindowTitle(QorText(TQorText::PreviewCaption));
  setSizeGripEnabled(true);
  auto tool = [this](QStyle::StandardPixmap icon, const QString& text, const QString& hint) {
    auto* button = new QToolButton(this);
    // SP_CustomBase marks a button that shows text instead of an icon.
    if (icon != QStyle::SP_CustomBase)
      button->setIcon(style()->standardIcon(icon));
    else
      button->setText(text);
    button->setToolTip(hint);
    // Tab focus only: clicking a button leaves the keyboard focus on the sheet view.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
  };
  FirstButton = tool(QStyle::SP_MediaSkipBackward, {}, QorText(TQorText::PreviewFirstPage));
  PreviousButton = tool(QStyle::SP_MediaSeekBackward, {}, QorText(TQorText::PreviewPreviousPage));
  NextButton = tool(QStyle::SP_MediaSeekForward, {}, QorText(TQorText::PreviewNextPage));
  LastButton = tool(QStyle::SP_MediaSkipForward, {}, QorText(TQorText::PreviewLastPage));
  ZoomOutButton = tool(QStyle::SP_CustomBase, QStringLiteral("\u2212"),
                       QorText(TQorText::PreviewZoomOut) + QStringLiteral(" (Ctrl+\u2212)"));
  ZoomInButton = tool(QStyle::SP_CustomBase, QStringLiteral("+"),
                      QorText(TQorText::PreviewZoomIn) + QStringLiteral(" (Ctrl++)"));
  FitPageButton = tool(QStyle::SP_CustomBase, QorText(TQorText::PreviewFitPage),
                       QorText(TQorText::PreviewFitPage) + QStringLiteral(" (Ctrl+0)"));
  FitWidthButton = tool(QStyle::SP_CustomBase, QorText(TQorText::PreviewFitWidth),
                        QorText(TQorText::PreviewFitWidth) + QStringLiteral(" (Ctrl+1)"));
  PageNumber = new QSpinBox(this);
  PageNumber->setObjectName("PageNumber");
  // One page until Refresh learns the count.
  PageNumber->setRange(1, 1);
  // valueChanged comes only on Enter or leaving the field, so typing "12" does not jump to page 1
  // first.
  PageNumber->setKeyboardTracking(false);
  PageCount = new QLabel(this);
  ZoomLabel = new QLabel(this);
  // Wide enough for the widest label, so the bar does not shift as the zoom changes.
  ZoomLabel->setMinimumWidth(ZoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("400 %")));
  ZoomLabel->setAlignment(Qt::AlignCenter);
  PrintButton = new QPushButton(QorText(TQorText::PreviewPrint), this);
  CloseButton = new QPushButton(QorText(TQorText::PreviewClose), this);
  // With no auto-default button, Enter (for example in the page field) presses neither Print nor
  // Close.
  PrintButton->setAutoDefault(false);
  CloseButton->setAutoDefault(false);

  auto* bar = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{FirstButton, PreviousButton}) bar->addWidget(w);
  bar->addWidget(new QLabel(QorText(TQorText::PreviewPage), this));
  bar->addWidget(PageNumber);
  bar->addWidget(PageCount);
  for (QWidget* w : std::initializer_list<QWidget*>{NextButton, LastButton}) bar->addWidget(w);
  bar->addSpacing(16);
  for (QWidget* w : std::initializer_list<QWidget*>{ZoomOutButton, ZoomLabel, ZoomInButton,
                                                    FitPageButton, FitWidthButton})
    bar->addWidget(w);
  bar->addStretch(1);
  bar->addWidget(PrintButton);
  bar->addWidget(CloseButton);

  view_ = new TSheetView(this);
  Scroller = new QScrollArea(this);
  Scroller->setWidget(view_);
  Scroller->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Scroller->setFocusProxy(view_);
  // Viewport resizes reach eventFilter, which re-fits a fitted zoom.
  Scroller->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(Scroller, 1);

  connect(FirstButton, &QToolButton::clicked, this, [this] { ShowPage(0); });
  // ShowPage clamps the page, so stepping past either end is harmless.
  connect(PreviousButton, &QToolButton::clicked, this, [this] { ShowPage(page_ - 1); });
  connect(NextButton, &QToolButton::clicked, this, [this] { ShowPage(page_ + 1); });
  connect(LastButton, &QToolButton::clicked, this, [this] { ShowPage(pages_.Count() - 1); });
  // UpdateControls sets the value with signals blocked, so this connection does not call back into
  // itself.
  connect(PageNumber, &QSpinBox::valueChanged, this, [this](int value) { ShowPage(value - 1); });
  connect(ZoomInButton, &QToolButton::clicked, this, &TPreviewWindow::ZoomIn);
  connect(ZoomOutButton, &QToolButton::clicked, this, &TPreviewWindow::ZoomOut);
  connect(FitPageButton, &QToolButton::clicked, this, &TPreviewWindow::FitPage);
  connect(FitWidthButton, &QToolButton::clicked, this, &TPreviewWindow::FitWidth);
  connect(PrintButton, &QPushButton::clicked, this, [this] {
    // Set before accept() so that PrintChosen is already true when the dialog's result is read.
    printChosen_ = true;
    accept();
  });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  auto key = [this](QKeySequence keys, auto action) {
    // Each shortcut is owned by the window and acts while it has focus.
    connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
  };
  key(QKeySequence(Qt::Key_PageDown), [this] { ShowPage(page_ + 1); });
  key(QKeySequence(Qt::Key_PageUp), [this] { ShowPage(page_ - 1); });
  key(QKeySequence(Qt::Key_Home), [this] { ShowPage(0); });
  key(QKeySequence(Qt::Key_End), [this] { ShowPage(pages_.Count() - 1); });
  key(QKeySequence(QKeySequence::ZoomIn), [this] { ZoomIn(); });
  // A second binding for zoom in, beside the standard one.
  key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { ZoomIn(); });
  key(QKeySequence(QKeySequence::ZoomOut), [this] { ZoomOut(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { FitPage(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_1), [this] { FitWidth(); });

  // Tall enough for a portrait page at a readable size, within the screen.
  QSize size(760, 900);
  if (const QScreen* screen = this->screen())
    size = size.boundedTo(screen->availableGeometry().size() * 0.92);
  resize(size);
  view_->setFocus();
  // shownWidthMm_ is still 0 here, so Refresh takes the ApplyZoom path and fits the page.
  Refresh();
}

TPreviewWindow::~TPreviewWindow() = default;

// When the sheet keeps its width, this only updates the controls and repaints. A wider file sheet
// first goes through ApplyZoom, which resizes the view and re-fits.
void TPreviewWindow::Refresh() {
  // A file's sheet grows with its longest line while the document is produced.
  if (SheetWidthMm() != shownWidthMm_) return ApplyZoom();
  UpdateControls();
  view_->update();
}

// A file keeps whole lines, however long: its sheet is as wide as the longest of them (and a
// character more), where the paper is narrower. Text mode is cut at the right margin as printed.
double TPreviewWindow::SheetWidthMm() const {
  // Text and graphics mode, and a document with no page yet, use the paper width.
  if (pages_.Kind() != TPreviewPages::TKind::File || pages_.Count() == 0) return sheetWidthMm_;
  // Uses the first page's pitch for the whole document. For example, a widest line of 150
  // characters at 10 cpi gives 151 × 2.54 = 383.5 mm, wider than A4.
  const double lineMm = (pages_.WidestLine() + 1) * 25.4 / pages_.CharsPerInch(0);
  return std::max(sheetWidthMm_, lineMm);
}

void TPreviewWindow::UpdateControls() {
  const int count = pages_.Count();
  const bool complete = pages_.Complete();
  // Moves back to the last page if the count has dropped below the page shown. With no pages,
  // page_ stays as it is.
  if (count > 0 && page_ >= count) page_ = count - 1;
  {
    // Keeps valueChanged from reaching ShowPage while the range and value are set here.
    const QSignalBlocker quiet(PageNumber);
    // The range never falls below 1, even with no pages.
    PageNumber->setRange(1, std::max(1, count));
    PageNumber->setValue(page_ + 1);
  }
  PageNumber->setEnabled(count > 0);
  // The count is shown only once the document is complete; until then the label says it is still
  // being produced.
  PageCount->setText(complete ? QorText(TQorText::PreviewOfPages).arg(count)
                              : QorText(TQorText::PreviewProducing));
  FirstButton->setEnabled(page_ > 0);
  PreviousButton->setEnabled(page_ > 0);
  NextButton->setEnabled(page_ + 1 < count);
  LastButton->setEnabled(page_ + 1 < count);
  // For example, a fitted zoom of 0.7797 shows as "78 %".
  ZoomLabel->setText(QStringLiteral("%1 %").arg(std::lround(zoom_ * 100)));
  // The small tolerance treats a zoom within rounding of a bound as at that bound.
  ZoomOutButton->setEnabled(zoom_ > kZoomSteps[0] + 1e-9);
  ZoomInButton->setEnabled(zoom_ < std::end(kZoomSteps)[-1] - 1e-9);
}

void TPreviewWindow::ShowPage(int page) {
  const int count = pages_.Count();
  // With no pages, the clamp range is 0 to 0.
  page = std::clamp(page, 0, std::max(0, count - 1));
  if (page != page_) {
    page_ = page;
    // A new page starts at its top; reselecting the shown page keeps the scroll position.
    Scroller->verticalScrollBar()->setValue(0);
  }
  UpdateControls();
  view_->update();
}

QSizeF TPreviewWindow::SheetPixels() const {
  // Zoom 1 is the sheet's real size at the screen's logical dpi, taken separately across and down.
  // Only the width follows a growing file line.
  const double dpi = logicalDpiX() * zoom_;
  return QSizeF(SheetWidthMm() / 25.4 * dpi, sheetHeightMm_ / 25.4 * logicalDpiY() * zoom_);
}

void TPreviewWindow::SetZoom(double zoom) {
  // An explicit zoom leaves fit mode, so later resizes keep it.
  fit_ = TFit::None;
  zoom_ = std::clamp(zoom, kZoomSteps[0], std::end(kZoomSteps)[-1]);
  ApplyZoom();
}

void TPreviewWindow::ZoomIn() {
  // Moves to the first step above the current zoom. For example, a fitted 0.6 goes to 0.75, and at
  // 4 nothing happens.
  for (double step : kZoomSteps)
    if (step > zoom_ + 1e-9) return SetZoom(step);
}

void TPreviewWindow::ZoomOut() {
  // Moves to the last step below the current zoom. For example, 0.6 goes to 0.5, and below 0.25
  // nothing happens.
  for (auto step = std::rbegin(kZoomSteps); step != std::rend(kZoomSteps); ++step)
    if (*step < zoom_ - 1e-9) return SetZoom(*step);
}

void TPreviewWindow::FitPage() {
  fit_ = TFit::Page;
  ApplyZoom();
}

void TPreviewWindow::FitWidth() {
  fit_ = TFit::Width;
  ApplyZoom();
}

// A fitted zoom follows the room the page has.
bool TPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only a fitted zoom follows the viewport; a chosen zoom keeps its size. The event always goes
  // on to QDialog.
  if (watched == Scroller->viewport() && event->type() == QEvent::Resize && fit_ != TFit::None)
    ApplyZoom();
  return QDialog::eventFilter(watched, event);
}

void TPreviewWindow::ApplyZoom() {
  // Recorded so that Refresh can tell when the file sheet has grown since.
  shownWidthMm_ = SheetWidthMm();
  if (fit_ != TFit::None) {
    const QSize room = Scroller->viewport()->size() - QSize(2 * kGap, 2 * kGap);
    const double atOne = shownWidthMm_ / 25.4 * logicalDpiX();
    const double highAtOne = sheetHeightMm_ / 25.4 * logicalDpiY();
    // Fit width leaves room for the vertical scroll bar, which a page shown at full width usually
    // needs.
    const double byWidth =
        (room.width() - Scroller->verticalScrollBar()->sizeHint().width()) / atOne;
    zoom_ =
        fit_ == TFit::Width ? byWidth : std::min(room.width() / atOne, room.height() / highAtOne);
    // The lower bound is 0.1, below the first step, so the page still fits into a small window.
    zoom_ = std::clamp(zoom_, 0.1, std::end(kZoomSteps)[-1]);
  }
  // The view is at least as large as the viewport, so the dark background fills it and the sheet
  // can be centred.
  view_->resize(view_->sizeHint().expandedTo(Scroller->viewport()->size()));
  UpdateControls();
  view_->update();
}

void TPreviewWindow::PaintPage(QPainter& painter, const QRect& sheet) {
  // With no pages, the window shows a notice instead: "no pages" once the document is complete,
  // otherwise that it is still being produced.
  if (pages_.Count() == 0) {
    painter.setPen(Qt::darkGray);
    painter.drawText(sheet, Qt::AlignCenter,
                     pages_.Complete() ? QorText(TQorText::PreviewNoPages)
                                       : QorText(TQorText::PreviewProducing));
    return;
  }
  if (pages_.Kind() == TPreviewPages::TKind::Graphics)
    PaintPdf(painter, sheet);
  else
    PaintText(painter, sheet);
}

// Fixed-pitch lines at the page's pitch: a character cell is 1/cpi inch wide and the lines
// 1/lpi inch apart, as the printer or a fixed-pitch view of the file places them.
void TPreviewWindow::PaintText(QPainter& painter, const QRect& sheet) {
  const QStringList lines = pages_.PageLines(page_);
  const double dpiX = logicalDpiX() * zoom_, dpiY = logicalDpiY() * zoom_;
  // cell is the width of a character and pitch the distance between lines, both in screen pixels.
  const double cell = dpiX / pages_.CharsPerInch(page_);
  const double pitch = dpiY / pages_.LinesPerInch(page_);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  // The smaller of cell / 0.6 and the line pitch, and at least 1. For example, at 96 dpi, zoom 1,
  // 10 cpi and 6 lpi, cell is 9.6 and pitch is 16, so the font is 16 pixels.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(cell / 0.6, pitch)))));
  const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
  // Letter spacing makes up the difference between the font's own advance, measured on 'M', and
  // the cell. Each character then starts exactly one cell after the last.
  font.setLetterSpacing(QFont::AbsoluteSpacing, cell - advance);
  painter.save();
  // A printer puts the characters on the line in the order they come, whatever the direction of
  // the user's language: no bidirectional reordering of the spaces, digits and letters.
  painter.setLayoutDirection(Qt::LeftToRight);
  // Keeps lines longer than the sheet from drawing over the background.
  painter.setClipRect(sheet);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const double ascent = QFontMetricsF(font).ascent();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const double top = sheet.top() + i * pitch;
    // Lines whose top falls below the sheet are not drawn.
    if (top > sheet.bottom()) break;
    // Places the baseline one ascent below the line's top.
    painter.drawText(QPointF(sheet.left(), top + ascent), kLeftToRightOverride + lines[i]);
  }
  painter.restore();
}

// A PDF page is drawn at the screen's own pixels (twice as many on a screen at scale 2), and only
// the part of it in sight with a margin around: at a high zoom the whole page would take tens of
// megabytes, twice over while poppler hands it across.
void TPreviewWindow::PaintPdf(QPainter& painter, const QRect& sheet) {
  const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
  const QRect seen = view_->visibleRegion().boundingRect();
  // When nothing of the view is visible, the whole sheet counts as needed.
  const QRect wanted = seen.isEmpty() ? sheet : seen & sheet;
  const QRect need = wanted.translated(-sheet.topLeft());
  if (renderedPage_ != page_ || renderedSize_ != sheet.size() || renderedRatio_ != ratio ||
      (!rendered_.isNull() && !renderedPart_.contains(need))) {
    rendered_ = QImage();
    renderedPart_ = QRect();
    const QString file = pages_.PdfFile(page_);
    // Pages in the same chunk share one loaded document, so the file is loaded again only when the
    // chunk changes.
    if (file != pdfFile_ || !pdf_) {
      pdf_ = Poppler::Document::load(file);
      pdfFile_ = file;
      if (pdf_) {
        pdf_->setRenderHint(Poppler::Document::Antialiasing);
        pdf_->setRenderHint(Poppler::Document::TextAntialiasing);
      }
    }
    if (pdf_ && !need.isEmpty()) {
      if (std::unique_ptr<Poppler::Page> page = pdf_->page(pages_.PdfIndex(page_))) {
        // The part in sight, an eighth of the view more on each side so that a small scroll
        // needs no new rendering; in device pixels, whole ones.
        const int marginX = seen.width() / 8, marginY = seen.height() / 8;
        const QRect part =
            need.adjusted(-marginX, -marginY, marginX, marginY) & QRect(QPoint(0, 0), sheet.size());
        const QSizeF points = page->pageSizeF();
        // Device pixels are rounded outward. For example, at ratio 1.5 a part starting at 33 and
        // 101 wide becomes 49 and 152.
        const QRect device(static_cast<int>(std::floor(part.x() * ratio)),
                           static_cast<int>(std::floor(part.y() * ratio)),
                           static_cast<int>(std::ceil(part.width() * ratio)),
                           static_cast<int>(std::ceil(part.height() * ratio)));
        // poppler takes a resolution in dpi, and the page size is in points (1/72 inch), so this
        // resolution makes the whole page exactly as large as the sheet in device pixels. For
        // example, A4 (595.3 points) on a 794-pixel sheet at ratio 2 gives about 192 dpi, of which
        // only the device rectangle is rendered.
        rendered_ = page->renderToImage(72.0 * sheet.width() * ratio / points.width(),
                                        72.0 * sheet.height() * ratio / points.height(), device.x(),
                                        device.y(), device.width(), device.height());
        // With its pixel ratio set, the image is drawn at its logical size.
        rendered_.setDevicePixelRatio(ratio);
        renderedPart_ = part;
        // The rounded device origin, in logical pixels, so that the image lands on the device
        // pixel it was rendered for.
        renderedOrigin_ = QPointF(device.x() / ratio, device.y() / ratio);
      }
    }
    // Recorded even when nothing was rendered, so the same failure is not rendered again on each
    // paint.
    renderedPage_ = page_;
    renderedSize_ = sheet.size();
    renderedRatio_ = ratio;
  }
  if (rendered_.isNull()) {
    painter.setPen(Qt::darkGray);
    // Shows the page number from 1 with a notice that the page cannot be shown.
    painter.drawText(sheet, Qt::AlignCenter, QorText(TQorText::PreviewCannotShow).arg(page_ + 1));
    return;
  }
  painter.drawImage(QPointF(sheet.topLeft()) + renderedOrigin_, rendered_);
}

}  // namespace qor
