// The editors: the fonts with their descriptions, the interval's arrows, the page list and the
// file name with its save dialog.
#include "dialogs/DiPrint.h"
#include "platform/forms/CommonDialogs.h"
#include "platform/forms/Controls.h"
#include "platform/system/CodePage.h"

using namespace qor;

// The style names in the user's language, as the rest of the dialog.
std::string TDialPrint::FontDescription(const TFont* font) {
  if (!font) return {};
  std::string text = font->Name + ", " + std::to_string(font->Size());
  auto add = [&text](const QString& style) { text += ", " + AnsiFromUnicode(style); };
  if (font->Style & fsBold) add(tr("Bold"));
  if (font->Style & fsItalic) add(tr("Italic"));
  if (font->Style & fsUnderline) add(tr("Underline"));
  if (font->Style & fsStrikeOut) add(tr("StrikeOut"));
  return text;
}

// A font's description in its label, which grows to its text but not beyond its parent: a longer
// one is shortened with an ellipsis there and shown whole as the label's tooltip.
void TDialPrint::ShowFontDescription(QLabel* label, const TFont* font) {
  const QString text = UnicodeFromAnsi(FontDescription(font));
  label->setToolTip(text);
  label->setText(text);
  AutoSizeLabel(label);
  const int room = label->parentWidget()->width() - label->x() - 2;
  if (label->width() > room) {
    label->resize(room, label->height());
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, room));
  }
}

void TDialPrint::EditIntervalExit(QObject*) {
  StepInterval(0);
}
void TDialPrint::SpinButton1UpClick(QObject*) {
  StepInterval(+0.5);
}
void TDialPrint::SpinButton1DownClick(QObject*) {
  StepInterval(-0.5);
}

void TDialPrint::EditFont(TFont& font) {
  TFont chosen = font;
  if (Dialogs().FontDialog(this, chosen)) font.Assign(chosen);
}

void TDialPrint::BitBtnHeaderFontClick(QObject*) {
  if (!TitleFontCopy) return;
  EditFont(*TitleFontCopy);
  ShowFontDescription(LabelTitleFont, TitleFontCopy.get());
}

void TDialPrint::BitBtnTextFontClick(QObject*) {
  if (!TextFontCopy) return;
  EditFont(*TextFontCopy);
  ShowFontDescription(LabelTextFont, TextFontCopy.get());
}

void TDialPrint::BitBtnNumFontClick(QObject*) {
  if (!NumFontCopy) return;
  EditFont(*NumFontCopy);
  ShowFontDescription(LabelNumFont, NumFontCopy.get());
}

void TDialPrint::EditPagesChange(QObject*) {
  (EditPages->text().isEmpty() ? RadioButtonAll : RadioButtonPages)->setChecked(true);
}

void TDialPrint::EditFilenameChange(QObject*) {
  RadioGroupMode->SetItemIndex(EditFilename->text().isEmpty() ? 1 : 2);
}

// The name is shown exactly as chosen: one that the ANSI page cannot hold is then refused at OK
// with its message, instead of turning into the name of another file here. Only a name that fits
// is remembered, in its ANSI form.
void TDialPrint::SpeedButton1Click(QObject*) {
  QString name = UnicodeFromAnsi(SaveDialogFileName);
  if (!Dialogs().SaveDialog(this, SaveDialogDefaultExt, name)) return;
  const std::string ansi = AnsiFromUnicode(name);
  if (UnicodeFromAnsi(ansi) == name) SaveDialogFileName = ansi;
  EditFilename->setText(name);
}

TCommonDialogs& TDialPrint::Dialogs() const {
  return context_.dialogs ? *context_.dialogs : CommonDialogs();
}
