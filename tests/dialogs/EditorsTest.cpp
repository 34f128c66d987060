// The font buttons and the page-list, file-name and save-file reactions.
#include <QLineEdit>
#include <QTest>

#include "dialogs/DialogFixture.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

TEST_F(DialogTest, PageListChoosesTheRange) {
  dialog->EditPages->setText("1,3");
  EXPECT_TRUE(dialog->RadioButtonPages->isChecked());
  dialog->EditPages->setText("");
  EXPECT_TRUE(dialog->RadioButtonAll->isChecked());
  TQorPrintSet s;
  ASSERT_TRUE(Run(s, [&] { dialog->RadioButtonPages->setChecked(true); }));
  EXPECT_EQ(s.PrintRange, 1);  // by hand, with an empty list
  EXPECT_EQ(s.Pages, "");
}

TEST_F(DialogTest, FileNameChoosesTheMode) {
  dialog->RadioGroupMode->SetItemIndex(0);
  dialog->EditFilename->setText("x.txt");
  EXPECT_EQ(dialog->RadioGroupMode->ItemIndex(), 2);
  dialog->EditFilename->setText("");
  EXPECT_EQ(dialog->RadioGroupMode->ItemIndex(), 1);  // Graphics, not Text
}

// A file name is kept as ANSI bytes: under 1252 a Cyrillic name would become "?????.txt", so OK
// refuses it with a message and the dialog stays open; under 1251 the same name is taken.
TEST_F(DialogTest, FileNameTheCodePageCannotHoldIsRefused) {
  std::vector<std::string> messages;
  const TMessageHandler previous =
      SetShowMessageHandler([&](const std::string& m) { messages.push_back(m); });
  const QString cyrillic = QString::fromUtf8("\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82.txt");
  TQorPrintSet s;
  bool stillOpen = false;
  ASSERT_TRUE(Run(
      s, [&] { dialog->EditFilename->setText(cyrillic); },
      [&] {
        dialog->OKBtn->click();
        stillOpen = dialog->isVisible();
        dialog->EditFilename->setText(QString::fromUtf8("r\xc3\xa9sum\xc3\xa9.txt"));
        dialog->OKBtn->click();
      }));
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("code page 1252"), std::string::npos) << messages[0];
  EXPECT_EQ(s.FileName, "r\xe9sum\xe9.txt");

  SetSystemCodePages({1251, 866});
  ASSERT_TRUE(Run(s, [&] { dialog->EditFilename->setText(cyrillic); }));
  EXPECT_EQ(s.FileName, "\xce\xf2\xf7\xb8\xf2.txt");
  EXPECT_EQ(messages.size(), 1u);
  SetShowMessageHandler(previous);
}

// Margins that leave no line of body on the paper are refused at OK in every mode, with a message
// that names them and the paper, and the dialog stays open until they leave room.
TEST_F(DialogTest, MarginsThatLeaveNoBodyAreRefusedAtOk) {
  std::vector<std::string> messages;
  const TMessageHandler previous =
      SetShowMessageHandler([&](const std::string& m) { messages.push_back(m); });
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    messages.clear();
    TQorPrintSet s;
    s.Mode = static_cast<uint8_t>(mode);
    s.FileName = mode == 2 ? "report.txt" : "";
    bool stillOpen = false;
    ASSERT_TRUE(Run(
        s,
        [&] {
          dialog->SpinEditTop->SetValue(200);
          dialog->SpinEditBottom->SetValue(200);
        },
        [&] {
          dialog->OKBtn->click();
          stillOpen = dialog->isVisible();
          dialog->SpinEditBottom->SetValue(20);
          dialog->OKBtn->click();
        }));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("top 200 mm, bottom 200 mm"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("210 x 297 mm"), std::string::npos) << messages[0];
    EXPECT_EQ(s.MarginTop, 200);
    EXPECT_EQ(s.MarginBottom, 20);
  }
  SetShowMessageHandler(previous);
}

TEST_F(DialogTest, SaveDialogFillsTheFileNameAndRemembersIt) {
  dialogs->save = [](QString& name) {
    name = "/tmp/report.txt";
    return true;
  };
  dialog->RadioGroupMode->SetItemIndex(0);
  dialog->SpeedButton1->click();
  EXPECT_EQ(dialog->EditFilename->text(), "/tmp/report.txt");
  EXPECT_EQ(dialog->RadioGroupMode->ItemIndex(), 2);
  EXPECT_EQ(dialogs->lastDefaultExt, "txt");
  dialog->RadioGroupMode->SetItemIndex(0);
  dialog->SpeedButton1->click();  // the very same name: no change, the mode stays
  EXPECT_EQ(dialogs->lastSaveStart, "/tmp/report.txt");
  EXPECT_EQ(dialog->RadioGroupMode->ItemIndex(), 0);
  dialogs->save = [](QString&) { return false; };
  dialog->SpeedButton1->click();
  EXPECT_EQ(dialog->EditFilename->text(), "/tmp/report.txt");
}

// Under 1252 a Cyrillic name chosen in the save dialog is shown as chosen and refused at OK, and
// the dialog still starts from the last name that fits; a name that fits is stored in ANSI.
TEST_F(DialogTest, AChosenNameIsShownAsChosenAndOnlyOneThatFitsIsKept) {
  std::vector<std::string> messages;
  const TMessageHandler previous =
      SetShowMessageHandler([&](const std::string& m) { messages.push_back(m); });
  struct Case {
    QString chosen;
    bool fits;
    std::string stored;  // ANSI bytes, when it fits
  };
  dialog->SaveDialogFileName = "/tmp/earlier.txt";
  for (const Case& c :
       {Case{QString::fromUtf8("/tmp/\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82.txt"), false, ""},
        Case{QString::fromUtf8("/tmp/r\xc3\xa9sum\xc3\xa9.txt"), true, "/tmp/r\xe9sum\xe9.txt"}}) {
    SCOPED_TRACE(c.chosen.toStdString());
    messages.clear();
    dialogs->save = [&](QString& name) {
      name = c.chosen;
      return true;
    };
    TQorPrintSet s;
    QString shown;
    bool stillOpen = false;
    const bool confirmed = Run(
        s,
        [&] {
          dialog->SpeedButton1->click();
          shown = dialog->EditFilename->text();
        },
        [&] {
          dialog->OKBtn->click();
          if (messages.empty()) return;
          stillOpen = dialog->isVisible();  // refused: the user may choose another name
          dialog->CancelBtn->click();
        });
    EXPECT_EQ(shown, c.chosen);
    EXPECT_EQ(confirmed, c.fits);
    if (c.fits) {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(s.FileName, c.stored);
      EXPECT_EQ(s.Mode, 2);
      EXPECT_EQ(dialog->SaveDialogFileName, c.stored);
    } else {
      EXPECT_TRUE(stillOpen);
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find("code page 1252"), std::string::npos) << messages[0];
      EXPECT_EQ(dialog->SaveDialogFileName, "/tmp/earlier.txt");
    }
  }
  EXPECT_EQ(dialogs->lastSaveStart, "/tmp/earlier.txt");  // the second run's start
  SetShowMessageHandler(previous);
}

// The real save dialog, driven by keys: a Cyrillic name typed without an extension comes back
// whole, in the folder the dialog started in, with "txt" added.
TEST_F(DialogTest, TheRealSaveDialogHandsBackTheTypedName) {
  ScopedQtCommonDialogs real;
  TempDir dir;
  dialog->SaveDialogFileName = dir.File("start.txt");
  QTimer::singleShot(0, [] {
    QWidget* saveDialog = QApplication::activeModalWidget();
    ASSERT_NE(saveDialog, nullptr);
    auto* name = saveDialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "start.txt");
    name->selectAll();
    // Typed as a keyboard with Cyrillic letters types them (keyClicks knows Latin-1 only).
    for (QChar letter : QString::fromUtf8("\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82"))
      QTest::sendKeyEvent(QTest::Click, name, Qt::Key(letter.toUpper().unicode()), QString(letter),
                          Qt::NoModifier);
    QTest::keyClick(name, Qt::Key_Return);
  });
  dialog->SpeedButton1->click();
  EXPECT_EQ(dialog->EditFilename->text(),
            QString::fromStdString(dir.Path()) +
                QString::fromUtf8("/\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82.txt"));
  EXPECT_EQ(dialog->SaveDialogFileName, dir.File("start.txt"));
}

// A dialog given services of its own shows their printer and opens their dialogs, not the
// program's.
TEST_F(DialogTest, ADialogGivenAContextWorksThroughItsServices) {
  TPrinterDouble ownPrinter;
  ownPrinter.deviceName = "Own";
  TCommonDialogsDouble ownDialogs;
  ownDialogs.font = [](TFont& f) {
    f.Name = "Arial";
    return true;
  };
  int programFontDialogs = 0;
  dialogs->font = [&](TFont&) { return ++programFontDialogs, false; };
  dialog->SetContext({nullptr, &ownPrinter, nullptr, &ownDialogs});
  TQorPrintSet s;
  ASSERT_TRUE(Run(s, [&] {
    EXPECT_EQ(dialog->LabelPrinter->text(), "Own");
    dialog->BitBtnTextFont->click();
  }));
  EXPECT_EQ(s.TextFont.Name, "Arial");
  EXPECT_EQ(programFontDialogs, 0);
}

TEST_F(DialogTest, FontButtonsWorkOnCopiesUntilOk) {
  dialogs->font = [](TFont& f) {
    f.Name = "Arial";
    f.SetSize(14);
    f.Style = fsBold | fsItalic;
    return true;
  };
  TQorPrintSet s;
  ASSERT_TRUE(Run(s, [&] {
    dialog->BitBtnTextFont->click();
    EXPECT_EQ(dialog->LabelTextFont->text(), "Arial, 14, Bold, Italic");
    EXPECT_EQ(s.TextFont.Name, "Courier New");  // not yet
  }));
  EXPECT_EQ(s.TextFont.Name, "Arial");
  EXPECT_EQ(s.TextFont.Size(), 14);

  dialogs->font = [](TFont& f) {
    f.Name = "Changed but cancelled";
    return false;
  };
  ASSERT_TRUE(Run(s, [&] {
    dialog->BitBtnNumFont->click();
    EXPECT_EQ(dialog->LabelNumFont->text(), "Arial, 10");
  }));
  EXPECT_EQ(s.NumberFont.Name, "Arial");
}

}  // namespace
