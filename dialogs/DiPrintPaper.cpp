// Paper and printer choice: the current printer's papers, the paper that fits the entered size, and
// the printer setup.
#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "dialogs/DiPrint.h"
#include "platform/forms/CommonDialogs.h"
#include "platform/printer/PaperCapabilities.h"
#include "platform/printer/Printer.h"
#include "platform/system/CodePage.h"

using namespace qor;

namespace {

// Sets a flag for the life of a scope, and clears it on every way out.
class TUpdating {
 public:
  explicit TUpdating(bool& flag) : flag_(flag) { flag_ = true; }
  ~TUpdating() { flag_ = false; }
  TUpdating(const TUpdating&) = delete;
  TUpdating& operator=(const TUpdating&) = delete;

 private:
  bool& flag_;
};

// Tenths of a millimetre to whole millimetres, a half going to the even neighbour.
int32_t TenthsToMillimetres(int32_t tenths) {
  const int32_t whole = tenths / 10, rest = tenths % 10;
  if (rest > 5 || (rest == 5 && whole % 2 != 0)) return whole + 1;
  return whole;
}

int32_t ToInt(const std::string& text) {
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// The papers are asked for on each activation the user makes; the one that follows a window of
// ours closing (the error display's message box, the font or printer dialog) is not one of them,
// or a failing query would show its error again each time its message box closes.
bool TDialPrint::event(QEvent* event) {
  if (event->type() == QEvent::WindowDeactivate) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this) reactivationByOwnWindow_ = true;
  }
  return TForm::event(event);
}

void TDialPrint::FormActivate() {
  if (std::exchange(reactivationByOwnWindow_, false)) return;
  try {
    RefreshPrinterPapers();
  } catch (...) {
    reactivationByOwnWindow_ = true;  // the error display's message box comes next
    throw;
  }
}

// The current printer's name, with its state when that keeps it from printing now (paused,
// rejecting jobs, not reachable); a name too long for the label is shortened with an ellipsis
// and shown whole as the label's tooltip.
void TDialPrint::ShowCurrentPrinter(bool clearWhenNone) {
  const std::vector<std::string> printers = context_.Printer().Printers();
  const int index = context_.Printer().PrinterIndex();
  if (index < 0 || index >= static_cast<int>(printers.size())) {
    if (clearWhenNone) {
      LabelPrinter->clear();
      LabelPrinter->setToolTip({});
    }
    return;
  }
  QString text = UnicodeFromAnsi(printers[index]);
  const QString state = UnicodeFromAnsi(context_.Printer().PrinterState(index));
  const QString ready[] = {QCoreApplication::translate("Platform", "idle"),
                           QCoreApplication::translate("Platform", "printing"),
                           QCoreApplication::translate("Platform", "PDF file")};
  if (!state.isEmpty() && std::find(std::begin(ready), std::end(ready), state) == std::end(ready))
    text += QStringLiteral(" (") + state + QStringLiteral(")");
  const QString shown =
      LabelPrinter->fontMetrics().elidedText(text, Qt::ElideMiddle, LabelPrinter->width());
  LabelPrinter->setText(shown);
  LabelPrinter->setToolTip(shown == text ? QString() : text);
}

void TDialPrint::RefreshPrinterPapers() {
  ShowCurrentPrinter(true);
  ComboBoxPapers->clear();
  std::string driver;
  THandle deviceMode = 0;
  context_.Printer().GetPrinter(PrinterDevice, driver, PrinterPort, deviceMode);

  PaperWidths.clear();
  PaperHeights.clear();
  for (const TPaper& paper : PaperChoice(PrinterDevice, PrinterPort)) {
    ComboBoxPapers->addItem(UnicodeFromAnsi(paper.Name));
    PaperWidths.push_back(std::to_string(paper.Width));
    PaperHeights.push_back(std::to_string(paper.Height));
  }
  SelectPaperForSize();
}

void TDialPrint::SelectPaperForSize() {
  int candidate = ComboBoxPapers->count() - 1;
  if (!SpinEditPageHeight->Text().isEmpty() && !SpinEditPageWidth->Text().isEmpty()) {
    const int64_t h = int64_t{SpinEditPageHeight->Value()} * 10;
    const int64_t w = int64_t{SpinEditPageWidth->Value()} * 10;
    const bool portrait = RadioGroupOrient->ItemIndex() == 0;
    for (std::size_t i = 0; i < PaperHeights.size(); ++i) {
      const int64_t paperWidth = ToInt(PaperWidths[i]), paperHeight = ToInt(PaperHeights[i]);
      const bool matches =
          portrait ? std::llabs(h - paperHeight) < 10 && std::llabs(w - paperWidth) < 10
                   : std::llabs(h - paperWidth) < 10 && std::llabs(w - paperHeight) < 10;
      if (matches) {
        candidate = static_cast<int>(i);
        break;
      }
    }
  }
  ComboBoxPapers->setCurrentIndex(candidate);
}

void TDialPrint::ComboBoxPapersChange(QObject*) {
  const int chosen = ComboBoxPapers->currentIndex();
  if (Updating || chosen < 0 || chosen >= ComboBoxPapers->count() - 1 ||
      chosen >= static_cast<int>(PaperWidths.size()))
    return;
  TUpdating updating(Updating);
  const int32_t w = TenthsToMillimetres(ToInt(PaperWidths[chosen]));
  const int32_t h = TenthsToMillimetres(ToInt(PaperHeights[chosen]));
  if (RadioGroupOrient->ItemIndex() == 0) {
    SpinEditPageWidth->SetValue(w);
    SpinEditPageHeight->SetValue(h);
  } else {
    SpinEditPageHeight->SetValue(w);
    SpinEditPageWidth->SetValue(h);
  }
}

void TDialPrint::RadioGroupOrientClick(QObject*) {
  const int32_t height = SpinEditPageHeight->Value();
  TUpdating updating(Updating);
  SpinEditPageHeight->SetValue(SpinEditPageWidth->Value());
  SpinEditPageWidth->SetValue(height);
}

void TDialPrint::SpinEditPageWidthChange(QObject*) {
  if (Updating) return;
  TUpdating updating(Updating);
  SelectPaperForSize();
}

void TDialPrint::BitBtnPrinterClick(QObject*) {
  auto showCurrent = [this] { ShowCurrentPrinter(false); };
  try {
    if (Dialogs().PrinterSetupDialog(this)) RefreshPrinterPapers();
  } catch (...) {
    showCurrent();
    throw;
  }
  showCurrent();
}
