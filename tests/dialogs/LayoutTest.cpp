// Every text of each page whole and apart, in every shipped language: no two texts (or edits) of a
// page overlap, no frame line of a group runs through a control, every caption fits its control in
// the control's font, and every control lies inside its parent.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include "dialogs/DialogFixture.h"
#include "texts/QorTranslations.h"

using namespace qor;

namespace {

struct TText {
  QString what;
  QRect rect;                // in the page's coordinates
  bool line = false;         // a group's frame line
  QWidget* group = nullptr;  // the group of a caption or frame line
};

QString NameOf(const QWidget* w) {
  if (!w->objectName().isEmpty()) return w->objectName();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  return w->metaObject()->className();
}

// A caption as drawn: the mnemonic's marker is an underline, not a character.
QString Shown(QString caption) {
  return caption.remove(u'&');
}

QRect InPage(const QWidget* w, const QRect& rect, const QWidget* page) {
  return QRect(w->mapTo(page, rect.topLeft()), rect.size());
}

// The controls of a page: its own and those of its groups, not the parts of composite controls.
std::vector<QWidget*> Controls(QWidget* page) {
  std::vector<QWidget*> controls;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    QWidget* parent = w->parentWidget();
    const bool inGroup = qobject_cast<QGroupBox*>(parent) && parent->parentWidget() == page;
    if (w->isVisibleTo(page) && (parent == page || inGroup)) controls.push_back(w);
  }
  return controls;
}

// Collects the texts of a page and the faults of a text that does not fit its control.
std::vector<TText> Texts(QWidget* page, std::vector<std::string>& faults) {
  std::vector<TText> texts;
  auto fits = [&](const QWidget* w, int needed, int room, int height, int roomHeight) {
    if (needed > room || height > roomHeight)
      faults.push_back(NameOf(w).toStdString() + " (" + w->font().toString().toStdString() +
                       "): text needs " + std::to_string(needed) + "x" + std::to_string(height) +
                       ", has " + std::to_string(room) + "x" + std::to_string(roomHeight));
  };
  for (QWidget* w : Controls(page)) {
    const QFontMetrics fm(w->font());
    // Cut off by its parent (some controls are designed to start a pixel above their page); a
    // label centred on a field grows to both sides, and must not grow past its frame's left edge.
    const QRect place = w->geometry();
    const bool inFrame = qobject_cast<QGroupBox*>(w->parentWidget());
    const int left = inFrame ? w->parentWidget()->contentsRect().left() + 1 : 0;  // clear of it
    if (place.left() < left || place.right() >= w->parentWidget()->width() ||
        place.bottom() >= w->parentWidget()->height())
      faults.push_back(NameOf(w).toStdString() + ": cut off by its parent");
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
      QStyleOptionGroupBox option;
      option.initFrom(group);
      option.text = group->title();
      option.lineWidth = 1;
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      option.textAlignment = group->alignment();
      const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, group);
      const QRect frame = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxFrame, group);
      texts.push_back({NameOf(w) + " caption", InPage(w, label, page), false, w});
      texts.push_back({NameOf(w) + " frame line",
                       InPage(w, QRect(frame.left(), frame.top(), frame.width(), 1), page), true,
                       w});
      fits(w, fm.horizontalAdvance(Shown(group->title())), label.width(), fm.height(),
           label.height());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      const QSize size(fm.horizontalAdvance(Shown(label->text())), fm.height());
      const QRect room = label->contentsRect();
      const QRect text = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                             size.boundedTo(room.size()), room);
      texts.push_back({NameOf(w), InPage(w, text, page)});
      fits(w, size.width(), room.width(), size.height(), room.height());
    } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
      auto* button = static_cast<QAbstractButton*>(w);
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const bool radio = qobject_cast<QRadioButton*>(w);
      const QRect contents = w->style()->subElementRect(
          radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, w);
      const QRect indicator = w->style()->subElementRect(
          radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, w);
      const int width = fm.horizontalAdvance(Shown(button->text()));
      const QRect text(contents.left(), contents.center().y() - fm.height() / 2,
                       std::min(width, contents.width()), fm.height());
      texts.push_back({NameOf(w), InPage(w, text.united(indicator), page)});
      fits(w, width, contents.width(), fm.height(), w->height());
    } else {
      // Edits and buttons: what lies inside their frame.
      texts.push_back({NameOf(w), InPage(w, w->rect().adjusted(1, 1, -1, -1), page)});
      if (auto* button = qobject_cast<QPushButton*>(w)) {
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        fits(w, fm.horizontalAdvance(Shown(button->text())) + icon + 8, w->width(), fm.height(),
             w->height());
      }
    }
  }
  return texts;
}

std::vector<std::string> LayoutFaults(QWidget* page) {
  std::vector<std::string> faults;
  const std::vector<TText> texts = Texts(page, faults);
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const TText &a = texts[i], &b = texts[j];
      if (a.line && b.line) continue;
      if ((a.line || b.line) && a.group == b.group) continue;  // a caption on its own line
      if (a.rect.intersects(b.rect))
        faults.push_back(a.what.toStdString() + " overlaps " + b.what.toStdString());
    }
  return faults;
}

// The dialog in each shipped language: translations are longer than the English texts.
struct TLanguage {
  const char* name;
  TCodePages pages;      // those of a user of the language
  const char* textFont;  // the description of a bold, italic, underlined Courier New, 12
};
void PrintTo(const TLanguage& language, std::ostream* out) {
  *out << language.name;
}

class LayoutTest : public DialogTest, public ::testing::WithParamInterface<TLanguage> {
 protected:
  LayoutTest() {
    SetSystemCodePages(GetParam().pages);  // the fixture puts back its own
    const bool english = QByteArray(GetParam().name) == "en";
    EXPECT_EQ(InstallQorTranslations(QLocale(GetParam().name), QOR_TRANSLATIONS_DIR), !english);
    dialog = std::make_unique<TDialPrint>();  // made again, with the texts of the language
  }
  ~LayoutTest() override {
    dialog.reset();
    InstallQorTranslations(QLocale(QLocale::English), QOR_TRANSLATIONS_DIR);  // none: English
  }
};

TEST_P(LayoutTest, EveryTextOfEveryPageIsWholeAndApart) {
  TQorPrintSet s;
  s.TitleFont.SetSize(144);  // longer font descriptions, "Arial, 144, Bold, Italic"
  s.TextFont.Style = fsBold | fsItalic | fsUnderline;  // longer than its group: shortened
  ASSERT_TRUE(Run(s, [&] {
    for (int page = 0; page < dialog->PageControl1->count(); ++page) {
      dialog->PageControl1->setCurrentIndex(page);
      QApplication::processEvents();
      const std::vector<std::string> faults = LayoutFaults(dialog->PageControl1->widget(page));
      EXPECT_TRUE(faults.empty()) << "page " << page << ":\n" << ::testing::PrintToString(faults);
    }
    EXPECT_EQ(dialog->LabelTextFont->toolTip(), QString::fromUtf8(GetParam().textFont));
    const std::vector<std::string> faults = LayoutFaults(dialog.get());
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  }));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LayoutTest,
    ::testing::Values(TLanguage{"en", {1252, 437}, "Courier New, 12, Bold, Italic, Underline"},
                      TLanguage{"de", {1252, 850}, "Courier New, 12, Fett, Kursiv, Unterstrichen"},
                      TLanguage{
                          "ru", {1251, 866}, "Courier New, 12, Жирный, Курсив, Подчёркнутый"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
