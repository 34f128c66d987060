#include "platform/forms/Forms.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

#include "platform/forms/Activation.h"
#include "platform/forms/Application.h"

namespace qor {

namespace {

// A form is announced to screen readers as what it is: a dialog or a window (a plain widget
// would be a "client" area).
QAccessibleInterface* FormAccessible(const QString& className, QObject* object) {
  auto* form = qobject_cast<TForm*>(object);
  if (className != QLatin1String(TForm::staticMetaObject.className()) || !form) return nullptr;
  return new QAccessibleWidget(
      form, form->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  static const bool factoryInstalled = (QAccessible::installFactory(FormAccessible), true);
  (void)factoryInstalled;
  if (TScreen* screen = ScreenIfAny()) screen->AddForm(this);
}

TForm::~TForm() {
  components_.FreeAll();
  if (TScreen* screen = ScreenIfAny()) screen->RemoveForm(this);
}

int TForm::ShowModal() {
  modalResult_ = mrNone;
  TKeysReturn keysBack(parentWidget());
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  QApplication::setActiveWindow(this);
  QEventLoop loop;
  modalLoop_ = &loop;
  if (modalResult_ == mrNone) loop.exec();
  modalLoop_ = nullptr;
  hide();
  return modalResult_;  // the keys go back to the window that had them as keysBack ends
}

void TForm::SetModalResult(int result) {
  modalResult_ = result;
  if (result != mrNone && modalLoop_) modalLoop_->quit();
}

bool TForm::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate) CallHandler([this] { FormActivate(); });
  return handled;
}

void TForm::closeEvent(QCloseEvent* event) {
  if (modalLoop_ && modalResult_ == mrNone) SetModalResult(mrCancel);
  QWidget::closeEvent(event);
}

void TForm::keyPressEvent(QKeyEvent* event) {
  if (modalLoop_ && event->key() == Qt::Key_Escape) return SetModalResult(mrCancel);
  QWidget::keyPressEvent(event);
}

void TForm::showEvent(QShowEvent* event) {
  if (!shownOnce_ && Position == TPosition::poScreenCenter) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  shownOnce_ = true;
  QWidget::showEvent(event);
}

TDataModule::TDataModule(QObject* owner) {
  if (owner) OwnComponent(owner, this);
  if (TScreen* screen = ScreenIfAny()) screen->AddDataModule(this);
}

TDataModule::~TDataModule() {
  // A destructor must not throw: a failing handler goes to the error display.
  CallHandler([this] { OnDestroy(this); });
  components_.FreeAll();
  if (TScreen* screen = ScreenIfAny()) screen->RemoveDataModule(this);
}

}  // namespace qor
