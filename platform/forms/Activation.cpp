#include "platform/forms/Activation.h"

#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QWidget>

void GiveKeysTo(QWidget* window) {
  if (!window) return;
  window = window->window();
  if (window->isVisible()) window->activateWindow();
}

TKeysReturn::TKeysReturn(QWidget* owner)
    : window_(QApplication::activeWindow() ? QApplication::activeWindow()
              : owner                      ? owner->window()
                                           : nullptr) {}

TKeysReturn::~TKeysReturn() {
  GiveKeysTo(window_);
}

int ExecModal(QDialog& dialog) {
  TKeysReturn back(dialog.parentWidget());
  // Queued: runs in the dialog's own loop, once it is shown.
  QMetaObject::invokeMethod(
      &dialog, [&dialog] { GiveKeysTo(&dialog); }, Qt::QueuedConnection);
  return dialog.exec();
}
