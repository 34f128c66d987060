// The dialog's form: its controls and their reactions, the texts of the table of localisable texts,
// the focus order and keys, and the modal run that confirms or cancels.
#include "dialogs/DiPrint.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>

#include "dialogs/DiPrintLimits.h"
#include "dialogs/ui_DiPrint.h"
#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"
#include "platform/system/CodePage.h"
#include "platform/system/Finalization.h"
#include "texts/QorConst.h"

using namespace qor;

namespace {

QFont DialogFont(int pixels = 11, bool bold = false) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// A small printer, and Qt's greyed form of it when the button is disabled.
QIcon PrinterIcon() {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 7, 5);
  p.setBrush(QColor(128, 128, 128));
  p.drawRect(1, 6, 13, 6);
  p.setBrush(Qt::white);
  p.drawRect(4, 10, 7, 4);
  return QIcon(picture);
}

TDialPrint* gDialPrint = nullptr;

}  // namespace

TDialPrint::TDialPrint(QWidget* parent) : TForm(parent), ui_(new Ui::TDialPrint) {
  ui_->setupUi(this);
#define QOR_BIND(name) name = ui_->name
  QOR_BIND(OKBtn);
  QOR_BIND(CancelBtn);
  QOR_BIND(PreviewBtn);
  QOR_BIND(PageControl1);
  QOR_BIND(TabSheetCommon);
  QOR_BIND(TabSheetPage);
  QOR_BIND(TabSheetNumbering);
  QOR_BIND(TabSheetText);
  QOR_BIND(RadioGroupMode);
  QOR_BIND(GroupBoxRange);
  QOR_BIND(RadioButtonAll);
  QOR_BIND(RadioButtonPages);
  QOR_BIND(EditPages);
  QOR_BIND(LabelExamplePages);
  QOR_BIND(EditFilename);
  QOR_BIND(SpeedButton1);
  QOR_BIND(LabelCopies);
  QOR_BIND(SpinEditCopies);
  QOR_BIND(BitBtnPrinter);
  QOR_BIND(LabelPrinter);
  QOR_BIND(LabelTitle);
  QOR_BIND(MemoTitle);
  QOR_BIND(GroupBoxSize);
  QOR_BIND(ComboBoxPapers);
  QOR_BIND(RadioGroupOrient);
  QOR_BIND(LabelWidth);
  QOR_BIND(SpinEditPageWidth);
  QOR_BIND(LabelHeight);
  QOR_BIND(SpinEditPageHeight);
  QOR_BIND(GroupBoxMargins);
  QOR_BIND(LabelTop);
  QOR_BIND(SpinEditTop);
  QOR_BIND(LabelLeft);
  QOR_BIND(SpinEditLeft);
  QOR_BIND(LabelRight);
  QOR_BIND(SpinEditRight);
  QOR_BIND(LabelBottom);
  QOR_BIND(SpinEditBottom);
  QOR_BIND(CheckBoxWOPages);
  QOR_BIND(CheckBoxNumbering);
  QOR_BIND(GroupBoxPosition);
  QOR_BIND(ComboBoxV);
  QOR_BIND(ComboBoxH);
  QOR_BIND(CheckBoxNumFirstPage);
  QOR_BIND(LabelFirstPage);
  QOR_BIND(SpinEditNumPage);
  QOR_BIND(LabelFormat);
  QOR_BIND(EditNumFormat);
  QOR_BIND(LabelNumFont);
  QOR_BIND(BitBtnNumFont);
  QOR_BIND(RadioGroupText);
  QOR_BIND(GroupBoxGraphics);
  QOR_BIND(LabelTitleFont);
  QOR_BIND(BitBtnHeaderFont);
  QOR_BIND(LabelTextFont);
  QOR_BIND(BitBtnTextFont);
  QOR_BIND(LabelInterval);
  QOR_BIND(EditInterval);
  QOR_BIND(SpinButton1);
#undef QOR_BIND

  // The form description.
  setObjectName("DialPrint");
  setFont(DialogFont());
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(328, 228);
  Position = TPosition::poScreenCenter;
  SpeedButton1->setFont(DialogFont(13, true));
  LabelPrinter->setFont(DialogFont(11, true));
  CheckBoxNumbering->setFont(DialogFont(13, true));
  BitBtnPrinter->setIcon(PrinterIcon());
  SpinEditCopies->SetBounds(1, 99);
  SpinEditCopies->SetValue(1);
  SpinEditNumPage->SetBounds(1, INT32_MAX);
  SpinEditNumPage->SetValue(1);
  for (TSpinEdit* edit : {SpinEditPageWidth, SpinEditPageHeight, SpinEditTop, SpinEditLeft,
                          SpinEditRight, SpinEditBottom})
    edit->SetBounds(0, kMaxMillimetres);
  SpinEditPageWidth->SetValue(210);
  SpinEditPageHeight->SetValue(297);
  SpinEditTop->SetValue(20);
  SpinEditLeft->SetValue(15);
  SpinEditRight->SetValue(15);
  SpinEditBottom->SetValue(20);
  MemoTitle->setTabChangesFocus(true);       // Tab moves on; Enter starts a new line
  SpinButton1->setFocusPolicy(Qt::NoFocus);  // its arrows are clicked; the edit takes the keys
  AddPageKeys();
  SetTabOrders();

  // Reactions.
  connect(OKBtn, &QPushButton::clicked, this, HandlerSlot([this] { Confirm(); }));
  connect(CancelBtn, &QPushButton::clicked, this,
          HandlerSlot([this] { SetModalResult(mrCancel); }));
  EditInterval->installEventFilter(this);
  connect(SpinButton1, &TSpinButton::UpClick, this,
          HandlerSlot([this] { SpinButton1UpClick(SpinButton1); }));
  connect(SpinButton1, &TSpinButton::DownClick, this,
          HandlerSlot([this] { SpinButton1DownClick(SpinButton1); }));
  connect(BitBtnPrinter, &QPushButton::clicked, this,
          HandlerSlot([this] { BitBtnPrinterClick(BitBtnPrinter); }));
  connect(ComboBoxPapers, &QComboBox::activated, this,
          HandlerSlot([this] { ComboBoxPapersChange(ComboBoxPapers); }));
  connect(RadioGroupOrient, &TRadioGroup::Click, this,
          HandlerSlot([this] { RadioGroupOrientClick(RadioGroupOrient); }));
  connect(SpinEditPageWidth, &TSpinEdit::Change, this,
          HandlerSlot([this] { SpinEditPageWidthChange(SpinEditPageWidth); }));
  connect(SpinEditPageHeight, &TSpinEdit::Change, this,
          HandlerSlot([this] { SpinEditPageWidthChange(SpinEditPageHeight); }));
  connect(BitBtnHeaderFont, &QPushButton::clicked, this,
          HandlerSlot([this] { BitBtnHeaderFontClick(BitBtnHeaderFont); }));
  connect(BitBtnTextFont, &QPushButton::clicked, this,
          HandlerSlot([this] { BitBtnTextFontClick(BitBtnTextFont); }));
  connect(BitBtnNumFont, &QPushButton::clicked, this,
          HandlerSlot([this] { BitBtnNumFontClick(BitBtnNumFont); }));
  connect(EditPages, &QLineEdit::textChanged, this,
          HandlerSlot([this] { EditPagesChange(EditPages); }));
  connect(EditFilename, &QLineEdit::textChanged, this,
          HandlerSlot([this] { EditFilenameChange(EditFilename); }));
  connect(SpeedButton1, &QToolButton::clicked, this,
          HandlerSlot([this] { SpeedButton1Click(SpeedButton1); }));
  connect(PreviewBtn, &QPushButton::clicked, this,
          HandlerSlot([this] { PreviewBtnClick(PreviewBtn); }));

  FormCreate(this);
  NameControls();
  SetTabOrders();  // again, now that the radio groups have their buttons
  // Set once every control exists, so that all take the form's font. Groups drawn as the form was
  // designed for: the frame line through the middle of the caption, the items below it; radio items
  // with the narrow gap their designed widths allow.
  setStyleSheet(
      QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
                     "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0px 2px; }"
                     "QRadioButton { spacing: 2px; }"));
  AutoSizeLabels();
}

// Labels size themselves to their texts, but for the printer's name and the two margin labels,
// which keep their size.
void TDialPrint::AutoSizeLabels() {
  for (QLabel* label : findChildren<QLabel*>())
    if (label != LabelPrinter && label != LabelTop && label != LabelBottom) AutoSizeLabel(label);
}

TDialPrint::~TDialPrint() {
  FormDestroy(this);
  delete ui_;
}

void TDialPrint::SetTabOrders() {
  // A radio group takes its place in the chain with its buttons.
  auto chain = [](std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* control : widgets) {
      std::vector<QWidget*> stops{control};
      if (auto* group = qobject_cast<TRadioGroup*>(control); group && group->Button(0)) {
        stops.clear();
        for (int i = 0; group->Button(i); ++i) stops.push_back(group->Button(i));
      }
      for (QWidget* widget : stops) {
        if (previous) setTabOrder(previous, widget);
        previous = widget;
      }
    }
  };
  chain({OKBtn, CancelBtn, PreviewBtn, PageControl1});
  chain({RadioGroupMode, RadioButtonAll, RadioButtonPages, EditPages, SpinEditCopies, MemoTitle,
         BitBtnPrinter, EditFilename, SpeedButton1});
  chain({SpinEditTop, SpinEditLeft, SpinEditRight, SpinEditBottom, ComboBoxPapers,
         SpinEditPageWidth, SpinEditPageHeight, RadioGroupOrient, CheckBoxWOPages});
  chain({CheckBoxNumbering, ComboBoxV, ComboBoxH, CheckBoxNumFirstPage, SpinEditNumPage,
         EditNumFormat, BitBtnNumFont});
  chain({RadioGroupText, BitBtnHeaderFont, BitBtnTextFont, EditInterval});
}

// Texts of the table of localisable texts over those of the form description; the radio groups
// get their items here.
void TDialPrint::FormCreate(QObject*) {
  for (const TFormText& text : DialogTexts()) {
    const QString value = QorFormText(text);
    QObject* target = objectName() == text.component ? static_cast<QObject*>(this)
                                                     : findChild<QObject*>(text.component);
    if (!target) continue;
    switch (text.kind) {
      case TFormTextKind::Caption:
        if (target == this)
          setWindowTitle(value);
        else if (auto* tab = qobject_cast<QWidget*>(target); tab && PageControl1->indexOf(tab) >= 0)
          PageControl1->setTabText(PageControl1->indexOf(tab), value);
        else if (auto* group = qobject_cast<QGroupBox*>(target))
          group->setTitle(value);
        else
          target->setProperty("text", value);
        break;
      case TFormTextKind::Hint:
        target->setProperty("toolTip", value);
        break;
      case TFormTextKind::Items:
        if (auto* group = qobject_cast<TRadioGroup*>(target)) group->SetItems(value.split('\n'));
        break;
      case TFormTextKind::Text:
        target->setProperty("text", value);
        break;
      case TFormTextKind::Name:
        target->setProperty("accessibleName", value);
        break;
    }
  }
  Updating = false;
  PaperHeights.clear();
  PaperWidths.clear();
}

void TDialPrint::FormDestroy(QObject*) {
  PaperHeights.clear();
  PaperWidths.clear();
}

// A file name is stored as ANSI bytes: letters the code page lacks would turn into others ("?" or
// their plain forms), and name another file, so such a name is refused while it can be changed.
void TDialPrint::Confirm() {
  const QString name = EditFilename->text();
  if (UnicodeFromAnsi(AnsiFromUnicode(name)) != name) {
    PageControl1->setCurrentWidget(TabSheetCommon);
    EditFilename->setFocus();
    ShowMessage(
        AnsiFromUnicode(QorText(TQorText::FileNameNotInCodePage).arg(SystemCodePages().Ansi)));
    return;
  }
  if (!CopiesFit()) return;
  // Margins that leave no body would make every document fail at BeginDoc: said here, where
  // they can be changed. (The values are read as Execute stores them, with its font copies.)
  TQorPrintSet values = editing_ ? *editing_ : TQorPrintSet();
  if (NumFontCopy && TitleFontCopy && TextFontCopy) Store(values);
  if (const std::string why = NoRoomForText(values); !why.empty()) {
    PageControl1->setCurrentWidget(TabSheetPage);
    SpinEditTop->setFocus();
    ShowMessage(why);
    return;
  }
  if (!OutputFileAccepted()) return;
  SetModalResult(mrOk);
}

bool TDialPrint::Execute(TQorPrintSet& settings) {
  reactivationByOwnWindow_ = false;
  Load(settings);
  BeginEditing(settings);
  NumFontCopy = std::make_unique<TFont>(settings.NumberFont);
  TitleFontCopy = std::make_unique<TFont>(settings.TitleFont);
  TextFontCopy = std::make_unique<TFont>(settings.TextFont);
  bool confirmed = false;
  try {
    confirmed = ShowModal() == mrOk;
    if (confirmed) Store(settings);
  } catch (...) {
    EndEditing(false);
    NumFontCopy.reset();
    TitleFontCopy.reset();
    TextFontCopy.reset();
    throw;
  }
  EndEditing(confirmed);
  NumFontCopy.reset();
  TitleFontCopy.reset();
  TextFontCopy.reset();
  return confirmed;
}

void TDialPrint::keyPressEvent(QKeyEvent* event) {
  // Enter on a focused button presses that button; elsewhere it confirms, as the default button
  // does, except in the title's editor, where it starts a new line.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      focusWidget() != MemoTitle) {
    if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
        button && (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
      return button->click();
    return CallHandler([this] { Confirm(); });
  }
  TForm::keyPressEvent(event);
}

// Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the previous one,
// wherever the focus is.
void TDialPrint::AddPageKeys() {
  auto turn = [this](int by) {
    const int count = PageControl1->count();
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + by + count) % count);
  };
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn] { turn(+1); });
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn] { turn(-1); });
}

bool TDialPrint::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditInterval && IsExit(event))
    CallHandler([this] { EditIntervalExit(EditInterval); });
  if (watched == EditInterval && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      (key == Qt::Key_Up ? SpinButton1->UpButton() : SpinButton1->DownButton())->click();
      return true;
    }
  }
  return TForm::eventFilter(watched, event);
}

TDialPrint& DialPrint() {
  if (!gDialPrint) {
    CheckNotFinalized("DialPrint");
    gDialPrint = new TDialPrint;
    AddFinalizer(TFinalizationStage::Dialogs, [] {
      delete gDialPrint;
      gDialPrint = nullptr;
    });
  }
  return *gDialPrint;
}
