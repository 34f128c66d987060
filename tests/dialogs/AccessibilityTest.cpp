// The dialog for keyboard and screen-reader users: every input has a name of its own, the dialog
// is announced as one, and Alt with a caption's letter reaches every captioned control in each
// shipped language, no two on a page sharing a letter.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "dialogs/DialogFixture.h"
#include "support/AccessibleNames.h"
#include "support/DialogDoubles.h"
#include "texts/QorTranslations.h"

using namespace qor;

namespace {

TEST_F(DialogTest, EveryInputOfEveryPageHasANameOfItsOwn) {
  TQorPrintSet s;
  ASSERT_TRUE(Run(s, [&] {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dialog.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    for (int page = 0; page < dialog->PageControl1->count(); ++page) {
      dialog->PageControl1->setCurrentIndex(page);
      const std::vector<std::string> faults = AccessibleNameFaults(dialog.get());
      EXPECT_TRUE(faults.empty()) << "page " << page << ": " << ::testing::PrintToString(faults);
    }
    EXPECT_EQ(dialog->SpinEditCopies->Editor()->accessibleName(), "Copies");
    EXPECT_EQ(dialog->SpinEditLeft->Editor()->accessibleName(), "Margins: Left");
  }));
}

// The printer list of the printer setup window is announced with its caption: a list reads its
// chosen item as its name, and the caption labels it.
TEST_F(DialogTest, ThePrinterListIsLabelledByItsCaption) {
  ScopedQtCommonDialogs real;
  TQorPrintSet s;
  QStringList labels;
  ASSERT_TRUE(Run(s, [&] {
    QTimer::singleShot(0, [&] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr);
      auto* printers = window->findChild<QComboBox*>();
      ASSERT_NE(printers, nullptr);
      QAccessibleInterface* list = QAccessible::queryAccessibleInterface(printers);
      for (const auto& [label, relation] : list->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
      window->close();
    });
    dialog->BitBtnPrinter->click();
  }));
  EXPECT_TRUE(labels.contains("Printer:")) << labels.join(", ").toStdString();
}

// A control that Alt with a letter reaches, and the caption that holds the letter.
struct TMnemonic {
  QWidget* control;  // what takes the focus (or is pressed)
  QString caption;
};

// The captioned controls a user sees with a page: the page's own, the tabs and the buttons below.
std::vector<TMnemonic> Captioned(TDialPrint& d, QWidget* page) {
  std::vector<TMnemonic> found;
  for (QAbstractButton* button : d.findChildren<QAbstractButton*>()) {
    const bool onPage = page->isAncestorOf(button) || !d.PageControl1->isAncestorOf(button);
    if (onPage && button->isVisibleTo(&d) && !button->text().isEmpty() && button->text() != "..." &&
        button->parentWidget() != d.PageControl1->tabBar())
      found.push_back({button, button->text()});
  }
  for (QLabel* label : page->findChildren<QLabel*>())
    if (label->buddy()) found.push_back({label->buddy(), label->text()});
  for (QGroupBox* group : page->findChildren<QGroupBox*>())
    if (group->title().contains('&')) found.push_back({group, group->title()});
  for (int i = 0; i < d.PageControl1->count(); ++i)
    found.push_back({d.PageControl1->widget(i), d.PageControl1->tabText(i)});
  return found;
}

class MnemonicTest : public DialogTest, public ::testing::WithParamInterface<const char*> {
 protected:
  MnemonicTest() {
    InstallQorTranslations(QLocale(GetParam()), QOR_TRANSLATIONS_DIR);
    dialog = std::make_unique<TDialPrint>();
  }
  ~MnemonicTest() override {
    dialog.reset();
    InstallQorTranslations(QLocale(QLocale::English), QOR_TRANSLATIONS_DIR);
  }
};

// Every captioned control has a letter of its own on its page, and Alt with that letter takes the
// focus there from wherever it is: the page list does not receive the letter.
TEST_P(MnemonicTest, AltWithACaptionsLetterReachesItsControl) {
  TQorPrintSet s;
  ASSERT_TRUE(Run(s, [&] {
    for (int page = 0; page < dialog->PageControl1->count(); ++page) {
      dialog->PageControl1->setCurrentIndex(page);
      QWidget* pageWidget = dialog->PageControl1->widget(page);
      std::map<int, QString> letters;
      for (const TMnemonic& m : Captioned(*dialog, pageWidget)) {
        const QKeySequence keys = QKeySequence::mnemonic(m.caption);
        if (keys.isEmpty()) {
          ADD_FAILURE() << "page " << page << ": no letter in " << m.caption.toStdString();
          continue;
        }
        const int key = keys[0].key();
        const auto [at, fresh] = letters.emplace(key, m.caption);
        EXPECT_TRUE(fresh) << "page " << page << ": " << m.caption.toStdString() << " and "
                           << at->second.toStdString() << " share a letter";
        // Alt with the letter, pressed in the page list of the first page or the first edit of
        // another: fields take the focus, radio buttons and check boxes too. Buttons that would
        // close the dialog, open another window or turn the page are left unpressed.
        auto* button = qobject_cast<QAbstractButton*>(m.control);
        const bool field = !button && !qobject_cast<QGroupBox*>(m.control) &&
                           dialog->PageControl1->indexOf(m.control) < 0;
        const bool toggle = button && button->isCheckable();
        if (!field && !toggle) continue;
        QWidget* start = page == 0 ? static_cast<QWidget*>(dialog->EditPages)
                                   : static_cast<QWidget*>(dialog->CancelBtn);
        start->setFocus();
        const QString before = dialog->EditPages->text();
        QTest::sendKeyEvent(QTest::Click, start, static_cast<Qt::Key>(key),
                            QString(QChar(key)).toLower(), Qt::AltModifier);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == m.control || (focused && m.control->isAncestorOf(focused)))
            << GetParam() << ", page " << page << ": Alt+"
            << QKeySequence(key).toString().toStdString() << " for " << m.caption.toStdString()
            << " went to " << (focused ? focused->objectName().toStdString() : "nothing");
        EXPECT_EQ(dialog->EditPages->text(), before);
      }
    }
  }));
}

// In each language every input keeps a name of its own, and each frame is announced by its own
// caption, also a frame inside another (orientation within paper size), which the reader would
// otherwise announce by the outer frame's caption.
TEST_P(MnemonicTest, EveryInputAndFrameIsAnnouncedByItsOwnCaption) {
  TQorPrintSet s;
  ASSERT_TRUE(Run(s, [&] {
    for (int page = 0; page < dialog->PageControl1->count(); ++page) {
      dialog->PageControl1->setCurrentIndex(page);
      const std::vector<std::string> faults = AccessibleNameFaults(dialog.get());
      EXPECT_TRUE(faults.empty()) << GetParam() << ", page " << page << ": "
                                  << ::testing::PrintToString(faults);
    }
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
      QString title = group->title();
      title.remove('&');
      QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(group);
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->text(QAccessible::Name).toStdString(), title.toStdString())
          << GetParam() << ": " << group->objectName().toStdString();
    }
  }));
}

INSTANTIATE_TEST_SUITE_P(Languages, MnemonicTest, ::testing::Values("en", "de", "ru"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
