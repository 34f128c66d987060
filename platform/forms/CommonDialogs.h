#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>

#include "../printer/Font.h"

namespace qor {

// The common dialogs: font, save file and printer setup. Each answers whether the user
// confirmed; only then are its arguments changed.
class TCommonDialogs {
 public:
  virtual ~TCommonDialogs() = default;
  virtual bool FontDialog(QWidget* parent, TFont& font) = 0;
  // Starts from fileName (the last name chosen, or empty); a name typed without an extension
  // gets defaultExt. The chosen name comes back as the user chose it, in Unicode: the caller
  // decides what a name that its code page cannot hold means.
  virtual bool SaveDialog(QWidget* parent, const std::string& defaultExt, QString& fileName) = 0;
  // The chosen printer becomes the current printer of the platform's printer object.
  virtual bool PrinterSetupDialog(QWidget* parent) = 0;
};

TCommonDialogs& CommonDialogs();
// The dialogs the user meets (Qt's).
std::unique_ptr<TCommonDialogs> MakeQtCommonDialogs();
// Installs other dialogs (a test's, which answers them); answers the previous ones.
std::unique_ptr<TCommonDialogs> SetCommonDialogs(std::unique_ptr<TCommonDialogs> dialogs);

// The entries of the printer setup dialog's list: each printer with what it is doing, the
// system's default marked.
QStringList PrinterChoiceItems();

}  // namespace qor
