#include "platform/printer/SystemPrinter.h"

#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/printer/DeviceDataCache.h"
#include "platform/printer/PdfFile.h"
#include "platform/printer/Reasons.h"
#include "platform/system/CodePage.h"
#include "platform/system/EInOutError.h"
#include "platform/system/Waits.h"

namespace qor {

namespace {

// A printer without paper data of its own ("Print to PDF", a raw queue): A4 at 600 dpi with no
// unprintable edge.
constexpr int kDefaultWidth = 21000;  // 1/100 mm
constexpr int kDefaultLength = 29700;
constexpr int kDefaultDpi = 600;

// "Print to PDF" writes into the current directory.
std::string CurrentFolder() {
  std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
  if (!folder)
    throw EInOutError(
        ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Cannot find the current folder: %1"),
                   SystemErrorArg(errno)));
  return folder.get();
}

EInOutError NotPrinting() {
  return EInOutError(ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Printer is not printing")));
}

// The folder of a file the program named: a file without one is in the current directory.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return CurrentFolder();
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

TSystemPrinter::TSystemPrinter() = default;
TSystemPrinter::~TSystemPrinter() = default;

const cups::TDestinations& TSystemPrinter::Destinations() {
  // One answer of the server's list serves for WaitBounds().listFresh: long enough for a dialog
  // opening or the start of a job, short enough that a printer added meanwhile shows next time.
  const auto now = WaitClock().Now();
  if (!asked_ || now - destinationsAt_ >= WaitBounds().listFresh) {
    destinations_ = cups::Destinations();
    if (destinations_.reached) knownDefault_ = destinations_.DefaultName();
    destinationsAt_ = now;
    asked_ = true;
    cups::ForgetDeviceData();  // the papers are asked again with the list
  }
  return destinations_;
}

std::vector<std::string> TSystemPrinter::Printers() {
  std::vector<std::string> printers;
  const cups::TDestinations& destinations = Destinations();
  for (const cups::TDestination& d : destinations.list) printers.push_back(d.name);
  // The current printer stays listed when the server no longer lists it, so it stays current.
  const std::string current = chosen_.empty() ? knownDefault_ : chosen_;
  if (!current.empty() && current != kPrintToPdf && !destinations.Find(current))
    printers.push_back(current);
  printers.push_back(kPrintToPdf);
  return printers;
}

// "Print to PDF" stands in only when nothing was chosen and the server names no default, or
// never could be asked.
std::string TSystemPrinter::CurrentName() {
  if (!chosen_.empty()) return chosen_;
  Destinations();
  return knownDefault_.empty() ? kPrintToPdf : knownDefault_;
}

int TSystemPrinter::PrinterIndex() {
  const std::vector<std::string> printers = Printers();
  const std::string current = CurrentName();
  for (std::size_t i = 0; i < printers.size(); ++i)
    if (printers[i] == current) return static_cast<int>(i);
  return static_cast<int>(printers.size()) - 1;
}

void TSystemPrinter::SetPrinterIndex(int index) {
  const std::vector<std::string> printers = Printers();
  if (index < 0 || index >= static_cast<int>(printers.size()))
    throw EInOutError(ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Printer selected is not valid")));
  chosen_ = printers[index];
}

std::string TSystemPrinter::PrinterState(int index) {
  const std::vector<std::string> printers = Printers();
  if (index < 0 || index >= static_cast<int>(printers.size())) return {};
  auto text = [](const char* source) {
    return AnsiFromUnicode(QCoreApplication::translate("Platform", source));
  };
  if (printers[index] == kPrintToPdf) return text(QT_TRANSLATE_NOOP("Platform", "PDF file"));
  const cups::TDestinations& destinations = Destinations();
  const cups::TDestination* d = destinations.Find(printers[index]);
  if (!d)
    return text(destinations.reached ? QT_TRANSLATE_NOOP("Platform", "not found")
                                     : QT_TRANSLATE_NOOP("Platform", "not reachable"));
  if (!d->accepting) return text(QT_TRANSLATE_NOOP("Platform", "rejecting jobs"));
  switch (d->state) {
    case cups::TDestination::TState::Printing:
      return text(QT_TRANSLATE_NOOP("Platform", "printing"));
    case cups::TDestination::TState::Paused:
      return text(QT_TRANSLATE_NOOP("Platform", "paused"));
    default:
      return text(QT_TRANSLATE_NOOP("Platform", "idle"));
  }
}

int TSystemPrinter::DefaultPrinterIndex() {
  const std::vector<std::string> printers = Printers();
  const std::string name = Destinations().DefaultName();
  for (std::size_t i = 0; i < printers.size(); ++i)
    if (!name.empty() && printers[i] == name) return static_cast<int>(i);
  return -1;
}

void TSystemPrinter::GetPrinter(std::string& device, std::string& driver, std::string& port,
                                THandle& deviceMode) {
  device = CurrentName();
  driver.clear();
  port.clear();
  deviceMode = 0;
}

void TSystemPrinter::SetPaperSize(int width, int height) {
  paperWidth_ = width > 0 && height > 0 ? width : 0;
  paperHeight_ = width > 0 && height > 0 ? height : 0;
}

std::shared_ptr<const cups::TDeviceAnswer> TSystemPrinter::DeviceData() {
  const std::string name = CurrentName();
  if (name == kPrintToPdf) return std::make_shared<const cups::TDeviceAnswer>();
  Destinations();  // a fresh list forgets the papers too
  return cups::KnownDeviceData(name);
}

std::optional<cups::TMedia> TSystemPrinter::Paper() {
  const bool chosen = paperWidth_ > 0;
  cups::TMedia wanted;
  wanted.width = chosen ? paperWidth_ * 100 : kDefaultWidth;
  wanted.length = chosen ? paperHeight_ * 100 : kDefaultLength;
  const std::shared_ptr<const cups::TDeviceAnswer> known = DeviceData();
  const std::optional<cups::TDeviceData>& data = known->data;
  // "Print to PDF", a raw queue and a printer out of reach: the chosen size, without edges.
  if (!data || data->Raw()) return wanted;
  if (!chosen) return data->media[data->defaultIndex];
  // The size edits hold whole millimetres: a paper matches within less than one.
  auto matches = [&](const cups::TMedia& m) {
    return std::abs(m.width - wanted.width) < 100 && std::abs(m.length - wanted.length) < 100;
  };
  if (matches(data->media[data->defaultIndex])) return data->media[data->defaultIndex];
  for (const cups::TMedia& m : data->media)
    if (matches(m)) return m;
  // A size of the user's own (fan-fold paper, say), where the printer takes it.
  if (data->custom && data->custom->Holds(wanted.width, wanted.length)) {
    const cups::TCustomSizes& c = *data->custom;
    const std::string size = std::to_string(paperWidth_) + "x" + std::to_string(paperHeight_);
    return cups::TMedia{size + " mm", wanted.width, wanted.length, c.left,
                        c.right,      c.top,        c.bottom,      "Custom." + size + "mm"};
  }
  return std::nullopt;
}

TSystemPrinter::Measures TSystemPrinter::CurrentMeasures() {
  std::optional<cups::TMedia> paper = Paper();
  if (!paper) {  // none of the chosen size: the job will not start; the default sheet meanwhile
    paper.emplace();
    paper->width = kDefaultWidth;
    paper->length = kDefaultLength;
  }
  const cups::TMedia& m = *paper;
  const std::shared_ptr<const cups::TDeviceAnswer> known = DeviceData();
  const std::optional<cups::TDeviceData>& data = known->data;
  // The job is drawn into a PDF at one resolution for both axes: a printer that prints at
  // 600 x 300 dpi gets its pages drawn at 600, and its driver scales them.
  const int dpi = data && !data->Raw() ? std::max(data->dpiX, data->dpiY) : kDefaultDpi;
  Measures result{m.width - m.left - m.right,
                  m.length - m.top - m.bottom,
                  dpi,
                  m.left,
                  m.top,
                  m.right,
                  m.bottom};
  // Landscape turns the sheet a quarter counterclockwise: the top edge comes to the left, the
  // left edge to the bottom.
  if (orientation_ == TPrinterOrientation::poLandscape) {
    std::swap(result.width, result.height);
    result = {result.width, result.height, dpi, m.top, m.right, m.bottom, m.left};
  }
  return result;
}

TDeviceMetrics TSystemPrinter::Metrics() {
  const Measures m = CurrentMeasures();
  return {m.width / 100,
          m.height / 100,
          m.dpi,
          m.dpi,
          static_cast<int>(int64_t{m.left} * m.dpi / 2540),
          static_cast<int>(int64_t{m.top} * m.dpi / 2540)};
}

int TSystemPrinter::GetDeviceCaps(int index) {
  const TDeviceMetrics m = Metrics();
  switch (index) {
    case HORZSIZE:
      return m.PrintableWidthMm;
    case VERTSIZE:
      return m.PrintableHeightMm;
    case LOGPIXELSX:
      return m.PixelsPerInchX;
    case LOGPIXELSY:
      return m.PixelsPerInchY;
    case PHYSICALOFFSETX:
      return m.OffsetX;
    case PHYSICALOFFSETY:
      return m.OffsetY;
    default:
      return 0;
  }
}

std::string TSystemPrinter::Title() {
  return titleUtf8_ ? AnsiFromUtf8(title_) : title_;
}

void TSystemPrinter::SetOrientation(TPrinterOrientation orientation) {
  orientation_ = orientation;
}

int TSystemPrinter::PageWidth() {
  const Measures m = CurrentMeasures();
  return static_cast<int>(int64_t{m.width} * m.dpi / 2540);
}

int TSystemPrinter::PageHeight() {
  const Measures m = CurrentMeasures();
  return static_cast<int>(int64_t{m.height} * m.dpi / 2540);
}

struct TSystemPrinter::Job {
  std::string destination;
  std::string folder;                  // "Print to PDF": where the finished file goes
  std::unique_ptr<TPdfWorkFile> work;  // "Print to PDF": the file drawn into
  QTemporaryFile file;                 // a CUPS destination: the PDF to submit
  QFile output;                        // what Qt's engine writes into, checked at the end
  std::unique_ptr<QPdfWriter> writer;  // drawn through QPainter; else only for the metrics
  QPainter painter;
  QBuffer nowhere;  // what the metrics writer would write into
  std::unique_ptr<TPdfDocument> document;
  int copies = 1;
  QString title;
  std::string media;      // the paper's keyword for the server
  std::string shownName;  // the file's name in errors: the work file of "Print to PDF" has none
  std::string file_;      // "Print to PDF": the file the program named; empty: after the title
};

void TSystemPrinter::BeginDoc() {
  if (job_) throw EInOutError(ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Printing in progress")));
  // Qt's fonts and painters abort the process without a GUI application object.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw EInOutError(ReasonAnsi(QT_TRANSLATE_NOOP(
        "Platform",
        "Graphics printing needs a QGuiApplication or QApplication object: create one in main "
        "before printing")));
  const std::string destination = CurrentName();
  const std::optional<cups::TMedia> paper = Paper();
  if (destination != kPrintToPdf) {
    const QString printer = Utf8Arg(destination);  // the server's names and words are UTF-8
    const std::shared_ptr<const cups::TDeviceAnswer> known = DeviceData();
    const std::optional<cups::TDeviceData>& data = known->data;
    if (!data)
      throw EInOutError(
          ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Printer \"%1\" cannot be reached: %2"), printer,
                     Utf8Arg(known->error)));
    if (data->Raw())
      throw EInOutError(ReasonAnsi(
          QT_TRANSLATE_NOOP("Platform",
                            "Printer \"%1\" takes raw data only and cannot print graphics"),
          printer));
    const cups::TDestination* listed = Destinations().Find(destination);
    if (listed && !listed->accepting && listed->stateMessage.empty())
      throw EInOutError(ReasonAnsi(
          QT_TRANSLATE_NOOP("Platform", "Printer \"%1\" is not accepting jobs"), printer));
    if (listed && !listed->accepting)
      throw EInOutError(
          ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Printer \"%1\" is not accepting jobs: %2"),
                     printer, Utf8Arg(listed->stateMessage)));
    if (!paper)
      throw EInOutError(
          ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Printer \"%1\" has no paper of %2 x %3 mm"),
                     printer, NumberArg(paperWidth_), NumberArg(paperHeight_)));
  }
  auto job = std::make_unique<Job>();
  job->media = paper->keyword;
  job->destination = destination;
  job->copies = copies_;
  job->title = titleUtf8_ ? JobTitle(QString::fromStdString(title_)) : JobTitle(title_);
  QString output;
  if (destination == kPrintToPdf) {
    job->file_ = pdfFile_;
    job->folder = pdfFile_.empty() ? CurrentFolder() : FolderOf(pdfFile_);
    job->work = std::make_unique<TPdfWorkFile>(job->folder);
    output = QFile::decodeName(job->work->Path().c_str());
    job->shownName =
        !pdfFile_.empty()
            ? pdfFile_
            : job->folder + "/" + PdfBaseName(job->title, FileNameMax(job->folder)) + ".pdf";
  } else {
    if (!job->file.open())
      throw EInOutError(
          ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Cannot create the print file: %1"),
                     job->file.errorString()));
    job->file.close();
    output = job->file.fileName();
    job->shownName = QFile::encodeName(output).toStdString();
  }

  const Measures m = CurrentMeasures();
  const cups::TMedia& media = *paper;
  const bool landscape = orientation_ == TPrinterOrientation::poLandscape;
  const QPageLayout layout(
      QPageSize(QSizeF(media.width / 100.0, media.length / 100.0), QPageSize::Millimeter),
      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      // In the sheet's orientation, as the device metrics give them.
      QMarginsF(m.left / 100.0, m.top / 100.0, m.right / 100.0, m.bottom / 100.0),
      QPageLayout::Millimeter);
  if (!canvas_) canvas_ = std::make_unique<TQtCanvas>();
  if (!throughQPainter_) {
    const TPdfDocument::Layout pdfLayout = TPdfDocument::LayoutOf(layout, m.dpi);
    job->document = std::make_unique<TPdfDocument>(QFile::encodeName(output).toStdString(),
                                                   pdfLayout, job->title);
    job->document->SetShownName(job->shownName);
    job->writer = std::make_unique<QPdfWriter>(&job->nowhere);
    job->writer->setResolution(m.dpi);
    job->writer->setPageLayout(layout);
    canvas_->Begin(job->document.get(), job->writer.get(), m.dpi);
    job_ = std::move(job);
    return;
  }
  // Qt's engine ignores failed writes; its file is ours, so that they are seen.
  job->output.setFileName(output);
  if (!job->output.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EInOutError(
        ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Cannot write the print file %1: %2"),
                   Utf8Arg(job->shownName), job->output.errorString()));
  job->writer = std::make_unique<QPdfWriter>(&job->output);
  job->writer->setResolution(m.dpi);
  job->writer->setTitle(job->title);
  job->writer->setCreator("QorPrint");
  job->writer->setPageLayout(layout);
  if (!job->painter.begin(job->writer.get()))
    throw EInOutError(ReasonAnsi(QT_TRANSLATE_NOOP("Platform", "Cannot start the print job")));
  canvas_->Begin(&job->painter, job->writer.get(), m.dpi);
  job_ = std::move(job);
}

void TSystemPrinter::NewPage() {
  if (!job_) throw NotPrinting();
  if (job_->document)
    job_->document->NewPage();
  else
    job_->writer->newPage();
}

void TSystemPrinter::EndDoc() {
  if (!job_) throw NotPrinting();
  std::unique_ptr<Job> job = std::move(job_);
  canvas_->End();
  if (job->document) {
    job->document->Close();
  } else {
    job->painter.end();
    // A write that failed once (a full disk) leaves a PDF with a part missing, whatever the
    // later writes did: the error is looked at before closing, which would clear it.
    const bool written = job->output.error() == QFileDevice::NoError && job->output.flush();
    const QString error = job->output.errorString();
    job->output.close();
    if (!written || job->output.error() != QFileDevice::NoError)
      // Qt often says no more than "Unknown error" of a failed write.
      throw EInOutError(ReasonAnsi(
          QT_TRANSLATE_NOOP("Platform",
                            "Cannot write the print file %1: not all of it was written (%2)"),
          Utf8Arg(job->shownName), written ? job->output.errorString() : error));
  }
  if (job->destination == kPrintToPdf && !job->file_.empty()) {
    job->work->PublishAs(job->file_);
    return;
  }
  if (job->destination == kPrintToPdf) {
    const std::string base = PdfBaseName(job->title, FileNameMax(job->folder));
    job->work->Publish(base);
    return;
  }
  const QString title = job->title.isEmpty() ? QStringLiteral("QorPrint") : job->title;
  lastJob_ = cups::SubmitPdf(job->destination, job->file.fileName().toStdString(),
                             title.toStdString(), job->copies, job->media);
}

// Nothing of an abandoned job reaches a printer or stays on disk.
void TSystemPrinter::Abort() {
  if (!job_) return;
  std::unique_ptr<Job> job = std::move(job_);
  canvas_->End();
  if (!job->document) job->painter.end();
}

TCanvas& TSystemPrinter::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TQtCanvas>();
  return *canvas_;
}

}  // namespace qor
