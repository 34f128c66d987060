#include "platform/forms/DBNavigator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStyleOptionFocusRect>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

#include "platform/db/BusyWait.h"
#include "platform/forms/Activation.h"
#include "platform/forms/Application.h"
#include "platform/system/CodePage.h"

namespace qor {

namespace {

struct ButtonLook {
  const char* glyph;
  const char* hint;
};

constexpr ButtonLook kLooks[TDBNavigator::kButtons] = {
    {"|\u25C0", QT_TRANSLATE_NOOP("TDBNavigator", "First record")},
    {"\u25C0", QT_TRANSLATE_NOOP("TDBNavigator", "Prior record")},
    {"\u25B6", QT_TRANSLATE_NOOP("TDBNavigator", "Next record")},
    {"\u25B6|", QT_TRANSLATE_NOOP("TDBNavigator", "Last record")},
    {"+", QT_TRANSLATE_NOOP("TDBNavigator", "Insert record")},
    {"\u2212", QT_TRANSLATE_NOOP("TDBNavigator", "Delete record")},
    {"\u25B2", QT_TRANSLATE_NOOP("TDBNavigator", "Edit record")},
    {"\u2713", QT_TRANSLATE_NOOP("TDBNavigator", "Post edit")},
    {"\u2715", QT_TRANSLATE_NOOP("TDBNavigator", "Cancel edit")},
    {"\u21BB", QT_TRANSLATE_NOOP("TDBNavigator", "Refresh data")},
};

// A navigator's button: it takes no focus itself, but shows the navigator's while it is the
// button that the keys press.
class TNavigatorButton : public QToolButton {
 public:
  using QToolButton::QToolButton;
  bool showsFocus = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionToolButton button;
    initStyleOption(&button);
    // A colour scheme whose disabled texts are its enabled ones (as a palette set up role by role
    // for every group comes out) would show a button the state disables as enabled: its symbol
    // then takes a colour halfway to the button's.
    QPalette& colours = button.palette;
    const QColor text = colours.color(QPalette::Active, QPalette::ButtonText);
    if (colours.color(QPalette::Disabled, QPalette::ButtonText) == text) {
      const QColor face = colours.color(QPalette::Disabled, QPalette::Button);
      colours.setColor(QPalette::Disabled, QPalette::ButtonText,
                       QColor((text.red() + face.red()) / 2, (text.green() + face.green()) / 2,
                              (text.blue() + face.blue()) / 2));
    }
    painter.drawComplexControl(QStyle::CC_ToolButton, button);
    if (!showsFocus) return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(3, 3, -3, -3);
    option.backgroundColor = palette().color(QPalette::Button);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
  }
};

}  // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
  for (int i = 0; i < kButtons; ++i) {
    auto* button = new TNavigatorButton(this);
    button->setText(QString::fromUtf8(kLooks[i].glyph));
    // The catalogs name the class without its namespace (the context tr() would give is
    // "qor::TDBNavigator"), as the translations of the library always have.
    button->setToolTip(QCoreApplication::translate("TDBNavigator", kLooks[i].hint));
    button->setAccessibleName(
        QCoreApplication::translate("TDBNavigator", kLooks[i].hint));  // not its symbol
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this,
            HandlerSlot([this, i] { BtnClick(static_cast<TNavigateBtn>(i)); }));
    buttons_[i] = button;
  }
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(QCoreApplication::translate("TDBNavigator", "Record navigator"));
  UpdateButtons();
}

// The keys go to the nearest enabled button from index in the direction of step (or stay where
// they are when none is enabled that way); only the button they go to shows the focus, and only
// while the navigator has it.
void TDBNavigator::FocusButton(int index, int step) {
  for (int i = index; i >= 0 && i < kButtons; i += step)
    if (buttons_[i]->isEnabled()) {
      focused_ = static_cast<TNavigateBtn>(i);
      break;
    }
  for (int i = 0; i < kButtons; ++i) {
    auto* button = static_cast<TNavigatorButton*>(buttons_[i]);
    const bool shows = hasFocus() && i == focused_;
    if (button->showsFocus != shows) {
      button->showsFocus = shows;
      button->update();
    }
  }
}

// A focused button that the state disabled gives the keys to its nearest enabled neighbour.
void TDBNavigator::KeepFocusOnAnEnabledButton() {
  const int at = focused_;
  FocusButton(at, +1);
  if (!buttons_[focused_]->isEnabled()) FocusButton(at, -1);
}

void TDBNavigator::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  KeepFocusOnAnEnabledButton();
}

void TDBNavigator::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  KeepFocusOnAnEnabledButton();
}

void TDBNavigator::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      return FocusButton(focused_ - 1, -1);
    case Qt::Key_Right:
    case Qt::Key_Down:
      return FocusButton(focused_ + 1, +1);
    case Qt::Key_Home:
      return FocusButton(0, +1);
    case Qt::Key_End:
      return FocusButton(kButtons - 1, -1);
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (event->modifiers() & ~Qt::KeypadModifier) break;
      if (buttons_[focused_]->isEnabled()) buttons_[focused_]->click();
      return;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void TDBNavigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width() / kButtons;
  for (int i = 0; i < kButtons; ++i)
    buttons_[i]->setGeometry(i * w, 0, i == kButtons - 1 ? width() - i * w : w, height());
}

void TDBNavigator::SetDataSource(TDataSource* source) {
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  if (source_) connect(source_, &TDataSource::DataSetReplaced, this, [this] { Connect(); });
  Connect();
}

void TDBNavigator::Connect() {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  connected_ = source_ ? source_->DataSet() : nullptr;
  if (connected_)
    for (auto signal : {&TDataSet::DataSetChanged, &TDataSet::Scrolled, &TDataSet::StateChanged,
                        &TDataSet::RecordChanged})
      connections_.push_back(connect(connected_, signal, this, [this] { UpdateButtons(); }));
  UpdateButtons();
}

void TDBNavigator::UpdateButtons() {
  TDataSet* dataSet = connected_;
  const bool active = dataSet && dataSet->Active();
  const bool editing = active && (dataSet->State() == TDataSetState::dsEdit ||
                                  dataSet->State() == TDataSetState::dsInsert);
  const bool canModify = active && dataSet->CanModify();
  const bool upEnabled = active && !dataSet->Bof();
  const bool downEnabled = active && !dataSet->Eof();
  const bool enabled[kButtons] = {upEnabled,
                                  upEnabled,
                                  downEnabled,
                                  downEnabled,
                                  canModify,
                                  canModify && !dataSet->IsEmpty(),
                                  canModify && !editing,
                                  editing,
                                  editing,
                                  active || (dataSet && dataSet->OpenFailed())};
  for (int i = 0; i < kButtons; ++i) buttons_[i]->setEnabled(enabled[i]);
  KeepFocusOnAnEnabledButton();
}

void TDBNavigator::BtnClick(TNavigateBtn which) {
  TDataSet* dataSet = connected_;
  // One click is one wait at most for a table another program is writing, however many steps
  // it takes.
  TBusyWaitScope busyWait;
  // Refresh opens a dataset that failed to open (a table locked at start-up): the way back
  // without a restart.
  if (which == nbRefresh && dataSet && !dataSet->Active() && dataSet->OpenFailed())
    return dataSet->Open();
  if (!dataSet || !dataSet->Active()) return;
  switch (which) {
    case nbFirst:
      return dataSet->First();
    case nbPrior:
      return dataSet->Prior();
    case nbNext:
      return dataSet->Next();
    case nbLast:
      return dataSet->Last();
    case nbInsert:
      return dataSet->Insert();
    case nbDelete:
      if (!ConfirmDelete || ConfirmedDelete(dataSet)) dataSet->Delete();
      return;
    case nbEdit:
      return dataSet->Edit();
    case nbPost:
      return dataSet->Post();
    case nbCancel:
      return dataSet->Cancel();
    case nbRefresh:
      return dataSet->Refresh();
  }
}

// Asks before the current record is deleted, naming it by its first fields; Cancel is the default
// answer, so an Enter pressed by habit deletes nothing.
bool TDBNavigator::ConfirmedDelete(TDataSet* dataSet) {
  QStringList shown;
  for (int i = 0; i < std::min(2, dataSet->FieldCount()); ++i)
    if (TField* field = dataSet->Fields(i))
      shown << UnicodeFromAnsi(field->DisplayLabel()) + QStringLiteral(" ") +
                   UnicodeFromAnsi(field->DisplayText());
  const QString record = shown.join(QStringLiteral(", "));
  QMessageBox box(
      QMessageBox::Question, QCoreApplication::applicationName(),
      record.isEmpty()
          ? QCoreApplication::translate("TDBNavigator", "Delete record?")
          : QCoreApplication::translate("TDBNavigator", "Delete the record %1?").arg(record),
      QMessageBox::Ok | QMessageBox::Cancel, window());
  box.setDefaultButton(QMessageBox::Cancel);
  return ExecModal(box) == QMessageBox::Ok;
}

}  // namespace qor
