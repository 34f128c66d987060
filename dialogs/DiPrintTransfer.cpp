// Transfer between the settings and the controls: Load fills the form, Store reads it back.
#include <QLocale>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <optional>

#include "dialogs/DiPrint.h"
#include "dialogs/DiPrintLimits.h"
#include "platform/system/CodePage.h"

using namespace qor;

namespace {

// Settings keep line breaks as CR LF, while the editor wants bare LF, so each CR LF pair becomes
// one "\n"; ToAnsiLines turns them back for Store.
QString FromAnsiLines(const std::string& text) {
  return UnicodeFromAnsi(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The title as typed: the editor's plain text would turn non-breaking spaces into spaces.
QString PlainTextOf(const QPlainTextEdit* editor) {
  // toRawText marks the editor's paragraph and line breaks with the Unicode separators U+2029 and
  // U+2028, so the loop below turns each of them into "\n" before ToAnsiLines writes CR LF.
  QString text = editor->document()->toRawText();
  for (QChar& c : text)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
  return text;
}

std::string ToAnsiLines(const QString& text) {
  QString lines = text;
  return AnsiFromUnicode(lines.replace(QLatin1String("\n"), QLatin1String("\r\n")));
}

// The spin value is clamped before the narrowing cast, so 40000 is stored as 32767 and -5 as 0
// rather than wrapping to a negative or unrelated size.
int16_t StoredMillimetres(const TSpinEdit* edit) {
  return static_cast<int16_t>(std::clamp<int32_t>(edit->Value(), 0, kMaxMillimetres));
}

// The interval is written and read in the user's notation, without group separators: "1,000"
// is no interval (and in some locales a decimal comma), nor are "nan" and "inf".
QLocale IntervalLocale() {
  QLocale locale = QLocale::system();
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

// Gives nullopt for text the locale cannot read, such as "1,000" or "abc", and for a value that is
// not finite; each caller chooses its own fallback.
std::optional<double> ReadInterval(const QString& text) {
  bool ok = false;
  const double value = IntervalLocale().toDouble(text, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// Unreadable text is reset to "1" without applying the step. A readable value is moved by step and
// kept within 0.5 to 100: for example, 0.7 with a step of -0.5 gives 0.2, which is raised to 0.5.
// Store calls this with a step of 0 to bring the field into that range.
void TDialPrint::StepInterval(double step) {
  std::optional<double> value = ReadInterval(EditInterval->text());
  if (!value) {
    EditInterval->setText("1");
    return;
  }
  *value += step;
  // The test is written negated so that a NaN sum also falls to 0.5.
  if (!(*value >= 0.5)) value = 0.5;
  if (*value > 100) value = 100;
  // With 'g' and 15 digits, a value is written without trailing zeros, so 1.5 shows as "1.5", or
  // "1,5" in a locale with a decimal comma.
  EditInterval->setText(IntervalLocale().toString(*value, 'g', 15));
}

// Auto-exclusive buttons cannot all be unchecked with setChecked(false). Exclusivity is switched
// off for the change so that a range of neither 0 nor 1 can leave both buttons clear, and it is
// switched back on afterwards.
void TDialPrint::SetPrintRange(int16_t range) {
  // Any other value selects neither button.
  RadioButtonAll->setAutoExclusive(false);
  RadioButtonPages->setAutoExclusive(false);
  RadioButtonAll->setChecked(range == 0);
  RadioButtonPages->setChecked(range == 1);
  RadioButtonAll->setAutoExclusive(true);
  RadioButtonPages->setAutoExclusive(true);
}

void TDialPrint::Load(const TQorPrintSet& s) {
  RadioGroupMode->SetItemIndex(s.Mode);
  SpinEditCopies->SetValue(s.Copies);
  SetPrintRange(s.PrintRange);
  EditPages->setText(UnicodeFromAnsi(s.Pages));
  MemoTitle->setPlainText(FromAnsiLines(s.Title));
  EditFilename->setText(UnicodeFromAnsi(s.FileName));
  RadioGroupOrient->SetItemIndex(s.Portrait ? 0 : 1);
  SpinEditPageHeight->SetValue(s.PageHeight);
  SpinEditPageWidth->SetValue(s.PageWidth);
  SpinEditTop->SetValue(s.MarginTop);
  SpinEditLeft->SetValue(s.MarginLeft);
  SpinEditRight->SetValue(s.MarginRight);
  SpinEditBottom->SetValue(s.MarginBottom);
  CheckBoxWOPages->setChecked(s.WithoutPages);
  CheckBoxNumbering->setChecked(s.Numbering);
  CheckBoxNumFirstPage->setChecked(s.NumberOnFirstPage);
  ComboBoxV->setCurrentIndex(s.NumberAtTop ? 0 : 1);
  // The stored alignment codes 0, 1 and 2 map to combo items 0, 2 and 1. A code above 2 leaves the
  // combo as it was. The switch in Store is the inverse mapping.
  if (s.NumberAlignment <= 2)
    ComboBoxH->setCurrentIndex(s.NumberAlignment == 0 ? 0 : s.NumberAlignment == 1 ? 2 : 1);
  SpinEditNumPage->SetValue(s.FirstPageNumber);
  EditNumFormat->setText(UnicodeFromAnsi(s.NumberFormat));
  ShowFontDescription(LabelNumFont, &s.NumberFont);
  RadioGroupText->SetItemIndex(s.TextPitch);
  ShowFontDescription(LabelTitleFont, &s.TitleFont);
  ShowFontDescription(LabelTextFont, &s.TextFont);
  // This uses the same locale as ReadInterval, so Store can read back exactly what is shown here.
  EditInterval->setText(IntervalLocale().toString(s.Interval, 'g', 15));
  AutoSizeLabels();
}

void TDialPrint::Store(TQorPrintSet& s) {
  s.Mode = static_cast<uint8_t>(RadioGroupMode->ItemIndex());
  s.Copies = static_cast<uint16_t>(SpinEditCopies->Value());
  // Any state other than All being checked stores 1, including both buttons clear after a Load
  // with another range.
  s.PrintRange = RadioButtonAll->isChecked() ? 0 : 1;
  s.Pages = AnsiFromUnicode(EditPages->text());
  s.Title = ToAnsiLines(PlainTextOf(MemoTitle));
  s.FileName = AnsiFromUnicode(EditFilename->text());
  // Sizes are stored as the edits show them; orientation does not swap them here.
  s.PageHeight = StoredMillimetres(SpinEditPageHeight);
  s.PageWidth = StoredMillimetres(SpinEditPageWidth);
  s.Portrait = RadioGroupOrient->ItemIndex() == 0;
  s.MarginTop = StoredMillimetres(SpinEditTop);
  s.MarginLeft = StoredMillimetres(SpinEditLeft);
  s.MarginRight = StoredMillimetres(SpinEditRight);
  s.MarginBottom = StoredMillimetres(SpinEditBottom);
  s.WithoutPages = CheckBoxWOPages->isChecked();
  s.Numbering = CheckBoxNumbering->isChecked();
  s.NumberOnFirstPage = CheckBoxNumFirstPage->isChecked();
  s.NumberAtTop = ComboBoxV->currentIndex() == 0;
  // An index of -1 (no item chosen) falls to default and keeps the NumberAlignment the settings
  // already had.
  switch (ComboBoxH->currentIndex()) {
    case 0:
      s.NumberAlignment = 0;
      break;
    case 1:
      s.NumberAlignment = 2;
      break;
    case 2:
      s.NumberAlignment = 1;
      break;
    default:
      break;
  }
  s.FirstPageNumber = SpinEditNumPage->Value();
  s.NumberFormat = AnsiFromUnicode(EditNumFormat->text());
  // The fonts come from the dialog's font copies (NumFontCopy and the others), not from the labels
  // that Load filled.
  s.NumberFont.Assign(*NumFontCopy);
  s.TextPitch = static_cast<uint8_t>(RadioGroupText->ItemIndex());
  s.TitleFont.Assign(*TitleFontCopy);
  s.TextFont.Assign(*TextFontCopy);
  // StepInterval(0) first normalises the field: unreadable text becomes "1" and a readable value
  // is clamped to 0.5 to 100. The stored value is therefore what the field now shows, and
  // value_or(1.0) only applies if reading still fails.
  StepInterval(0);
  s.Interval = ReadInterval(EditInterval->text()).value_or(1.0);
}
