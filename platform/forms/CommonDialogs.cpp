/*
 * Supplies the Qt font, save-file and printer setup dialogs behind one replaceable program object,
 * and builds the entries of the printer list. CommonDialogs() and SetCommonDialogs() both reach
 * the object through TheDialogs(), which is given MakeQtCommonDialogs as its maker and
 * TFinalizationStage::Platform as its stage. Each dialog runs through ExecModal and changes its
 * arguments, or the printer's index, only when the user accepts. The printer list is built in
 * Printer()'s order, so an entry's index is a printer index.
 */
#include "platform/forms/CommonDialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/forms/Activation.h"
#include "platform/forms/FontChooser.h"
#include "platform/printer/Printer.h"
#include "platform/system/CodePage.h"
#include "platform/system/Finalization.h"

namespace qor {

// Entry i stands for printer i: a default printer "Office" whose state is "Paused" reads "Office
// (default) — Paused", and an empty state adds nothing.
QStringList PrinterChoiceItems() {
  const std::vector<std::string> names = Printer().Printers();
  const int defaultIndex = Printer().DefaultPrinterIndex();
  QStringList items;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    QString item = UnicodeFromAnsi(names[i]);
    if (i == defaultIndex) item += QDialog::tr(" (default)");
    const std::string state = Printer().PrinterState(i);
    if (!state.empty()) item += QStringLiteral(" \u2014 ") + UnicodeFromAnsi(state);
    items << item;
  }
  return items;
}

namespace {

class TQtCommonDialogs : public TCommonDialogs {
 public:
  bool FontDialog(QWidget* parent, TFont& font) override {
    TFontChooser chooser(parent, font);
    if (ExecModal(chooser) != QDialog::Accepted) return false;
    font = chooser.Chosen();
    return true;
  }

  bool SaveDialog(QWidget* parent, const std::string& defaultExt, QString& fileName) override {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromStdString(defaultExt));
    // The dialog does not ask before overwriting an existing file; whether to overwrite is left to
    // the caller.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    // An accepted dialog with no selected file still answers false and leaves fileName as it was.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().first();
    return true;
  }

  bool PrinterSetupDialog(QWidget* parent) override {
    QDialog dialog(parent);
    dialog.setWindowTitle(QDialog::tr("Printer setup"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* caption = new QLabel(QDialog::tr("Printer:"), &dialog);
    layout->addWidget(caption);
    auto* printers = new QComboBox(&dialog);
    // A screen reader reads the chosen printer as the list's name; the caption labels it.
    caption->setBuddy(printers);
    printers->addItems(PrinterChoiceItems());
    // A long printer name does not widen the window: it is shortened in the middle, and shown
    // whole as a tooltip.
    printers->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    printers->setMinimumContentsLength(40);
    printers->view()->setTextElideMode(Qt::ElideMiddle);
    for (int i = 0; i < printers->count(); ++i)
      printers->setItemData(i, printers->itemText(i), Qt::ToolTipRole);
    auto showWhole = [printers] { printers->setToolTip(printers->currentText()); };
    QObject::connect(printers, &QComboBox::currentIndexChanged, printers, showWhole);
    // The accessible name is the caption's translated text without its colon.
    printers->setAccessibleName(QDialog::tr("Printer:").remove(u':'));
    // Setting the index fires currentIndexChanged only if the index changes, so showWhole is
    // called once more below to cover the entry that was already current.
    printers->setCurrentIndex(Printer().PrinterIndex());
    showWhole();
    layout->addWidget(printers);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (ExecModal(dialog) != QDialog::Accepted) return false;
    // The list was filled in printer order, so the list index is the printer index.
    Printer().SetPrinterIndex(printers->currentIndex());
    return true;
  }
};

TProgramObject<TCommonDialogs>& TheDialogs() {
  // Built on the first call and never deleted, so it is not destroyed along with other statics at
  // exit.
  static auto& dialogs = *new TProgramObject<TCommonDialogs>(
      "CommonDialogs", TFinalizationStage::Platform, MakeQtCommonDialogs);
  return dialogs;
}

}  // namespace

std::unique_ptr<TCommonDialogs> MakeQtCommonDialogs() {
  return std::make_unique<TQtCommonDialogs>();
}

TCommonDialogs& CommonDialogs() {
  return TheDialogs().Get();
}

std::unique_ptr<TCommonDialogs> SetCommonDialogs(std::unique_ptr<TCommonDialogs> dialogs) {
  return TheDialogs().Set(std::move(dialogs));
}

}  // namespace qor
