// The demo program as its user starts it, up to the print setup dialog: writes the captions its
// user reads (the dialog's, the main window's button, and Qt's own Cancel button), one a line,
// and the dialog's direction, then cancels the dialog and closes the program. Built next to the
// demo, so that it finds the demo's table and translations where the demo finds them.
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "app/Print.h"
#include "app/fPrint.h"
#include "dialogs/DiPrint.h"
#include "platform/forms/Application.h"

using namespace qor;

namespace {

// A caption as its user reads it: the mnemonic's marker is an underline.
void Line(const QString& text) {
  std::printf("%s\n", QString(text).remove(u'&').toUtf8().constData());
}

void WriteCaptions(TDialPrint& dialog) {
  Line(dialog.windowTitle());
  for (int i = 0; i < dialog.PageControl1->count(); ++i) Line(dialog.PageControl1->tabText(i));
  Line(dialog.RadioGroupMode->title());
  Line(dialog.GroupBoxMargins->title());
  Line(dialog.CheckBoxNumbering->text());
  Line(dialog.CancelBtn->text());
  Line(Form1->Button1->text());
  QDialogButtonBox standard(QDialogButtonBox::Cancel);
  Line(standard.button(QDialogButtonBox::Cancel)->text());
  Line(dialog.layoutDirection() == Qt::RightToLeft ? "right to left" : "left to right");
}

}  // namespace

int main(int argc, char** argv) {
  TQtApplication application(argc, argv);
  QTimer::singleShot(0, [] {
    if (!Form1) return;
    QTimer::singleShot(0, [] {  // runs while the dialog is up
      WriteCaptions(DialPrint());
      DialPrint().CancelBtn->click();
    });
    Form1->Button1->click();
    Form1->close();
  });
  return RunProgram();
}
