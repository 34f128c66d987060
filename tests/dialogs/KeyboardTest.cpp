// The dialog driven by keys, as shown by Execute: Enter, Tab, Ctrl+Tab, the arrows.
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "dialogs/DialogFixture.h"

namespace {

// Keys go where a user's keys go: to the widget with the focus.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

class KeysTest : public DialogTest {
 protected:
  // Closes with OK only when the keys under test left the dialog open, so a fault fails the
  // test instead of hanging it.
  std::function<void()> OkIfStillOpen() {
    return [this] {
      if (dialog->ModalResult() == mrNone) dialog->OKBtn->click();
    };
  }
};

TEST_F(KeysTest, EnterOnAFocusedButtonPressesThatButton) {
  int printerChoices = 0, fontDialogs = 0;
  dialogs->printerSetup = [&] { return ++printerChoices, false; };
  dialogs->font = [&](TFont&) { return ++fontDialogs, false; };
  TQorPrintSet s;
  ASSERT_TRUE(Run(
      s,
      [&] {
        dialog->BitBtnPrinter->setFocus();
        Press(Qt::Key_Return);
        EXPECT_EQ(printerChoices, 1);
        dialog->PageControl1->setCurrentIndex(3);
        dialog->BitBtnHeaderFont->setFocus();
        Press(Qt::Key_Enter);
        EXPECT_EQ(fontDialogs, 1);
        EXPECT_EQ(dialog->ModalResult(), mrNone);  // still open
        dialog->EditNumFormat->setFocus();
        Press(Qt::Key_Return);  // elsewhere: OK
        EXPECT_EQ(dialog->ModalResult(), mrOk);
      },
      OkIfStillOpen()));

  s.Copies = 1;
  const bool confirmed = Run(
      s,
      [&] {
        dialog->SpinEditCopies->SetValue(5);
        dialog->CancelBtn->setFocus();
        Press(Qt::Key_Return);
      },
      OkIfStillOpen());
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(s.Copies, 1);
}

TEST_F(KeysTest, TabFollowsTheFocusOrderAndLeavesTheTitle) {
  TQorPrintSet s;
  ASSERT_TRUE(Run(s, [&] {
    dialog->MemoTitle->setFocus();
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->BitBtnPrinter);
    EXPECT_FALSE(dialog->MemoTitle->toPlainText().contains('\t'));
    dialog->MemoTitle->setFocus();
    Press(Qt::Key_Return);  // a new line in the title, not OK
    EXPECT_EQ(dialog->ModalResult(), mrNone);
  }));
}

TEST_F(KeysTest, CtrlTabAndCtrlPageKeysTurnThePages) {
  TQorPrintSet s;
  ASSERT_TRUE(Run(s, [&] {
    dialog->OKBtn->setFocus();
    const struct {
      int key;
      Qt::KeyboardModifiers modifiers;
      int page;
    } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                 {Qt::Key_PageDown, Qt::ControlModifier, 2},
                 {Qt::Key_PageUp, Qt::ControlModifier, 1},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
                 {Qt::Key_PageUp, Qt::ControlModifier, 3}};
    for (const auto& step : steps) {
      Press(step.key, step.modifiers);
      EXPECT_EQ(dialog->PageControl1->currentIndex(), step.page) << step.key;
    }
  }));
}

TEST_F(KeysTest, ArrowsStepTheSpinEditsAndTheInterval) {
  TQorPrintSet s;
  ASSERT_TRUE(Run(s, [&] {
    dialog->SpinEditCopies->setFocus();
    Press(Qt::Key_Up);
    EXPECT_EQ(dialog->SpinEditCopies->Text(), "2");
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(dialog->SpinEditCopies->Text(), "1");  // not below the bound
    dialog->PageControl1->setCurrentIndex(3);
    dialog->EditInterval->setFocus();
    Press(Qt::Key_Up);
    EXPECT_EQ(dialog->EditInterval->text(), "1.5");
  }));
  EXPECT_EQ(s.Copies, 1);
  EXPECT_EQ(s.Interval, 1.5);
}

// Confirmed at once with Enter: the hiding dialog takes the focus from the edit, which is no
// reason to correct what was typed.
TEST_F(KeysTest, AValueConfirmedWithEnterIsStoredAsTyped) {
  TQorPrintSet s;
  ASSERT_TRUE(Run(
      s,
      [&] {
        dialog->SpinEditCopies->setFocus();
        dialog->SpinEditCopies->Editor()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "150");
        Press(Qt::Key_Return);
      },
      OkIfStillOpen()));
  EXPECT_EQ(s.Copies, 150);
}

}  // namespace
