// The font buttons with the real font dialog, and the error display of a failing paper query.
#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>

#include "dialogs/DialogFixture.h"
#include "platform/forms/FontChooser.h"
#include "texts/QorTranslations.h"

using namespace qor;

namespace {

// Acts on the font dialog once it is up, then confirms it.
void OnFontDialog(const std::function<void(TFontChooser&)>& act) {
  QTimer::singleShot(0, [act] {
    auto* chooser = qobject_cast<TFontChooser*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    act(*chooser);
    chooser->accept();
  });
}

struct TShown {
  QString family, style;
  int size;
};

TEST_F(DialogTest, TheRealFontDialogShowsTheFontsAndOkKeepsThemUnchanged) {
  ScopedQtCommonDialogs real;
  TQorPrintSet s;
  s.NumberFont.Color = 0x0000FF;  // red
  s.NumberFont.Style = fsUnderline | fsStrikeOut;
  const TQorPrintSet before = s;
  std::vector<TShown> shown;
  ASSERT_TRUE(Run(s, [&] {
    for (QPushButton* button :
         {dialog->BitBtnNumFont, dialog->BitBtnHeaderFont, dialog->BitBtnTextFont}) {
      OnFontDialog([&](TFontChooser& chooser) {
        const QFont font = chooser.FontDialog()->currentFont();
        shown.push_back({font.family(), QFontDatabase::styleString(font), font.pointSize()});
      });
      button->click();
    }
    EXPECT_EQ(dialog->LabelTitleFont->text(), "Arial, 14, Bold, Italic");
    EXPECT_EQ(dialog->LabelTextFont->text(), "Courier New, 12");
  }));
  ASSERT_EQ(shown.size(), 3u);
  // The aliases shown as the installed families that stand in for them.
  EXPECT_EQ(shown[0].family, InstalledFamily("Arial"));
  EXPECT_EQ(shown[0].size, 10);
  EXPECT_EQ(shown[1].family, InstalledFamily("Arial"));
  EXPECT_EQ(shown[1].style, "Bold Italic");
  EXPECT_EQ(shown[1].size, 14);
  EXPECT_EQ(shown[2].family, InstalledFamily("Courier New"));
  EXPECT_TRUE(QFontDatabase::isFixedPitch(shown[2].family));
  EXPECT_EQ(shown[2].size, 12);
  for (auto [stored, original] :
       {std::pair{&s.NumberFont, &before.NumberFont}, std::pair{&s.TitleFont, &before.TitleFont},
        std::pair{&s.TextFont, &before.TextFont}})
    EXPECT_TRUE(stored->SameAs(*original)) << stored->Name << ", " << stored->Size() << ", "
                                           << int(stored->Style) << ", " << stored->Color;
}

TEST_F(DialogTest, AFontPickedInTheRealDialogIsStored) {
  ScopedQtCommonDialogs real;
  TQorPrintSet s;
  const QString serif = InstalledFamily("Times New Roman");
  ASSERT_TRUE(Run(s, [&] {
    OnFontDialog([&](TFontChooser& chooser) {
      // The user picks family, style and size in the dialog's lists, and a colour.
      QList<QListView*> lists;  // family, style, size (not the popups of combo boxes)
      for (QListView* list : chooser.FontDialog()->findChildren<QListView*>())
        if (QByteArray(list->metaObject()->className()) == "QFontListView") lists.push_back(list);
      ASSERT_EQ(lists.size(), 3);
      auto pick = [](QListView* list, const QString& text) {
        const QModelIndexList found = list->model()->match(
            list->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchFixedString);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentIndex(found.first());
      };
      pick(lists[0], serif);
      pick(lists[1], "Bold Italic");
      pick(lists[2], "14");
      chooser.ColourBox()->setCurrentIndex(chooser.ColourBox()->findText("Navy"));
    });
    dialog->BitBtnTextFont->click();
    EXPECT_EQ(dialog->LabelTextFont->toolTip(), serif + ", 14, Bold, Italic");
  }));
  EXPECT_EQ(s.TextFont.Name, serif.toStdString());
  EXPECT_EQ(s.TextFont.Size(), 14);
  EXPECT_EQ(s.TextFont.Style, fsBold | fsItalic);
  EXPECT_EQ(s.TextFont.Color, 0x800000u);
}

// Each closing of the error's message box gives the activation back to the dialog: that is no
// new activation of the user's, and the error is shown once; the dialog can still be cancelled.
TEST_F(DialogTest, AFailingPaperQueryIsShownOncePerActivation) {
  papers->fail = true;
  int boxes = 0;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++boxes;
      box->button(QMessageBox::Ok)->click();
      // The window manager gives the activation back to the dialog.
      QTimer::singleShot(0, [&] { QApplication::setActiveWindow(dialog.get()); });
    }
  });
  answerer.start(5);
  TQorPrintSet s;
  s.Copies = 1;
  const bool confirmed = Run(
      s,
      [&] {
        QTest::qWait(200);  // time for boxes to come back, were they to
        dialog->SpinEditCopies->SetValue(3);
      },
      [&] { dialog->CancelBtn->click(); });
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(s.Copies, 1);
}

// Qt's family, style and size lists in its font dialog.
QList<QListView*> FontLists(TFontChooser& chooser) {
  QList<QListView*> lists;
  for (QListView* list : chooser.FontDialog()->findChildren<QListView*>())
    if (QByteArray(list->metaObject()->className()) == "QFontListView") lists.push_back(list);
  return lists;
}

// Presses Enter where `focus` puts the focus in the font dialog once it is up; a dialog still
// open after it is cancelled, so that the fault fails the test instead of hanging it.
void EnterInFontDialog(const std::function<QWidget*(TFontChooser&)>& focus, bool* closedByEnter,
                       QString* styleShown = nullptr) {
  QTimer::singleShot(0, [=] {
    auto* chooser = qobject_cast<TFontChooser*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    if (styleShown && FontLists(*chooser).size() == 3)
      *styleShown = FontLists(*chooser)[1]->currentIndex().data().toString();
    // The window manager activates the new window, which gives the focus to its first field.
    QApplication::setActiveWindow(chooser);
    if (QWidget* target = focus(*chooser)) target->setFocus();
    QWidget* target = QApplication::focusWidget();
    if (!target || !chooser->isAncestorOf(target)) {
      ADD_FAILURE() << "the font dialog has no focus";
      return chooser->reject();
    }
    QTest::keyClick(target, Qt::Key_Return);
    *closedByEnter = !chooser->isVisible() && chooser->result() == QDialog::Accepted;
    if (chooser->isVisible()) chooser->reject();
  });
}

// Enter confirms the font dialog at once from its first focus and from each of Qt's fields, as in
// Qt's own font dialog, and leaves the font as it was.
TEST_F(DialogTest, EnterInTheFontDialogConfirmsItAtOnce) {
  ScopedQtCommonDialogs real;
  const struct {
    const char* where;
    std::function<QWidget*(TFontChooser&)> focus;
  } cases[] = {
      {"first focus", [](TFontChooser&) -> QWidget* { return nullptr; }},
      {"family list", [](TFontChooser& c) -> QWidget* { return FontLists(c).value(0); }},
      {"style list", [](TFontChooser& c) -> QWidget* { return FontLists(c).value(1); }},
      {"family field",
       [](TFontChooser& c) -> QWidget* {
         return c.FontDialog()->findChildren<QLineEdit*>().value(0);
       }},
  };
  for (const auto& c : cases) {
    TQorPrintSet s;
    const TQorPrintSet before = s;
    bool closedByEnter = false;
    ASSERT_TRUE(Run(s, [&] {
      dialog->PageControl1->setCurrentWidget(dialog->TabSheetText);
      dialog->BitBtnHeaderFont->setFocus();
      EnterInFontDialog(c.focus, &closedByEnter);
      QTest::keyClick(dialog->BitBtnHeaderFont, Qt::Key_Return);
      EXPECT_EQ(QApplication::activeModalWidget(), dialog.get()) << c.where;
    }));
    EXPECT_TRUE(closedByEnter) << c.where;
    EXPECT_TRUE(s.TitleFont.SameAs(before.TitleFont)) << c.where;
  }
}

// Confirmed untouched, the font dialog keeps family, size and style in every language, though
// Qt's translated style names ("Fett Kursiv") are not those of the font system ("Bold Italic").
TEST_F(DialogTest, TheFontDialogConfirmedUntouchedKeepsTheFontInEveryLanguage) {
  ScopedQtCommonDialogs real;
  for (const char* language : {"en", "de", "ru"}) {
    QTranslator qt;
    if (QByteArray(language) != "en") {
      ASSERT_TRUE(qt.load(QLocale(language), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
      QCoreApplication::installTranslator(&qt);
      InstallQorTranslations(QLocale(language), QOR_TRANSLATIONS_DIR);
    }
    TQorPrintSet s;
    const TQorPrintSet before = s;
    QString numberStyle, titleStyle;
    bool closed[2] = {};
    ASSERT_TRUE(Run(s, [&] {
      EnterInFontDialog([](TFontChooser&) { return nullptr; }, &closed[0], &numberStyle);
      dialog->BitBtnNumFont->click();
      EnterInFontDialog([](TFontChooser&) { return nullptr; }, &closed[1], &titleStyle);
      dialog->BitBtnHeaderFont->click();
    }));
    QCoreApplication::removeTranslator(&qt);
    InstallQorTranslations(QLocale(QLocale::English), QOR_TRANSLATIONS_DIR);
    EXPECT_TRUE(closed[0] && closed[1]) << language;
    EXPECT_EQ(numberStyle, StyleOf(InstalledFamily("Arial"), false, false)) << language;
    EXPECT_EQ(titleStyle, StyleOf(InstalledFamily("Arial"), true, true)) << language;
    for (auto [stored, original] :
         {std::pair{&s.NumberFont, &before.NumberFont}, std::pair{&s.TitleFont, &before.TitleFont}})
      EXPECT_TRUE(stored->SameAs(*original)) << language << ": " << stored->Name << ", "
                                             << stored->Size() << ", " << int(stored->Style);
  }
}

}  // namespace
