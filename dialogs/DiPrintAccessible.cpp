// What keyboard and screen-reader users need beyond the form description: each caption's
// mnemonic leads to its field, and every input has a name of its own, taken from its caption.
#include <QAbstractButton>
#include <QGroupBox>

#include "dialogs/DiPrint.h"
#include "texts/QorConst.h"

using namespace qor;

namespace {

// A caption as read aloud: without its mnemonic's marker.
QString Spoken(const QString& caption) {
  QString text = caption;
  text.replace(QLatin1String("&&"), QLatin1String("\x01"));
  text.remove(u'&');
  text.replace(QLatin1String("\x01"), QLatin1String("&"));
  return text;
}

// A spin edit's field and its arrows.
void NameSpinEdit(TSpinEdit* edit, const QString& name) {
  edit->setAccessibleName(name);
  edit->Editor()->setAccessibleName(name);
  const QList<QAbstractButton*> arrows = edit->findChildren<QAbstractButton*>();
  for (QAbstractButton* arrow : arrows) {
    const bool up = arrow == arrows.first();
    arrow->setAccessibleName(QorText(up ? TQorText::SpinUp : TQorText::SpinDown).arg(name));
  }
}

}  // namespace

void TDialPrint::NameControls() {
  // The labels lead to their fields: Alt with a label's mnemonic moves the focus there.
  const std::pair<QLabel*, QWidget*> buddies[] = {
      {LabelCopies, SpinEditCopies},     {LabelTitle, MemoTitle},
      {LabelWidth, SpinEditPageWidth},   {LabelHeight, SpinEditPageHeight},
      {LabelTop, SpinEditTop},           {LabelLeft, SpinEditLeft},
      {LabelRight, SpinEditRight},       {LabelBottom, SpinEditBottom},
      {LabelFirstPage, SpinEditNumPage}, {LabelFormat, EditNumFormat},
      {LabelInterval, EditInterval}};
  for (auto [label, field] : buddies) label->setBuddy(field);

  // The fields, named by their captions; those in a frame with the frame's caption first, since
  // "Top" alone could be a margin or a position.
  const QString paper = Spoken(GroupBoxSize->title()), margins = Spoken(GroupBoxMargins->title());
  auto within = [](const QString& frame, const QLabel* label) {
    return frame + QStringLiteral(": ") + Spoken(label->text());
  };
  NameSpinEdit(SpinEditCopies, Spoken(LabelCopies->text()));
  NameSpinEdit(SpinEditPageWidth, within(paper, LabelWidth));
  NameSpinEdit(SpinEditPageHeight, within(paper, LabelHeight));
  NameSpinEdit(SpinEditTop, within(margins, LabelTop));
  NameSpinEdit(SpinEditLeft, within(margins, LabelLeft));
  NameSpinEdit(SpinEditRight, within(margins, LabelRight));
  NameSpinEdit(SpinEditBottom, within(margins, LabelBottom));
  NameSpinEdit(SpinEditNumPage, Spoken(LabelFirstPage->text()));
  ComboBoxPapers->setAccessibleName(paper);
  EditPages->setAccessibleName(Spoken(GroupBoxRange->title()) + QStringLiteral(": ") +
                               Spoken(RadioButtonPages->text()));
  EditFilename->setAccessibleName(EditFilename->toolTip());
  MemoTitle->setAccessibleName(Spoken(LabelTitle->text()));
  EditNumFormat->setAccessibleName(Spoken(LabelFormat->text()));
  const QString interval = Spoken(LabelInterval->text());
  EditInterval->setAccessibleName(interval);
  SpinButton1->setAccessibleName(interval);
  SpinButton1->UpButton()->setAccessibleName(QorText(TQorText::SpinUp).arg(interval));
  SpinButton1->DownButton()->setAccessibleName(QorText(TQorText::SpinDown).arg(interval));

  // A frame is announced by its own caption; one inside another (orientation within paper size)
  // would otherwise be announced by the outer one's.
  for (QGroupBox* group : findChildren<QGroupBox*>())
    group->setAccessibleName(Spoken(group->title()));

  // The browse button is a stop of Tab, right after the file name it fills.
  SpeedButton1->setFocusPolicy(Qt::TabFocus);
}
