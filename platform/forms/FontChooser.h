#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFontDialog>

#include "../printer/Font.h"

namespace qor {

// The font dialog: Qt's font dialog (family, style, size, underline and strike-out) with a choice
// of colour below it. The fonts the forms and settings name are often fontconfig aliases
// ("Arial", "Courier New") that no family list shows: the dialog opens on the installed family
// that stands in for the name, and a font confirmed with that family unchanged keeps its name.
class TFontChooser : public QDialog {
  Q_OBJECT

 public:
  TFontChooser(QWidget* parent, const TFont& font);

  QFontDialog* FontDialog() const { return fontDialog_; }
  QComboBox* ColourBox() const { return colours_; }
  // The font as the dialog shows it now.
  TFont Chosen() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TFont original_;
  QString installedFamily_;  // what the original name resolves to
  QFont shown_;              // what the dialog showed first
  QFontDialog* fontDialog_;
  QComboBox* colours_;
};

// The installed family that the font system substitutes for a font name.
QString InstalledFamily(const QString& name);
// The style of a family, as the font system names it ("Bold Italic"), with the weight and slant
// asked for; empty when the family has none.
QString StyleOf(const QString& family, bool bold, bool italic);

}  // namespace qor
