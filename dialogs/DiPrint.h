#pragma once

/// @file
/// The print setup dialog: edits one TQorPrintSet on four pages (Common, Page Setup, Numbering,
/// Text), with the printer and paper choice. Link QorPrint::DiPrint; a QApplication must exist.
/// Its texts are those of the translation installed when it is made (InstallQorTranslations).

// Set aside X11's macros for the Qt and library headers below (put back at the end).
// clang-format off
#include "../platform/system/ForeignMacrosOff.h"
// clang-format on

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../platform/forms/Controls.h"
#include "../platform/forms/Forms.h"
#include "../print/QorPrint.h"

/// @cond INTERNAL
namespace Ui {
class TDialPrint;
}
/// @endcond

/// The print setup dialog. Programs use the one instance, DialPrint(), and call Execute; the
/// controls and handlers below Execute are the dialog's working parts, public for its tests.
class TDialPrint : public qor::TForm {
  Q_OBJECT

 public:
  /// Builds the dialog and its controls; it stays hidden until Execute.
  explicit TDialPrint(QWidget* parent = nullptr);
  ~TDialPrint() override;

  /// Shows the dialog modally, filled from settings, and answers true when the user confirmed
  /// with OK: settings then hold the edited values. On Cancel, Escape or closing the window it
  /// answers false and settings are unchanged. OK is refused, with a message, while the file
  /// name has characters the ANSI code page lacks. Choosing a printer in the dialog makes it the
  /// current printer at once, whatever the answer. A failure inside the dialog (of the printer
  /// setup, say) is shown to the user in a message box, not raised.
  bool Execute(TQorPrintSet& settings);
  /// A font as the dialog shows it: "Courier New, 12", "Arial, 14, Bold, Italic"; empty for no
  /// font.
  static std::string FontDescription(const qor::TFont* font);
  /// Reads the interval field, adds step, keeps the value within 0.5 to 100 and writes it back; a
  /// text that is not a number becomes "1" and the step is not applied.
  void StepInterval(double step);

  /// Shows the current printer's name and fills the paper list with its papers.
  void RefreshPrinterPapers();
  /// Selects the paper of the entered width, height and orientation (within 1 mm), or the last
  /// entry of the paper list when none matches.
  void SelectPaperForSize();
  /// Opens the font dialog on font and copies the choice into it when the user confirms.
  void EditFont(qor::TFont& font);

  /// The caller's code that prints one copy of its document (as for QorPreview). When set, the
  /// "Preview" button is enabled: it takes the dialog's values into the settings as OK would,
  /// shows the preview, and "Print" there confirms the dialog. A dialog that is then cancelled
  /// gives the settings back as they were.
  std::function<void()> OnPreview;

  /// The services the dialog works through: the printer object whose list it shows and whose
  /// current printer it sets, and the font, file and printer setup dialogs it opens. The
  /// program's own (DefaultPrintContext()) unless SetContext gave others.
  const qor::TPrintContext& Context() const { return context_; }
  /// Works through the given services from now on (takes effect at the next Execute).
  void SetContext(const qor::TPrintContext& context) { context_ = context; }

  /// @cond INTERNAL
  // Controls.
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* PreviewBtn;
  QTabWidget* PageControl1;
  QWidget* TabSheetCommon;
  QWidget* TabSheetPage;
  QWidget* TabSheetNumbering;
  QWidget* TabSheetText;
  qor::TRadioGroup* RadioGroupMode;
  QGroupBox* GroupBoxRange;
  QRadioButton* RadioButtonAll;
  QRadioButton* RadioButtonPages;
  QLineEdit* EditPages;
  QLabel* LabelExamplePages;
  QLineEdit* EditFilename;
  QToolButton* SpeedButton1;
  QLabel* LabelCopies;
  qor::TSpinEdit* SpinEditCopies;
  QPushButton* BitBtnPrinter;
  QLabel* LabelPrinter;
  QLabel* LabelTitle;
  QPlainTextEdit* MemoTitle;
  QGroupBox* GroupBoxSize;
  QComboBox* ComboBoxPapers;
  qor::TRadioGroup* RadioGroupOrient;
  QLabel* LabelWidth;
  qor::TSpinEdit* SpinEditPageWidth;
  QLabel* LabelHeight;
  qor::TSpinEdit* SpinEditPageHeight;
  QGroupBox* GroupBoxMargins;
  QLabel* LabelTop;
  qor::TSpinEdit* SpinEditTop;
  QLabel* LabelLeft;
  qor::TSpinEdit* SpinEditLeft;
  QLabel* LabelRight;
  qor::TSpinEdit* SpinEditRight;
  QLabel* LabelBottom;
  qor::TSpinEdit* SpinEditBottom;
  QCheckBox* CheckBoxWOPages;
  QCheckBox* CheckBoxNumbering;
  QGroupBox* GroupBoxPosition;
  QComboBox* ComboBoxV;
  QComboBox* ComboBoxH;
  QCheckBox* CheckBoxNumFirstPage;
  QLabel* LabelFirstPage;
  qor::TSpinEdit* SpinEditNumPage;
  QLabel* LabelFormat;
  QLineEdit* EditNumFormat;
  QLabel* LabelNumFont;
  QPushButton* BitBtnNumFont;
  qor::TRadioGroup* RadioGroupText;
  QGroupBox* GroupBoxGraphics;
  QLabel* LabelTitleFont;
  QPushButton* BitBtnHeaderFont;
  QLabel* LabelTextFont;
  QPushButton* BitBtnTextFont;
  QLabel* LabelInterval;
  QLineEdit* EditInterval;
  qor::TSpinButton* SpinButton1;

  // State.
  std::string PrinterDevice;
  std::string PrinterPort;
  std::vector<std::string> PaperHeights;  // tenths of a millimetre, as decimal texts
  std::vector<std::string> PaperWidths;
  bool Updating = false;
  std::unique_ptr<qor::TFont> NumFontCopy, TitleFontCopy, TextFontCopy;  // only while Execute runs
  std::string SaveDialogFileName;  // the last name chosen in the save-file dialog
  static constexpr const char* SaveDialogDefaultExt = "txt";

  // Event handlers.
  void FormCreate(QObject* Sender);
  void FormDestroy(QObject* Sender);
  void EditIntervalExit(QObject* Sender);
  void SpinButton1UpClick(QObject* Sender);
  void SpinButton1DownClick(QObject* Sender);
  void BitBtnPrinterClick(QObject* Sender);
  void ComboBoxPapersChange(QObject* Sender);
  void RadioGroupOrientClick(QObject* Sender);
  void SpinEditPageWidthChange(QObject* Sender);
  void BitBtnHeaderFontClick(QObject* Sender);
  void BitBtnTextFontClick(QObject* Sender);
  void BitBtnNumFontClick(QObject* Sender);
  void EditPagesChange(QObject* Sender);
  void EditFilenameChange(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);
  void PreviewBtnClick(QObject* Sender);

 protected:
  void FormActivate() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // OK, unless the file name has letters that the ANSI code page lacks.
  void Confirm();
  // Checks of OK (DiPrintChecks.cpp); each tells the user why it refuses.
  bool CopiesFit();
  bool OutputFileAccepted();
  void Load(const TQorPrintSet& settings);
  void Store(TQorPrintSet& settings);
  void SetPrintRange(int16_t range);
  void SetTabOrders();
  void AddPageKeys();
  void AutoSizeLabels();
  // Mnemonics' fields and the names screen readers announce (DiPrintAccessible.cpp).
  void NameControls();
  void ShowFontDescription(QLabel* label, const qor::TFont* font);
  void ShowCurrentPrinter(bool clearWhenNone);

  // The preview (DiPrintPreview.cpp): the settings being edited, and what they held before a
  // preview stored the controls into them.
  void BeginEditing(TQorPrintSet& settings);
  void EndEditing(bool confirmed);
  TQorPrintSet* editing_ = nullptr;
  std::unique_ptr<TQorPrintSet> beforePreview_;

  // The common dialogs of the context.
  qor::TCommonDialogs& Dialogs() const;

  qor::TPrintContext context_;
  Ui::TDialPrint* ui_;
  bool reactivationByOwnWindow_ = false;
  /// @endcond
};

/// The program's dialog, made on first use and freed by the finalization (after the
/// application's forms). Raises std::logic_error when called after the finalization.
TDialPrint& DialPrint();

#include "../platform/system/ForeignMacrosOn.h"
