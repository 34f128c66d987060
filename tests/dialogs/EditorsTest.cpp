// The font buttons and the page-list, file-name and save-file reactions.
#include "dialogs/DialogFixture.h"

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

TEST_F(DialogTest, SaveDialogFillsTheFileNameAndRemembersIt) {
  dialogs->save = [](std::string& name) {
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
  dialogs->save = [](std::string&) { return false; };
  dialog->SpeedButton1->click();
  EXPECT_EQ(dialog->EditFilename->text(), "/tmp/report.txt");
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
