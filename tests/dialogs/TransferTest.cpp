// Settings into the dialog's controls and back.
#include <QFocusEvent>
#include <QTest>

#include "dialogs/DialogFixture.h"

using namespace qor;

namespace {

TEST_F(DialogTest, DefaultSettingsShowAsTheyAre) {
  TQorPrintSet s;
  // Run shows the dialog for s and calls the lambda while it is shown. True means the dialog
  // closed with its values stored back into s.
  ASSERT_TRUE(Run(s, [&] {
    EXPECT_EQ(dialog->RadioGroupMode->ItemIndex(), 1);  // Graphics mode
    EXPECT_EQ(dialog->SpinEditCopies->Text(), "1");
    EXPECT_TRUE(dialog->RadioButtonAll->isChecked());
    EXPECT_EQ(dialog->SpinEditPageWidth->Text(), "210");
    EXPECT_EQ(dialog->SpinEditPageHeight->Text(), "297");
    EXPECT_EQ(dialog->RadioGroupOrient->ItemIndex(), 0);
    EXPECT_EQ(dialog->SpinEditTop->Text(), "20");
    EXPECT_EQ(dialog->SpinEditLeft->Text(), "20");
    EXPECT_EQ(dialog->SpinEditRight->Text(), "15");
    EXPECT_EQ(dialog->SpinEditBottom->Text(), "20");
    EXPECT_TRUE(dialog->CheckBoxNumbering->isChecked());
    EXPECT_FALSE(dialog->CheckBoxNumFirstPage->isChecked());
    // ComboBoxV shows "Top" for NumberAtTop true, and ComboBoxH shows "Center" for NumberAlignment
    // 2.
    EXPECT_EQ(dialog->ComboBoxV->currentText(), "Top");
    EXPECT_EQ(dialog->ComboBoxH->currentText(), "Center");
    EXPECT_EQ(dialog->SpinEditNumPage->Text(), "1");
    EXPECT_EQ(dialog->EditNumFormat->text(), "- # -");
    EXPECT_EQ(dialog->RadioGroupText->ItemIndex(), 1);  // Normal
    EXPECT_EQ(dialog->EditInterval->text(), "1");
    EXPECT_EQ(dialog->LabelNumFont->text(), "Arial, 10");
    EXPECT_EQ(dialog->LabelTitleFont->text(), "Arial, 14, Bold, Italic");
    EXPECT_EQ(dialog->LabelTextFont->text(), "Courier New, 12");
    EXPECT_EQ(dialog->LabelPrinter->text(), "Double");
    EXPECT_EQ(Paper(), 0);  // A4
  }));
  // Loading the defaults and storing them again changes none of them.
  const TQorPrintSet defaults;
  EXPECT_EQ(s.Mode, defaults.Mode);
  EXPECT_EQ(s.PageWidth, 210);
  EXPECT_EQ(s.PageHeight, 297);
  EXPECT_EQ(s.MarginLeft, 20);
  EXPECT_EQ(s.NumberAlignment, 2);
  EXPECT_TRUE(s.NumberAtTop);
  EXPECT_EQ(s.Interval, 1.0);
  EXPECT_TRUE(s.TitleFont.SameAs(defaults.TitleFont));
}

// One row a case: settings changed before, what the dialog shows, what the user does, and
// what is stored.
TEST_F(DialogTest, TransferTableBothWays) {
  // Empty before, shown or user functions are skipped. Every case has a stored check, which is
  // always called. Each case starts from a fresh default TQorPrintSet.
  struct Case {
    const char* what;
    std::function<void(TQorPrintSet&)> before;
    std::function<void()> shown;
    std::function<void()> user;
    std::function<void(const TQorPrintSet&)> stored;
  } cases[] = {
      {"alignment right shows Right; Center stores 2",
       [](TQorPrintSet& s) { s.NumberAlignment = 1; },
       [&] { EXPECT_EQ(dialog->ComboBoxH->currentText(), "Right"); },
       [&] { dialog->ComboBoxH->setCurrentIndex(1); },
       [](const TQorPrintSet& s) { EXPECT_EQ(s.NumberAlignment, 2); }},
      {"Left stores 0",
       {},
       {},
       [&] { dialog->ComboBoxH->setCurrentIndex(0); },
       [](const TQorPrintSet& s) { EXPECT_EQ(s.NumberAlignment, 0); }},
      {"number at the bottom",
       [](TQorPrintSet& s) { s.NumberAtTop = false; },
       [&] { EXPECT_EQ(dialog->ComboBoxV->currentText(), "Bottom"); },
       {},
       [](const TQorPrintSet& s) { EXPECT_FALSE(s.NumberAtTop); }},
      {"range Numbers",
       [](TQorPrintSet& s) { s.PrintRange = 1; },
       [&] { EXPECT_TRUE(dialog->RadioButtonPages->isChecked()); },
       {},
       [](const TQorPrintSet& s) { EXPECT_EQ(s.PrintRange, 1); }},
      {"range All",
       [](TQorPrintSet& s) { s.PrintRange = 0; },
       [&] { EXPECT_TRUE(dialog->RadioButtonAll->isChecked()); },
       {},
       [](const TQorPrintSet& s) { EXPECT_EQ(s.PrintRange, 0); }},
      {"interval not a number",
       {},
       {},
       [&] { dialog->EditInterval->setText("abc"); },
       [&](const TQorPrintSet& s) {
         // Text that is not a number stores the default 1.0. It also rewrites the edit to "1",
         // which is checked through the still-existing dialog.
         EXPECT_EQ(s.Interval, 1.0);
         EXPECT_EQ(dialog->EditInterval->text(), "1");
       }},
      {"interval 0.2",
       {},
       {},
       [&] { dialog->EditInterval->setText("0.2"); },
       [](const TQorPrintSet& s) { EXPECT_EQ(s.Interval, 0.5); }},
      {"interval 250",
       {},
       {},
       [&] { dialog->EditInterval->setText("250"); },
       [](const TQorPrintSet& s) { EXPECT_EQ(s.Interval, 100.0); }},
      {"interval 2.5",
       {},
       {},
       [&] { dialog->EditInterval->setText("2.5"); },
       [](const TQorPrintSet& s) { EXPECT_EQ(s.Interval, 2.5); }},
      {"interval empty",
       {},
       {},
       [&] { dialog->EditInterval->setText(""); },
       [](const TQorPrintSet& s) { EXPECT_EQ(s.Interval, 1.0); }},
      {"landscape 297 x 210",
       [](TQorPrintSet& s) {
         // A4 in landscape keeps its 297 × 210 size. The dialog still identifies it as paper 0 and
         // selects orientation 1.
         s.Portrait = false;
         s.PageWidth = 297;
         s.PageHeight = 210;
       },
       [&] {
         EXPECT_EQ(dialog->RadioGroupOrient->ItemIndex(), 1);
         EXPECT_EQ(dialog->SpinEditPageWidth->Text(), "297");
         EXPECT_EQ(dialog->SpinEditPageHeight->Text(), "210");
         EXPECT_EQ(Paper(), 0);  // A4 turned
       },
       {},
       [](const TQorPrintSet& s) {
         EXPECT_FALSE(s.Portrait);
         EXPECT_EQ(s.PageWidth, 297);
         EXPECT_EQ(s.PageHeight, 210);
       }},
      {"accented title with two lines", [](TQorPrintSet& s) { s.Title = "Caf\xe9\r\nMenu"; },
       [&] { EXPECT_EQ(dialog->MemoTitle->toPlainText(), QString::fromUtf8("Caf\u00e9\nMenu")); },
       [&] { dialog->MemoTitle->setPlainText(QString::fromUtf8("\u00e9t\u00e9\nx")); },
       [](const TQorPrintSet& s) { EXPECT_EQ(s.Title, "\xe9t\xe9\r\nx"); }},
      {"sizes beyond 16 bits are held at 32767",
       {},
       {},
       [&] {
         // SetText applies the value at once, without a focus change. 70000 is held at 32767, and
         // -5 at 0.
         dialog->SpinEditPageWidth->SetText("70000");  // typed and confirmed at once
         dialog->SpinEditTop->SetText("-5");
       },
       [](const TQorPrintSet& s) {
         EXPECT_EQ(s.PageWidth, 32767);
         EXPECT_EQ(s.MarginTop, 0);
       }},
      {"copies typed beyond the bounds are stored as typed",
       {},
       {},
       [&] { dialog->SpinEditCopies->SetText("150"); },
       [](const TQorPrintSet& s) { EXPECT_EQ(s.Copies, 150); }},
  };
  // The stored values map ComboBoxH as follows. Stored 1 shows Right, index 1 (Center) stores 2,
  // and index 0 (Left) stores 0. The stored number is therefore not the combo index.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TQorPrintSet s;
    if (c.before) c.before(s);
    ASSERT_TRUE(Run(s, [&] {
      if (c.shown) c.shown();
      if (c.user) c.user();
    }));
    c.stored(s);
  }
}

TEST_F(DialogTest, CancelEscAndTheCloseBoxChangeNothing) {
  // The font chooser is replaced with one that always "accepts" Liberation Serif at 30. Each font
  // button then changes the dialog's working copy without a real dialog.
  dialogs->font = [](TFont& f) {
    f.Name = "Liberation Serif";
    f.SetSize(30);
    return true;
  };
  // Three ways to close the dialog: the Cancel button, the Escape key and the window's close box.
  // None of them may store anything.
  const std::function<void()> closers[] = {
      [&] { dialog->CancelBtn->click(); },
      [&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); },
      [&] { dialog->close(); },
  };
  for (const auto& close : closers) {
    TQorPrintSet s;
    const TQorPrintSet before = s;
    EXPECT_FALSE(Run(
        s,
        [&] {
          dialog->BitBtnHeaderFont->click();
          dialog->BitBtnTextFont->click();
          dialog->BitBtnNumFont->click();
          // The chosen name and size replace the old ones, while the title font keeps its Bold and
          // Italic style.
          EXPECT_EQ(dialog->LabelTitleFont->toolTip(), "Liberation Serif, 30, Bold, Italic");
          dialog->SpinEditPageWidth->SetValue(100);
          dialog->RadioGroupMode->SetItemIndex(0);
        },
        close));
    // Fonts, page width and mode all equal the defaults, although each was changed in the dialog
    // before closing.
    EXPECT_TRUE(s.TitleFont.SameAs(before.TitleFont));
    EXPECT_TRUE(s.TextFont.SameAs(before.TextFont));
    EXPECT_TRUE(s.NumberFont.SameAs(before.NumberFont));
    EXPECT_EQ(s.PageWidth, 210);
    EXPECT_EQ(s.Mode, 1);
    // Closing without storing also releases the dialog's working copy of the title font.
    EXPECT_EQ(dialog->TitleFontCopy, nullptr);  // the working copies are gone
  }
}

TEST_F(DialogTest, AFileNameChoosesFileModeOnlyWhenTheEditChanges) {
  TQorPrintSet s;
  s.FileName = "out.txt";
  s.Mode = 0;
  // A file name differing from what the edit holds changes the edit, and that change switches the
  // mode to 2 (file).
  ASSERT_TRUE(Run(s, [&] { EXPECT_EQ(dialog->RadioGroupMode->ItemIndex(), 2); }));
  EXPECT_EQ(s.Mode, 2);
  // The same dialog is run again with the name its edit already holds. The edit does not change,
  // so mode 0 as loaded stays.
  s.Mode = 0;  // the same name again: the loaded mode stays
  ASSERT_TRUE(Run(s, [&] { EXPECT_EQ(dialog->RadioGroupMode->ItemIndex(), 0); }));
  EXPECT_EQ(s.Mode, 0);
}

TEST_F(DialogTest, AnErrorWhileShownReachesTheErrorDisplayAndTheDialogGoesOn) {
  // With the papers double failing, changing the page size raises "The printer does not answer"
  // while the dialog is shown.
  papers->fail = true;
  std::vector<std::string> shown;
  // The handler collects exception messages, and it is reset before the checks. Two size changes
  // yield only one message. The dialog still accepts and stores both sizes.
  Application().OnException = [&](const std::exception& e) { shown.push_back(e.what()); };
  TQorPrintSet s;
  ASSERT_TRUE(Run(s, [&] {
    dialog->SpinEditPageWidth->SetValue(200);
    dialog->SpinEditPageHeight->SetValue(250);
  }));
  Application().OnException = nullptr;
  EXPECT_EQ(shown, std::vector<std::string>{"The printer does not answer"});
  EXPECT_EQ(s.PageWidth, 200);
  EXPECT_EQ(s.PageHeight, 250);
}

TEST_F(DialogTest, FontDescriptions) {
  TFont font;
  font.Name = "Courier New";
  font.SetSize(12);
  // The description is the name and the size. Styles follow in the order Bold, Italic, Underline,
  // StrikeOut, and a null font gives an empty text.
  EXPECT_EQ(TDialPrint::FontDescription(&font), "Courier New, 12");
  font.Style = fsBold | fsItalic | fsUnderline | fsStrikeOut;
  EXPECT_EQ(TDialPrint::FontDescription(&font),
            "Courier New, 12, Bold, Italic, Underline, StrikeOut");
  EXPECT_EQ(TDialPrint::FontDescription(nullptr), "");
}

// Texts that only look like numbers are no interval: they give "1" and 1.0, and a loaded
// interval shows without group separators.
TEST_F(DialogTest, IntervalTextsThatAreNoNumbers) {
  // "nan", "inf" and "-inf" spell floating-point values but count as no interval. "1,000" with a
  // group separator is rejected too.
  for (const char* text : {"nan", "inf", "-inf", "1,000", "x"}) {
    TQorPrintSet s;
    s.Interval = 2;
    ASSERT_TRUE(Run(s, [&] { dialog->EditInterval->setText(text); }));
    EXPECT_EQ(s.Interval, 1.0) << text;
    EXPECT_EQ(dialog->EditInterval->text(), "1") << text;
  }
  TQorPrintSet s;
  // A loaded 1500 is shown unchanged and without a separator. Storing it back holds it at the
  // upper bound of 100.
  s.Interval = 1500;
  ASSERT_TRUE(Run(s, [&] { EXPECT_EQ(dialog->EditInterval->text(), "1500"); }));
  EXPECT_EQ(s.Interval, 100.0);
}

TEST_F(DialogTest, TheTitleComesBackAsTyped) {
  TQorPrintSet s;
  s.Title =
      "Non\xA0"
      "breaking\r\nsecond line";  // ANSI 1252: A0 is the non-breaking space
  ASSERT_TRUE(Run(s));
  EXPECT_EQ(s.Title,
            "Non\xA0"
            "breaking\r\nsecond line");
}

// Only a focus change between controls of the window is an exit: a context menu opening, or
// another window taking the focus, leaves the text alone.
TEST_F(DialogTest, FocusLostToAPopupOrAnotherWindowRunsNoExitReaction) {
  // Only tab and mouse focus changes count as an exit.
  const struct {
    Qt::FocusReason reason;
    bool exit;
  } cases[] = {{Qt::PopupFocusReason, false},
               {Qt::ActiveWindowFocusReason, false},
               {Qt::TabFocusReason, true},
               {Qt::MouseFocusReason, true}};
  for (const auto& c : cases) {
    // Both texts are set again on each pass, because an exit in the previous pass rewrote them.
    dialog->EditInterval->setText("x");
    dialog->SpinEditCopies->SetText("150");
    QFocusEvent out(QEvent::FocusOut, c.reason);
    QApplication::sendEvent(dialog->EditInterval, &out);
    // The spin edit's text lives in its inner editor, so the event goes there.
    QApplication::sendEvent(dialog->SpinEditCopies->Editor(), &out);
    EXPECT_EQ(dialog->EditInterval->text(), c.exit ? "1" : "x") << c.reason;
    // On exit, Copies typed beyond its bound is held at 99. SetText alone stores 150 as typed, as
    // the transfer table checks.
    EXPECT_EQ(dialog->SpinEditCopies->Text(), c.exit ? "99" : "150") << c.reason;
  }
}

TEST_F(DialogTest, IntervalArrowsStepByHalves) {
  // The arrows step by 0.5 within 0.5 to 100. 99.5 goes up to 100 and stays there, and 1 goes down
  // to 0.5 and stays there.
  dialog->EditInterval->setText("99.5");
  dialog->SpinButton1->UpButton()->click();
  EXPECT_EQ(dialog->EditInterval->text(), "100");
  dialog->SpinButton1->UpButton()->click();
  EXPECT_EQ(dialog->EditInterval->text(), "100");
  dialog->EditInterval->setText("1");
  dialog->SpinButton1->DownButton()->click();
  EXPECT_EQ(dialog->EditInterval->text(), "0.5");
  dialog->SpinButton1->DownButton()->click();
  EXPECT_EQ(dialog->EditInterval->text(), "0.5");
  dialog->EditInterval->setText("x");
  dialog->SpinButton1->UpButton()->click();
  // Text that is not a number is reset to "1" instead of being stepped.
  EXPECT_EQ(dialog->EditInterval->text(), "1");  // the step is not applied
}

}  // namespace
