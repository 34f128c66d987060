#include "dialogs/QorProgress.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Activation.h"
#include "print/PrintJob.h"
#include "texts/QorConst.h"

namespace qor {

namespace {

// The clock is read once per this many reports: a line of file mode takes about a microsecond,
// a clock read some tens of nanoseconds.
constexpr uint32_t kReportsPerClockCheck = 128;

}  // namespace

std::chrono::milliseconds TQorProgressWindow::ShowAfter{500};

// The window itself. Cancel, Escape and the window's close button all come here as reject(): the
// window stays up (and modal) until the document has ended, so the program's other windows take
// no input while the report winds down.
class TQorProgressWindow::TWindow : public QDialog {
 public:
  TWindow(QWidget* parent, bool& cancelled, int64_t total)
      : QDialog(parent), keysBack_(parent), cancelled_(cancelled), total_(total) {
    setObjectName("QorProgress");
    setWindowTitle(QorText(TQorText::ProgressCaption));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    page_ = new QLabel(this);
    lines_ = new QLabel(this);
    layout->addWidget(page_);
    layout->addWidget(lines_);
    if (total_ > 0) {
      bar_ = new QProgressBar(this);
      bar_->setRange(0, 1000);
      bar_->setTextVisible(false);
      layout->addWidget(bar_);
    }
    ending_label_ = new QLabel(QorText(TQorText::ProgressHandingOver), this);
    ending_label_->setObjectName("HandingOver");
    ending_label_->setWordWrap(true);
    ending_label_->hide();
    layout->addWidget(ending_label_);
    cancel_ = new QPushButton(QorText(TQorText::ProgressCancel), this);
    cancel_->setObjectName("CancelBtn");
    cancel_->setDefault(true);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, &TWindow::reject);
    setMinimumWidth(320);
  }

  void Show(const TQorProgress& progress) {
    Update(progress);
    show();
    raise();
    activateWindow();
    cancel_->setFocus();
  }

  // The document's lines are all out and it is being handed over: Cancel can no longer be
  // honoured, so it is disabled and the window says why; a new document brings it back.
  void SetEnding(bool ending) {
    if (ending == ending_) return;
    ending_ = ending;
    cancel_->setEnabled(!ending && !cancelled_);
    ending_label_->setVisible(ending);
    // The window takes the height the wrapped words need (or gives it back).
    layout()->activate();
    if (isVisible())
      resize(width(), heightForWidth(width()) > 0 ? heightForWidth(width()) : sizeHint().height());
  }

  void Update(const TQorProgress& progress) {
    const QLocale locale;
    page_->setText(QorText(TQorText::ProgressPage).arg(locale.toString(progress.Pages)));
    // A total the document has outgrown (it was announced short) is no longer shown.
    lines_->setText(total_ > 0 && progress.Lines <= total_
                        ? QorText(TQorText::ProgressLinesOf)
                              .arg(locale.toString(progress.Lines), locale.toString(total_))
                        : QorText(TQorText::ProgressLines).arg(locale.toString(progress.Lines)));
    if (bar_)
      bar_->setValue(static_cast<int>(std::min<int64_t>(progress.Lines, total_) * 1000 / total_));
  }

  void reject() override {
    if (ending_) return;  // too late: Escape and the close button do nothing either
    cancelled_ = true;
    cancel_->setEnabled(false);
  }

 private:
  TKeysReturn keysBack_;  // the window that had the keys gets them back when this one goes
  bool& cancelled_;
  int64_t total_;
  QLabel* page_ = nullptr;
  QLabel* lines_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QLabel* ending_label_ = nullptr;
  bool ending_ = false;
};

TQorProgressWindow::TQorProgressWindow(int64_t totalLines, TQorPrinter& printer)
    : FPrinter(printer),
      FPrevious(printer.OnProgress),
      FTotal(totalLines > 0 ? totalLines : 0),
      FStart(std::chrono::steady_clock::now()),
      // A program without a QApplication has no screen to show the window on (Qt would end the
      // process): its documents print as they would without the helper.
      FClosed(!qobject_cast<QApplication*>(QCoreApplication::instance())) {
  FPrinter.OnProgress = [this](const TQorProgress& progress) { Report(progress); };
}

TQorProgressWindow::TQorProgressWindow(qor::PrintJob& job, int64_t totalLines)
    : TQorProgressWindow(totalLines, job.engine()) {}

TQorProgressWindow::~TQorProgressWindow() {
  FPrinter.OnProgress = std::move(FPrevious);
  delete FWindow.data();  // null when it never showed, or when its parent already took it along
}

void TQorProgressWindow::Close() {
  FClosed = true;
  delete FWindow.data();
}

QDialog* TQorProgressWindow::Window() const {
  return FWindow.data();
}

void TQorProgressWindow::Report(const TQorProgress& progress) {
  if (FCancelled) throw EPrintCancelled();
  if (FPrevious) FPrevious(progress);
  if (FClosed) return;
  // EndDoc's first report is the last chance to stop the document: a Cancel given since the last
  // refresh (a click still among the window's events) is honoured now. Its further reports come
  // while the job is handed over, each worth a look at the clock.
  const bool lastChance = progress.Ending && !FEnding;
  FEnding = progress.Ending;
  if (!progress.Ending && ++FReports % kReportsPerClockCheck != 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (lastChance && FWindow) {
    QCoreApplication::processEvents();
    if (FCancelled) throw EPrintCancelled();
  }
  if (!FWindow) {
    if (now - FStart < ShowAfter) return;
    FWindow = new TWindow(QApplication::activeWindow(), FCancelled, FTotal);
    FWindow->SetEnding(progress.Ending);
    FWindow->Show(progress);
  } else {
    FWindow->SetEnding(progress.Ending);
    if (!lastChance && now - FLastRefresh < kRefreshEvery) return;
    FWindow->Update(progress);
  }
  // The program's windows repaint (a window moved away uncovers them) and Cancel is seen; the
  // modality keeps every other input away from them.
  QCoreApplication::processEvents();
  FLastRefresh = std::chrono::steady_clock::now();
  if (FCancelled) throw EPrintCancelled();
}

}  // namespace qor
