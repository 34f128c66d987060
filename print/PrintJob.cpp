// The job object: its own copy of the settings, its own printer object and spooler, and an engine
// that reads its text as UTF-8; copies made as its destination needs them.
#include "print/PrintJob.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/printer/Cups.h"
#include "platform/printer/SystemPrinter.h"
#include "platform/system/CodePage.h"
#include "print/JobPrinter.h"
#include "print/JobSpooler.h"
#include "print/Messages.h"
#include "print/OpenDocuments.h"
#include "print/PageGeometry.h"
#include "print/PageSelection.h"
#include "print/PrintJobPreview.h"

namespace qor {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("PrintJob", text);
}

thread_local bool previewing = false;

// The engine shares unlocked program-wide state: its documents run on one thread, that of the
// application object, or without one the thread of the program's first job.
bool OnProgramThread() {
  if (QCoreApplication* application = QCoreApplication::instance())
    return QThread::currentThread() == application->thread();
  static std::mutex lock;
  static std::optional<std::thread::id> first;
  std::lock_guard<std::mutex> hold(lock);
  if (!first) first = std::this_thread::get_id();
  return *first == std::this_thread::get_id();
}

[[noreturn]] void Raise(PrintError code, const QString& message) {
  throw PrintException(code, message);
}

// The engine's messages are ANSI bytes of the translated texts.
QString EngineMessage(const char* ansi) {
  return UnicodeFromAnsi(ansi);
}

// Why no file can be made in the folder of a PDF file, naming the file the caller gave, as a text
// file's error does (the printer object that writes PDF files names the folder); empty when one
// can be made.
QString PdfFolderError(const QString& path) {
  const QByteArray probe = QFile::encodeName(QFileInfo(path).absolutePath()) + "/.qorprint-XXXXXX";
  std::string name = probe.toStdString();
  const int fd = ::mkstemp(name.data());
  if (fd >= 0) {
    ::close(fd);
    ::unlink(name.c_str());
    return {};
  }
  const QString reason = QString::fromLocal8Bit(std::strerror(errno));
  return QorText(TQorText::ErrorOpeningDocumentFile) +
         QStringLiteral(" \"%1\": %2").arg(path, reason);
}

// Lines as the engine takes them: they end at "\n" or "\r\n" (one at the very end ends the last
// line and adds none), sent on as CR LF.
std::string EngineLines(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith(u'\n')) text.chop(1);
  text.replace(u'\n', QStringLiteral("\r\n"));
  return text.toUtf8().toStdString();
}

// The record of a document's text, for the copies of a PDF file that follow the first.
class TextLog {
 public:
  TextLog() : file_(std::tmpfile()) {}
  ~TextLog() {
    if (file_) std::fclose(file_);
  }
  bool Ok() const { return file_ != nullptr; }
  void Text(const std::string& text) { Put('T', text); }
  void NewPage() { Put('P', {}); }
  // Calls text or newPage for each entry in order.
  template <class OnText, class OnPage>
  void Replay(OnText onText, OnPage onPage) {
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) Failed();
    std::string text;
    for (;;) {
      char kind;
      uint64_t size;
      if (std::fread(&kind, 1, 1, file_) != 1) break;
      if (std::fread(&size, sizeof size, 1, file_) != 1) Failed();
      text.resize(size);
      if (size && std::fread(text.data(), 1, size, file_) != size) Failed();
      if (kind == 'T')
        onText(text);
      else
        onPage();
    }
    if (std::ferror(file_)) Failed();
  }

 private:
  void Put(char kind, const std::string& text) {
    const uint64_t size = text.size();
    if (std::fwrite(&kind, 1, 1, file_) != 1 || std::fwrite(&size, sizeof size, 1, file_) != 1 ||
        std::fwrite(text.data(), 1, text.size(), file_) != text.size())
      Failed();
  }
  // In the ANSI page, as the engine's messages that the job's failures go through are.
  [[noreturn]] static void Failed() {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
    throw EPrinterError(AnsiFromUnicode(
        Tr(QT_TRANSLATE_NOOP("PrintJob", "Cannot keep the document for its copies: %1"))
            .arg(reason)));
  }
  std::FILE* file_;
};

// Appends the file's first `size` bytes to it `times` times; 0 or the error number.
int RepeatFile(const std::string& path, int times) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return errno;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  int error = size < 0 ? errno : 0;
  char buffer[65536];
  for (int copy = 0; copy < times && error == 0; ++copy) {
    for (off_t done = 0; done < size && error == 0;) {
      const ssize_t n = ::pread(fd, buffer, std::min<off_t>(sizeof buffer, size - done), done);
      if (n <= 0) {
        error = n < 0 ? errno : EIO;
        break;
      }
      for (ssize_t written = 0; written < n;) {
        const ssize_t w = ::write(fd, buffer + written, n - written);
        if (w < 0) {
          error = errno;
          break;
        }
        written += w;
      }
      done += n;
    }
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

namespace detail {

PreviewScope::PreviewScope() : previous_(previewing) {
  previewing = true;
}

PreviewScope::~PreviewScope() {
  previewing = previous_;
}

}  // namespace detail

PrintException::PrintException(PrintError code, const QString& message)
    : code_(code), message_(message), utf8_(message.toStdString()) {}

Destination Destination::printer(const QString& name) {
  return Destination(Kind::Printer, name, {});
}

Destination Destination::pdfFile(const QString& path) {
  return Destination(Kind::PdfFile, path, {});
}

Destination Destination::textFile(const QString& path, const std::string& codePage) {
  return Destination(Kind::TextFile, path, codePage);
}

struct PrintJob::Private {
  explicit Private(const Destination& d) : destination(d), printer(system) {}

  void CheckThread() const;
  void CheckActive() const;
  template <class Step>
  void Run(Step step, PrintError failure);
  void Abandon() noexcept;
  void BeginCopy();
  void EndDocument();
  // A line or page that cannot be written: the file or the connection to the server failed.
  static PrintError Failure() { return PrintError::WriteFailed; }
  // An engine message, naming the destination where it names the work file.
  QString Message(const char* ansi) const;
  // Gives the finished text file its name; 0 or the error number.
  int PublishTextFile();

  Destination destination;
  std::thread::id owner = std::this_thread::get_id();
  bool preview = previewing;
  TQorPrintSet settings;
  TSystemPrinter system;
  JobPrinter printer;
  std::unique_ptr<JobSpooler> spooler;  // text mode to a printer
  std::unique_ptr<TextLog> log;         // a PDF file of several copies
  int copies = 1;
  bool active = false;
  QString outputFile, printerName;
  // A text file is written under a hidden name beside it and named when it is whole, so that a
  // file of that name stays as it was until then, and after a failure or abort.
  std::string workFile;
  std::vector<int> jobs;
  std::function<void(const TQorProgress&)> handler;
  std::atomic<bool> cancelRequested{false};
  TQorPrinter engine;  // last: it goes first, while what it prints through still exists
};

void PrintJob::Private::CheckThread() const {
  if (std::this_thread::get_id() != owner)
    Raise(PrintError::WrongThread,
          Tr(QT_TRANSLATE_NOOP(
              "PrintJob",
              "A print job is used only on the thread that made it (the thread of the Qt "
              "application object)")));
}

void PrintJob::Private::CheckActive() const {
  CheckThread();
  if (!active)
    Raise(PrintError::Finished,
          Tr(QT_TRANSLATE_NOOP("PrintJob", "The print job has already ended")));
}

// A step of the open document; any failure abandons it, leaving nothing behind.
template <class Step>
void PrintJob::Private::Run(Step step, PrintError failure) {
  CheckActive();
  try {
    if (cancelRequested) throw EPrintCancelled();
    step();
  } catch (const EPrintCancelled&) {
    Abandon();
    Raise(PrintError::Cancelled, Tr(QT_TRANSLATE_NOOP("PrintJob", "Printing was cancelled")));
  } catch (const PrintException&) {
    Abandon();
    throw;
  } catch (const std::exception& error) {
    const QString message = Message(error.what());
    Abandon();
    Raise(failure, message);
  }
}

// The engine keeps nothing of a document stopped by its progress report: a document is stopped
// so (its end's first report raises) before it is abandoned, whatever failed.
void PrintJob::Private::Abandon() noexcept {
  active = false;
  log.reset();
  try {
    if (engine.Printing()) {
      if (!engine.Cancelled()) {
        std::function<void(const TQorProgress&)> previous = std::move(engine.OnProgress);
        engine.OnProgress = [](const TQorProgress&) { throw EPrintCancelled(); };
        try {
          engine.EndDoc();
        } catch (...) {
        }
        engine.OnProgress = std::move(previous);
      }
      if (engine.Printing()) engine.Abort();
    }
    if (system.Printing()) system.Abort();  // between the copies of a PDF file
  } catch (...) {
  }
  if (!workFile.empty()) ::unlink(workFile.c_str());
}

// The engine names the file it writes, the work file beside the caller's, and the printer, in the
// ANSI page, where a character of a name the page lacks became another: the caller's names stand
// there. A printer's name is put back only between the quotes the languages set names in.
QString PrintJob::Private::Message(const char* ansi) const {
  QString message = EngineMessage(ansi);
  if (!workFile.empty()) {
    const QString work = QFile::decodeName(workFile.c_str());
    message.replace(EngineMessage(AnsiFromUnicode(work).c_str()), outputFile);
    message.replace(work, outputFile);
  }
  if (const QString ansiName = EngineMessage(AnsiFromUnicode(printerName).c_str());
      ansiName != printerName) {
    static const std::pair<const char16_t*, const char16_t*> kQuotes[] = {
        {u"\"", u"\""}, {u"\u201e", u"\u201c"}, {u"\u00ab", u"\u00bb"}};
    for (const auto& [open, close] : kQuotes)
      message.replace(QString::fromUtf16(open) + ansiName + QString::fromUtf16(close),
                      QString::fromUtf16(open) + printerName + QString::fromUtf16(close));
  }
  return message;
}

int PrintJob::Private::PublishTextFile() {
  if (copies > 1)
    if (const int error = RepeatFile(workFile, copies - 1); error != 0) return error;
  if (::rename(workFile.c_str(), QFile::encodeName(outputFile).constData()) != 0) return errno;
  return 0;
}

// Opens the engine's document (the first copy, or a further copy of a PDF file).
void PrintJob::Private::BeginCopy() {
  if (!engine.BeginDoc(&settings)) {
    const QString why = Message(engine.LastError().c_str());
    if (destination.kind() == Destination::Kind::Printer)
      Raise(PrintError::PrinterUnavailable, why);
    if (destination.kind() == Destination::Kind::PdfFile)
      if (const QString folderError = PdfFolderError(outputFile); !folderError.isEmpty())
        Raise(PrintError::FileNotWritable, folderError);
    if (settings.Mode == qmGraphics &&
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      Raise(PrintError::InvalidSettings, why);
    Raise(PrintError::FileNotWritable, why);
  }
  // The job ends its own document: the program's end is not to finish it behind its back.
  DocumentClosed(&engine);
}

void PrintJob::Private::EndDocument() {
  if (!log) {
    engine.EndDoc();
    return;
  }
  printer.SetJoining(true);
  try {
    engine.EndDoc();
    for (int copy = 2; copy <= copies; ++copy) {
      BeginCopy();
      log->Replay([this](const std::string& text) { engine.Print(text); },
                  [this] { engine.NewPage(); });
      printer.SetJoining(copy < copies);
      engine.EndDoc();
    }
  } catch (...) {
    printer.SetJoining(false);
    throw;
  }
  printer.SetJoining(false);
}

PrintJob::PrintJob(const TQorPrintSet& settings, const Destination& destination,
                   const QString& title)
    : d(std::make_unique<Private>(destination)) {
  if (!OnProgramThread())
    Raise(PrintError::WrongThread,
          Tr(QT_TRANSLATE_NOOP(
              "PrintJob",
              "A print job runs on the thread of the Qt application object only: the engine "
              "shares its fonts, code pages and open documents with the rest of the program")));
  TQorPrintSet& s = d->settings;
  s = settings;
  // One conversion of the settings' ANSI strings: the job's engine reads UTF-8.
  s.Title = title.isNull() ? Utf8FromAnsi(settings.Title) : title.toUtf8().toStdString();
  s.NumberFormat = Utf8FromAnsi(settings.NumberFormat);
  s.Pages = Utf8FromAnsi(settings.Pages);
  for (TFont* font : {&s.TitleFont, &s.TextFont, &s.NumberFont})
    font->Name = Utf8FromAnsi(font->Name);
  // Landscape is the sheet turned: its longer side across, whichever way round the sizes came.
  if (!s.Portrait && s.PageWidth < s.PageHeight) std::swap(s.PageWidth, s.PageHeight);

  switch (destination.kind()) {
    case Destination::Kind::PdfFile:
      s.Mode = qmGraphics;
      break;
    case Destination::Kind::TextFile:
      s.Mode = qmFile;
      break;
    case Destination::Kind::Printer:
      if (s.Mode == qmFile)
        Raise(PrintError::InvalidSettings,
              Tr(QT_TRANSLATE_NOOP(
                  "PrintJob",
                  "File mode writes a file, not to a printer: give the job a text file")));
      break;
  }
  if (s.Mode > qmFile)
    Raise(PrintError::InvalidSettings,
          Tr(QT_TRANSLATE_NOOP("PrintJob", "The output mode %1 is not known")).arg(s.Mode));
  if (s.Copies < 1)
    Raise(PrintError::InvalidSettings,
          Tr(QT_TRANSLATE_NOOP("PrintJob", "The number of copies must be 1 or more")));
  if (s.PrintRange == 1) {
    std::vector<std::string> pages;
    if (ParsePageList(&s, pages) <= 0)
      Raise(PrintError::InvalidSettings,
            Tr(QT_TRANSLATE_NOOP("PrintJob", "The page list \"%1\" names no page"))
                .arg(QString::fromStdString(s.Pages)));
  }
  if (s.Mode == qmGraphics && !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    Raise(PrintError::InvalidSettings,
          Tr(QT_TRANSLATE_NOOP(
              "PrintJob",
              "Graphics printing needs a QGuiApplication or QApplication object: create one in "
              "main before printing")));
  d->copies = d->preview ? 1 : s.Copies;
  if (d->preview) s.Copies = 1;

  const std::string target = QFile::encodeName(destination.target()).toStdString();
  const QString absolute = QFileInfo(destination.target()).absoluteFilePath();
  switch (destination.kind()) {
    case Destination::Kind::Printer: {
      const cups::TDestinations known = cups::Destinations();
      if (!known.reached)
        Raise(PrintError::PrinterUnavailable,
              Tr(QT_TRANSLATE_NOOP("PrintJob", "The print server cannot be reached: %1"))
                  .arg(QString::fromStdString(known.error)));
      const cups::TDestination* printer = known.Find(target);
      if (!printer)
        Raise(PrintError::PrinterNotFound,
              Tr(QT_TRANSLATE_NOOP("PrintJob", "There is no printer \"%1\""))
                  .arg(destination.target()));
      if (!printer->accepting)
        Raise(PrintError::PrinterUnavailable,
              Tr(QT_TRANSLATE_NOOP("PrintJob", "The printer \"%1\" is not accepting jobs"))
                  .arg(destination.target()));
      d->system.SetPrinterName(target);
      if (s.Mode == qmText) d->spooler = std::make_unique<JobSpooler>(d->copies);
      d->printerName = destination.target();
      break;
    }
    case Destination::Kind::PdfFile: {
      d->system.SetPrinterName(kPrintToPdf);
      d->system.SetPdfFile(QFile::encodeName(absolute).toStdString());
      if (d->copies > 1) {
        d->log = std::make_unique<TextLog>();
        if (!d->log->Ok())
          Raise(PrintError::WriteFailed,
                Tr(QT_TRANSLATE_NOOP("PrintJob", "Cannot keep the document for its copies: %1"))
                    .arg(std::strerror(errno)));
      }
      d->outputFile = absolute;
      break;
    }
    case Destination::Kind::TextFile: {
      static std::atomic<unsigned> serial{0};
      const QFileInfo file(absolute);
      d->workFile =
          QFile::encodeName(file.absolutePath() + QStringLiteral("/.") + file.fileName() +
                            QStringLiteral(".%1-%2.part").arg(::getpid()).arg(serial.fetch_add(1)))
              .toStdString();
      if (d->preview) d->workFile.clear();
      s.FileName = d->preview ? QFile::encodeName(absolute).toStdString() : d->workFile;
      d->engine.SetFileCodePage(destination.codePage());
      d->outputFile = absolute;
      break;
    }
  }

  // Measured on the job's own printer (graphics mode: its resolution).
  if (const std::string why = NoRoomForText(s, d->printer); !why.empty())
    Raise(PrintError::NoRoomForText, EngineMessage(why.c_str()));
  d->engine.SetContext({d->spooler.get(), &d->printer});
  d->engine.SetTextEncoding(TextEncoding::Utf8);
  Private* p = d.get();
  d->engine.OnProgress = [p](const TQorProgress& progress) {
    if (p->cancelRequested) throw EPrintCancelled();
    if (p->handler) p->handler(progress);
  };
  d->BeginCopy();
  d->active = true;
}

PrintJob::~PrintJob() {
  if (d->active) d->Abandon();
}

// A form feed ends the page without a line of its own: "\f" alone turns the page, "" prints an
// empty line.
void PrintJob::print(const QString& text) {
  const QStringList parts = text.split(u'\f');
  d->Run(
      [&] {
        for (qsizetype i = 0; i < parts.size(); ++i) {
          if (i > 0) {
            if (d->log) d->log->NewPage();
            d->engine.NewPage();
          }
          if (parts[i].isEmpty() && parts.size() > 1) continue;
          const std::string lines = EngineLines(parts[i]);
          if (d->log) d->log->Text(lines);
          d->engine.Print(lines);
        }
      },
      d->Failure());
}

void PrintJob::print(std::string_view utf8) {
  print(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void PrintJob::newPage() {
  d->Run(
      [&] {
        if (d->log) d->log->NewPage();
        d->engine.NewPage();
      },
      d->Failure());
}

bool PrintJob::morePages() const {
  return d->active && d->engine.MorePages();
}

void PrintJob::finish() {
  const bool toPrinter = d->destination.kind() == Destination::Kind::Printer;
  const std::string nothing = AnsiFromUnicode(QorText(TQorText::NothingToPrint));
  try {
    d->Run([&] { d->EndDocument(); }, toPrinter ? PrintError::JobFailed : PrintError::WriteFailed);
  } catch (const PrintException& error) {
    // A file cut short is no document: what a failed end left is removed (Abandon removed it
    // after a failure on the way).
    if (!d->workFile.empty() && error.code() != PrintError::Finished &&
        error.code() != PrintError::WrongThread)
      ::unlink(d->workFile.c_str());
    if (error.message() == UnicodeFromAnsi(nothing))
      Raise(PrintError::InvalidSettings, error.message());
    throw;
  }
  d->active = false;
  if (!d->workFile.empty()) {
    if (const int error = d->PublishTextFile(); error != 0) {
      ::unlink(d->workFile.c_str());
      Raise(PrintError::WriteFailed, Tr(QT_TRANSLATE_NOOP("PrintJob", "Cannot write \"%1\": %2"))
                                         .arg(d->outputFile, std::strerror(error)));
    }
  }
  if (d->spooler) d->jobs = d->spooler->EndedJobs();
  if (toPrinter && d->settings.Mode == qmGraphics && d->system.LastJob() > 0)
    d->jobs = {d->system.LastJob()};
}

void PrintJob::abort() noexcept {
  if (std::this_thread::get_id() != d->owner) {
    cancel();
    return;
  }
  if (d->active) d->Abandon();
}

void PrintJob::cancel() noexcept {
  d->cancelRequested = true;
}

bool PrintJob::isActive() const {
  return d->active;
}

QString PrintJob::outputFile() const {
  return d->preview ? QString() : d->outputFile;
}

QString PrintJob::printerName() const {
  return d->printerName;
}

std::vector<int> PrintJob::serverJobs() const {
  return d->jobs;
}

QString PrintJob::lostCharacters() const {
  return d->engine.DocumentLostCharacters();
}

void PrintJob::setProgressHandler(std::function<void(const TQorProgress&)> handler) {
  d->CheckThread();
  d->handler = std::move(handler);
}

TQorProgress PrintJob::progress() const {
  return d->engine.Progress();
}

TQorPrinter& PrintJob::engine() {
  return d->engine;
}

}  // namespace qor
