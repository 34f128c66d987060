/*
 * Draws a graphics job into a chain of PDF chunk files for the preview instead of printing it.
 * BeginDoc lays out the sheet from the program's printer object and opens the first chunk. NewPage
 * adds a page to the open chunk until the chunk is full, then closes it, hands it to the pages
 * object and opens a larger one. EndDoc closes the last chunk, and Printing is true while a chunk
 * is open.
 */
#include "dialogs/PreviewPrinter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPageLayout>
#include <algorithm>

#include "platform/printer/PdfFile.h"
#include "platform/system/EInOutError.h"

namespace qor {

namespace {

constexpr int kLargestChunk = 32;  // pages

}  // namespace

TPreviewPrinter::~TPreviewPrinter() {
  canvas_.End();
}

void TPreviewPrinter::SetPaperSize(int width, int height) {
  printer_.SetPaperSize(width, height);
  // A size is kept only when both sides are positive; otherwise 0 makes BeginDoc fall back to A4
  // (210 × 297 mm).
  paperWidth_ = width > 0 && height > 0 ? width : 0;
  paperHeight_ = width > 0 && height > 0 ? height : 0;
}

// The sheet and its printable area as the program's printer object gives them, laid out as a
// job on it is.
void TPreviewPrinter::BeginDoc() {
  if (document_) throw EInOutError("Printing in progress");
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw EInOutError("Graphics printing needs a QGuiApplication or QApplication object");
  const TDeviceMetrics metrics = printer_.Metrics();
  const int dpi = std::max(1, metrics.PixelsPerInchX);
  const bool landscape = printer_.Orientation() == TPrinterOrientation::poLandscape;
  const double width = paperWidth_ > 0 ? paperWidth_ : 210;
  const double height = paperWidth_ > 0 ? paperHeight_ : 297;
  const double sheetWidth = landscape ? height : width, sheetHeight = landscape ? width : height;
  const double mmPerPixel = 25.4 / dpi;
  const double left = metrics.OffsetX * mmPerPixel;
  const double top = metrics.OffsetY * mmPerPixel;
  // Right and bottom margins are what the printable area leaves, never below 0. For example, at
  // 600 dpi with OffsetX 100 and PageWidth 4760, A4 portrait gives a left margin of 4.23 mm and a
  // right margin of 210 − 4.23 − 201.51 ≈ 4.26 mm.
  const double right = std::max(0.0, sheetWidth - left - printer_.PageWidth() * mmPerPixel);
  const double bottom = std::max(0.0, sheetHeight - top - printer_.PageHeight() * mmPerPixel);
  const QPageLayout layout(QPageSize(QSizeF(width, height), QPageSize::Millimeter),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(left, top, right, bottom), QPageLayout::Millimeter);
  layout_ = TPdfDocument::LayoutOf(layout, dpi);
  title_ = JobTitle(printer_.Title());
  // This writer only answers the canvas's questions about metrics; its output goes into an unused
  // buffer.
  metrics_ = std::make_unique<QPdfWriter>(&nowhere_);
  metrics_->setResolution(dpi);
  metrics_->setPageLayout(layout);
  chunkLimit_ = 1;
  OpenChunk();
}

void TPreviewPrinter::OpenChunk() {
  chunkPath_ = pages_.NextChunkPath();
  document_ = std::make_unique<TPdfDocument>(chunkPath_, layout_, title_);
  // Opening a chunk already starts its first page, so chunkPages_ begins at 1.
  canvas_.End();
  canvas_.Begin(document_.get(), metrics_.get(), layout_.pixelsPerInch);
  chunkPages_ = 1;
}

void TPreviewPrinter::CloseChunk() {
  canvas_.End();
  // The canvas is ended before the document is closed. The chunk reaches the pages object only
  // after Close has written it.
  std::unique_ptr<TPdfDocument> document = std::move(document_);
  document->Close();
  pages_.AddChunk(chunkPath_, chunkPages_);
}

void TPreviewPrinter::NewPage() {
  if (!document_) throw EInOutError("Printer is not printing");
  if (chunkPages_ < chunkLimit_) {
    document_->NewPage();
    ++chunkPages_;
    return;
  }
  CloseChunk();
  // Chunk limits run 1, 2, 4, 8, 16, 32, 32 and so on. A 100-page job therefore makes chunks of 1,
  // 2, 4, 8, 16, 32, 32 and 5 pages.
  chunkLimit_ = std::min(chunkLimit_ * 2, kLargestChunk);
  OpenChunk();
}

void TPreviewPrinter::EndDoc() {
  if (!document_) throw EInOutError("Printer is not printing");
  CloseChunk();
}

void TPreviewPrinter::Abort() {
  // An aborted chunk is neither closed nor handed to the pages object.
  canvas_.End();
  document_.reset();
}

}  // namespace qor
