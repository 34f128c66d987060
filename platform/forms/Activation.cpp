#include "platform/forms/Activation.h"

#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QWidget>

namespace qor {

void GiveKeysTo(QWidget* window) {
  if (!window) return;
  window = window->window();
  if (window->isVisible()) window->activateWindow();  // once the window is mapped
}

TKeysReturn::TKeysReturn(QWidget* owner)
    : window_(QApplication::activeWindow() ? QApplication::activeWindow()
              : owner                      ? owner->window()
                                           : nullptr) {}

TKeysReturn::~TKeysReturn() {
  if (!window_ || !window_->isVisible()) return;
  GiveKeysTo(window_);
  // The window is mapped already, so the X server gives it the keys next: it counts as active at
  // once, for what the program opens before the server's answer comes (a report's progress
  // window, a message: they take the active window as their owner).
  QApplication::setActiveWindow(window_);
}

int ExecModal(QDialog& dialog) {
  TKeysReturn back(dialog.parentWidget());
  // Queued: runs in the dialog's own loop, once it is shown.
  QMetaObject::invokeMethod(
      &dialog, [&dialog] { GiveKeysTo(&dialog); }, Qt::QueuedConnection);
  return dialog.exec();
}

}  // namespace qor
