// The dialog's form: every control's kind, place, texts, hints and bounds, and the tab chains.
#include <QGroupBox>
#include <QLabel>

#include "dialogs/DialogFixture.h"

using namespace qor;

namespace {

// A caption as the user reads it: its mnemonic marker is shown as an underline.
QString Shown(QString caption) {
  // Removes every ampersand, both of a doubled pair included, so a caption such as "&Print"
  // compares as "Print".
  return caption.remove(u'&');
}
// Takes the list by value and rewrites each entry of that copy with the single-caption form,
// leaving the caller's list as it was.
QStringList Shown(QStringList captions) {
  for (QString& caption : captions) caption = Shown(caption);
  return captions;
}

// One table row per control; each row is checked for existence, class, geometry and, when given,
// its shown text.
TEST_F(DialogTest, ControlsAsTheFormDescribesThem) {
  struct Control {
    const char* name;
    const char* kind;
    // In the parent's coordinates, as geometry() reports them, so a nested control's place is
    // relative to its container, and a y of -1 lies just above the parent's top edge.
    QRect place;
    const char* text;  // caption, title or text; nullptr: not checked
  } controls[] = {
      {"OKBtn", "QPushButton", {78, 199, 75, 25}, "OK"},
      {"CancelBtn", "QPushButton", {161, 199, 73, 25}, "Cancel"},
      {"PageControl1", "QTabWidget", {0, 0, 328, 195}, nullptr},
      {"RadioGroupMode", "qor::TRadioGroup", {12, -1, 116, 63}, "Print mode"},
      {"GroupBoxRange", "QGroupBox", {122, -1, 196, 63}, "Print Range"},
      {"RadioButtonAll", "QRadioButton", {5, 13, 112, 17}, "All"},
      {"RadioButtonPages", "QRadioButton", {5, 30, 62, 17}, "Numbers"},
      {"EditPages", "QLineEdit", {66, 27, 126, 21}, ""},
      {"LabelExamplePages", "QLabel", {67, 48, 99, 13}, "For example 1,3,5-12"},
      {"EditFilename", "QLineEdit", {2, 64, 181, 21}, ""},
      {"SpeedButton1", "QToolButton", {182, 64, 23, 22}, "..."},
      {"LabelCopies", "QLabel", {248, 68, 32, 13}, "Copies"},
      {"SpinEditCopies", "qor::TSpinEdit", {283, 64, 35, 22}, nullptr},
      {"BitBtnPrinter", "QPushButton", {3, 87, 74, 25}, "Printer"},
      {"LabelPrinter", "QLabel", {82, 94, 237, 13}, nullptr},
      {"LabelTitle", "QLabel", {13, 113, 20, 13}, "Title"},
      {"MemoTitle", "QPlainTextEdit", {1, 126, 319, 41}, nullptr},
      {"GroupBoxSize", "QGroupBox", {0, 0, 160, 145}, "Paper size"},
      {"ComboBoxPapers", "QComboBox", {7, 15, 148, 21}, nullptr},
      {"RadioGroupOrient", "qor::TRadioGroup", {7, 38, 145, 62}, "Orientation"},
      {"LabelWidth", "QLabel", {11, 104, 28, 13}, "Width"},
      {"SpinEditPageWidth", "qor::TSpinEdit", {8, 118, 66, 22}, nullptr},
      {"LabelHeight", "QLabel", {88, 104, 31, 13}, "Height"},
      {"SpinEditPageHeight", "qor::TSpinEdit", {85, 118, 66, 22}, nullptr},
      {"GroupBoxMargins", "QGroupBox", {164, 0, 154, 140}, "Margins"},
      {"LabelTop", "QLabel", {4, 19, 51, 13}, "Top"},
      {"SpinEditTop", "qor::TSpinEdit", {59, 16, 44, 22}, nullptr},
      {"LabelLeft", "QLabel", {5, 56, 18, 13}, "Left"},
      {"SpinEditLeft", "qor::TSpinEdit", {4, 71, 47, 22}, nullptr},
      {"LabelRight", "QLabel", {103, 57, 25, 13}, "Right"},
      {"SpinEditRight", "qor::TSpinEdit", {101, 71, 48, 22}, nullptr},
      {"LabelBottom", "QLabel", {6, 120, 49, 13}, "Bottom"},
      {"SpinEditBottom", "qor::TSpinEdit", {59, 115, 44, 22}, nullptr},
      {"CheckBoxWOPages",
       "QCheckBox",
       {4, 150, 309, 17},
       "Without pages (text and file mode only)"},
      {"CheckBoxNumbering", "QCheckBox", {22, 2, 124, 22}, "Numbering"},
      {"GroupBoxPosition", "QGroupBox", {6, 27, 140, 93}, "Position"},
      {"ComboBoxV", "QComboBox", {11, 45, 125, 21}, nullptr},
      {"ComboBoxH", "QComboBox", {12, 88, 125, 21}, nullptr},
      {"CheckBoxNumFirstPage", "QCheckBox", {158, 6, 162, 17}, "Number on first page"},
      {"LabelFirstPage", "QLabel", {156, 30, 95, 13}, "Number of first page"},
      {"SpinEditNumPage", "qor::TSpinEdit", {157, 46, 104, 22}, nullptr},
      {"LabelFormat", "QLabel", {158, 77, 32, 13}, "Format"},
      {"EditNumFormat", "QLineEdit", {158, 91, 101, 21}, "- # -"},
      {"LabelNumFont", "QLabel", {159, 123, 65, 13}, nullptr},
      {"BitBtnNumFont", "QPushButton", {159, 138, 156, 25}, "Font (graphics mode)"},
      {"RadioGroupText", "qor::TRadioGroup", {2, -1, 158, 122}, "Text mode"},
      {"GroupBoxGraphics", "QGroupBox", {168, 0, 151, 121}, "Graphics mode"},
      {"LabelTitleFont", "QLabel", {8, 19, 65, 13}, nullptr},
      {"BitBtnHeaderFont", "QPushButton", {174, 35, 140, 25}, "Title font"},
      {"LabelTextFont", "QLabel", {9, 72, 65, 13}, nullptr},
      {"BitBtnTextFont", "QPushButton", {174, 89, 140, 25}, "Text font"},
      {"LabelInterval", "QLabel", {129, 135, 35, 13}, "Interval"},
      {"EditInterval", "QLineEdit", {168, 132, 50, 21}, "1"},
      {"SpinButton1", "qor::TSpinButton", {218, 132, 20, 20}, nullptr},
  };
  // findChild searches all descendants by object name, so controls nested in pages and group boxes
  // are found as well.
  for (const Control& c : controls) {
    auto* widget = dialog->findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr) << c.name;
    // className() gives the most derived class known to the meta-object system, with its
    // namespace, which is why the custom controls are listed as "qor::…".
    EXPECT_STREQ(widget->metaObject()->className(), c.kind) << c.name;
    // Labels size themselves to their text: they may only grow from their place.
    if (qobject_cast<QLabel*>(widget) && widget != dialog->LabelPrinter) {
      // Only y and height are held for labels; x is not compared and width is a lower bound, so
      // "Copies" at width 32 passes at any width of 32 or more.
      EXPECT_EQ(widget->y(), c.place.y()) << c.name;
      EXPECT_EQ(widget->height(), c.place.height()) << c.name;
      EXPECT_GE(widget->width(), c.place.width()) << c.name;
    } else {
      // Non-labels, and LabelPrinter, which is exempt from the label rule, must match their place
      // exactly.
      EXPECT_EQ(widget->geometry(), c.place) << c.name;
    }
    // nullptr skips the text check, while "" still requires an empty text, as for EditPages and
    // EditFilename.
    if (!c.text) continue;
    const auto* group = qobject_cast<QGroupBox*>(widget);
    // A group box's caption is its title(); other controls are read through the "text" property,
    // which reads as an empty string on a widget without one.
    EXPECT_EQ(Shown(group ? group->title() : widget->property("text").toString()), c.text)
        << c.name;
  }
  EXPECT_EQ(dialog->windowTitle(), "Print setup");
  EXPECT_EQ(dialog->size(), QSize(328, 228));
  // Equal minimum and maximum sizes leave the window no room to be resized.
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());  // fixed border
  // pixelSize() is -1 for a font given in points, so this also requires the dialog's font to be
  // set in pixels.
  EXPECT_EQ(dialog->font().pixelSize(), 11);
  EXPECT_EQ(dialog->EditFilename->toolTip(), "File name");
  EXPECT_EQ(dialog->BitBtnPrinter->toolTip(), "Printer setup");
  // Qt::TabFocus lets only Tab, not a click, give this button the focus.
  EXPECT_EQ(dialog->SpeedButton1->focusPolicy(),
            Qt::TabFocus);  // the browse button: after the name
  EXPECT_TRUE(dialog->OKBtn->isDefault());
  const QStringList tabs{"Common", "Page Setup", "Numbering", "Text"};
  // Tab indices run 0 to 3 in this order; the keyboard tests rely on index 3 being the Text page.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(dialog->PageControl1->tabText(i)), tabs[i]);
  EXPECT_EQ(Shown(dialog->RadioGroupMode->Items()),
            QStringList({"Text mode", "Graphics mode", "File"}));
  EXPECT_EQ(Shown(dialog->RadioGroupOrient->Items()), QStringList({"Portrait", "Landscape"}));
  EXPECT_EQ(Shown(dialog->RadioGroupText->Items()),
            QStringList({"Default", "Normal", "Elite", "Condensed", "Condensed elite"}));
  struct Bounds {
    TSpinEdit* edit;
    int min, max;
  } bounds[] = {{dialog->SpinEditCopies, 1, 99},       {dialog->SpinEditNumPage, 1, INT32_MAX},
                {dialog->SpinEditPageWidth, 0, 32767}, {dialog->SpinEditPageHeight, 0, 32767},
                {dialog->SpinEditTop, 0, 32767},       {dialog->SpinEditBottom, 0, 32767}};
  for (const Bounds& b : bounds) {
    EXPECT_EQ(b.edit->MinValue(), b.min);
    EXPECT_EQ(b.edit->MaxValue(), b.max);
  }
}

// Where Tab stops for a control: a radio group takes the focus with its first button.
QWidget* FocusTaker(QWidget* control) {
  // qobject_cast yields nullptr for anything but a TRadioGroup, so other controls stand for
  // themselves and a group stands for its button at index 0.
  auto* group = qobject_cast<TRadioGroup*>(control);
  return group ? group->Button(0) : control;
}

// The order Tab takes through a page, from its first control.
std::vector<QString> TabChain(QWidget* first, const std::vector<QWidget*>& stops) {
  std::vector<QString> chain;
  // Starts at the first stop's focus taker, so the first name recorded is always that stop's.
  QWidget* widget = FocusTaker(first);
  // Follows the window's focus chain, which wraps around, until every stop is found or 500 steps
  // have passed; a stop the chain never reaches leaves the result short instead of looping
  // forever.
  for (int i = 0; i < 500 && chain.size() < stops.size(); ++i, widget = widget->nextInFocusChain())
    for (QWidget* stop : stops)
      if (widget == FocusTaker(stop) &&
          std::find(chain.begin(), chain.end(), stop->objectName()) == chain.end())
        chain.push_back(stop->objectName());
  return chain;
}

TEST_F(DialogTest, FocusOrderOfEachPage) {
  TDialPrint& d = *dialog;
  const std::vector<std::vector<QWidget*>> pages = {
      {d.RadioGroupMode, d.RadioButtonAll, d.RadioButtonPages, d.EditPages, d.SpinEditCopies,
       d.MemoTitle, d.BitBtnPrinter, d.EditFilename, d.SpeedButton1},
      {d.SpinEditTop, d.SpinEditLeft, d.SpinEditRight, d.SpinEditBottom, d.ComboBoxPapers,
       d.SpinEditPageWidth, d.SpinEditPageHeight, d.RadioGroupOrient, d.CheckBoxWOPages},
      {d.CheckBoxNumbering, d.ComboBoxV, d.ComboBoxH, d.CheckBoxNumFirstPage, d.SpinEditNumPage,
       d.EditNumFormat, d.BitBtnNumFont},
      {d.RadioGroupText, d.BitBtnHeaderFont, d.BitBtnTextFont, d.EditInterval},
  };
  // Each page's list is both the expected order and the set of stops searched, so only their
  // relative order counts and other widgets between them are ignored.
  for (const auto& page : pages) {
    std::vector<QString> expected;
    for (QWidget* w : page) expected.push_back(w->objectName());
    EXPECT_EQ(TabChain(page.front(), page), expected);
  }
  // The buttons and the tab widget lie outside the pages; this checks that Tab passes OK, Cancel,
  // then the tab bar.
  EXPECT_EQ(TabChain(d.OKBtn, {d.OKBtn, d.CancelBtn, d.PageControl1}),
            (std::vector<QString>{"OKBtn", "CancelBtn", "PageControl1"}));
}

}  // namespace
