// What OK checks before the dialog closes: a number of copies the settings can hold, and an
// output file that can be written and is replaced only when the user says so.
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

#include "dialogs/DiPrint.h"
#include "platform/forms/Activation.h"
#include "platform/forms/Application.h"
#include "platform/system/CodePage.h"
#include "platform/system/TextFile.h"
#include "texts/QorConst.h"

using namespace qor;

namespace {

constexpr int kFileMode = 2;  // the mode item that writes to a file

// The reason access(2) gives for a path that cannot be written; empty when it can.
QString WriteRefusal(const QString& path) {
  if (::access(QFile::encodeName(path).constData(), W_OK) == 0) return {};
  return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

// The settings hold copies in 16 bits: a typed value they cannot hold would be stored as another
// count (-5 as 65531), so it is refused. Values within are stored as typed, even past the edit's
// own bounds (a value confirmed at once is not corrected).
bool TDialPrint::CopiesFit() {
  const QString text = SpinEditCopies->Text().trimmed();
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  const bool number =
      ok || QRegularExpression(QStringLiteral("^[+-]?[0-9]+$")).match(text).hasMatch();
  if (!number || (ok && value >= 0 && value <= 65535)) return true;
  PageControl1->setCurrentWidget(TabSheetCommon);
  SpinEditCopies->setFocus();
  SpinEditCopies->Editor()->selectAll();
  ShowMessage(AnsiFromUnicode(QorText(TQorText::CopiesOutOfRange).arg(text)));
  return false;
}

// In file mode the report goes to the named file, or to the default file when none is named: a
// folder or a path that cannot be written is refused with the reason, and an existing file is
// replaced only when the user agrees (No is the default answer). The file checked is the one the
// report opens, its name's trailing dots ("no extension") dropped.
bool TDialPrint::OutputFileAccepted() {
  if (RadioGroupMode->ItemIndex() != kFileMode) return true;
  const QString typed = EditFilename->text();
  const std::string ansi = typed.isEmpty() ? DefaultFileName : AnsiFromUnicode(typed);
  const QString opened = QString::fromUtf8(TTextFile::PathFor(ansi));
  // The default file is named in full: a bare "Printer" would not say where it is.
  const QString name = typed.isEmpty() ? QFileInfo(opened).absoluteFilePath() : opened;
  const QFileInfo file(name);
  auto refuse = [&](const QString& message) {
    PageControl1->setCurrentWidget(TabSheetCommon);
    EditFilename->setFocus();
    ShowMessage(AnsiFromUnicode(message));
    return false;
  };
  if (file.isDir()) return refuse(QorText(TQorText::FileIsFolder).arg(name));
  const QString why = WriteRefusal(file.exists() ? name : file.absolutePath());
  if (!why.isEmpty()) return refuse(QorText(TQorText::FileCannotBeWritten).arg(name, why));
  if (!file.exists()) return true;
  QMessageBox question(QMessageBox::Warning, windowTitle(),
                       QorText(TQorText::FileReplaceQuestion).arg(name),
                       QMessageBox::Yes | QMessageBox::No, this);
  question.setDefaultButton(QMessageBox::No);
  if (ExecModal(question) == QMessageBox::Yes) return true;
  PageControl1->setCurrentWidget(TabSheetCommon);
  EditFilename->setFocus();
  return false;
}
