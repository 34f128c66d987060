#pragma once

#include <QPointer>

class QDialog;
class QWidget;

namespace qor {

// Without a window manager nobody hands the keys on when a window appears or a modal window
// closes: X leaves them with no window of the program, and a keyboard user is locked out. These
// do what a window manager would; under one they change nothing the user sees.

// Gives the keys to `window`'s top-level window, if it is shown.
void GiveKeysTo(QWidget* window);

// Remembers the window that has the keys (or, when none has, `owner`'s window) and gives the
// keys back to it when it goes out of scope: around a modal window.
class TKeysReturn {
 public:
  explicit TKeysReturn(QWidget* owner);
  ~TKeysReturn();
  TKeysReturn(const TKeysReturn&) = delete;
  TKeysReturn& operator=(const TKeysReturn&) = delete;

 private:
  QPointer<QWidget> window_;
};

// QDialog::exec with the keys given to the dialog once it shows and back to the window that had
// them once it closes.
int ExecModal(QDialog& dialog);

}  // namespace qor
