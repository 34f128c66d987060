// The dialog driven by keys, as shown by Execute: Enter, Tab, Ctrl+Tab, the arrows.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <fstream>

#include "dialogs/DialogFixture.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

// Keys go where a user's keys go: to the widget with the focus.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

// Records what ShowMessage would show, for the life of a test.
class RecordedMessages {
 public:
  RecordedMessages()
      : previous_(SetShowMessageHandler([this](const std::string& m) { shown.push_back(m); })) {}
  ~RecordedMessages() { SetShowMessageHandler(previous_); }
  std::vector<std::string> shown;

 private:
  TMessageHandler previous_;
};

// Answers the next question box with a key, as a user would, and keeps its text.
void AnswerQuestionWith(int key, QString* text) {
  QTimer::singleShot(0, [key, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr) << "no question was asked";
    *text = box->text();
    QApplication::setActiveWindow(box);  // as the window manager does
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && box->isAncestorOf(focused) ? focused : box,
                    static_cast<Qt::Key>(key));
    if (box->isVisible()) QTest::qWait(300);  // a mnemonic's click is animated
  });
}

class KeysTest : public DialogTest {
 protected:
  std::function<void()> CancelIfStillOpen() {
    return [this] {
      if (dialog->ModalResult() == mrNone) dialog->CancelBtn->click();
    };
  }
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

// The settings hold copies in 16 bits: a number they cannot hold is refused with a message and
// the dialog stays open, while any number they can hold is stored as typed.
TEST_F(KeysTest, CopiesTheSettingsCannotHoldAreRefusedNotWrapped) {
  const struct {
    const char* typed;
    bool refused;
    uint16_t stored;
  } cases[] = {{"-5", true, 0},         {"70000", true, 0},  {"99999999999", true, 0},
               {"65535", false, 65535}, {"150", false, 150}, {"0", false, 0}};
  for (const auto& c : cases) {
    RecordedMessages messages;
    TQorPrintSet s;
    s.Copies = 3;
    bool stayedOpen = false;
    const bool confirmed = Run(
        s,
        [&] {
          dialog->SpinEditCopies->setFocus();
          dialog->SpinEditCopies->Editor()->selectAll();
          QTest::keyClicks(QApplication::focusWidget(), c.typed);
          Press(Qt::Key_Return);
          stayedOpen = dialog->ModalResult() == mrNone && dialog->isVisible();
        },
        CancelIfStillOpen());
    EXPECT_EQ(confirmed, !c.refused) << c.typed;
    EXPECT_EQ(stayedOpen, c.refused) << c.typed;
    EXPECT_EQ(s.Copies, c.refused ? 3 : c.stored) << c.typed;
    ASSERT_EQ(messages.shown.size(), c.refused ? 1u : 0u) << c.typed;
    if (c.refused) {
      EXPECT_NE(messages.shown[0].find(c.typed), std::string::npos) << messages.shown[0];
      EXPECT_NE(messages.shown[0].find("65535"), std::string::npos) << messages.shown[0];
    }
  }
}

// In file mode an existing file is replaced only when the user says so; Enter on the question
// answers No and leaves the file and the dialog as they were.
TEST_F(KeysTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  TempDir dir;
  const std::string file = dir.File("report.txt");
  std::ofstream(file) << "keep me";
  TQorPrintSet s;
  QString question;
  bool stayedOpen = false;
  EXPECT_FALSE(Run(
      s,
      [&] {
        dialog->EditFilename->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(file));
        AnswerQuestionWith(Qt::Key_Return, &question);  // the default: No
        Press(Qt::Key_Return);
        stayedOpen = dialog->ModalResult() == mrNone;
        EXPECT_EQ(dialog->focusWidget(), dialog->EditFilename);
      },
      CancelIfStillOpen()));
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(question.contains(QString::fromStdString(file) + " already exists"))
      << question.toStdString();
  EXPECT_EQ(ReadFileBytes(file), "keep me");

  s.FileName = file;
  s.Mode = 2;
  ASSERT_TRUE(Run(
      s,
      [&] {
        dialog->EditFilename->setFocus();
        AnswerQuestionWith(Qt::Key_Y, &question);
        Press(Qt::Key_Return);
      },
      CancelIfStillOpen()));
  EXPECT_EQ(s.FileName, file);
  EXPECT_EQ(s.Mode, 2);

  // A new file asks nothing; nor does a name that is not used in text or graphics mode.
  const std::string fresh = dir.File("new.txt");
  s.FileName = fresh;
  ASSERT_TRUE(Run(
      s,
      [&] {
        dialog->OKBtn->setFocus();
        Press(Qt::Key_Return);
      },
      CancelIfStillOpen()));
  s.FileName = file;
  s.Mode = 1;
  ASSERT_TRUE(Run(
      s,
      [&] {
        dialog->RadioGroupMode->SetItemIndex(1);
        dialog->OKBtn->setFocus();
        Press(Qt::Key_Return);
      },
      CancelIfStillOpen()));
}

// The file the report would replace is the one asked about: without a name, file mode writes the
// default file, and a name's trailing dots only say "no extension".
TEST_F(KeysTest, TheFileAskedAboutIsTheOneTheReportWouldReplace) {
  TempDir dir;
  const std::string defaultBefore = DefaultFileName;
  DefaultFileName = dir.File("Printer.");
  const struct {
    std::string typed, replaced;
  } cases[] = {{"", dir.File("Printer")}, {dir.File("report.txt."), dir.File("report.txt")}};
  for (const auto& c : cases) {
    std::ofstream(c.replaced) << "keep me";
    TQorPrintSet s;
    s.FileName = c.typed;
    s.Mode = 2;
    QString question;
    bool stayedOpen = false;
    EXPECT_FALSE(Run(
        s,
        [&] {
          AnswerQuestionWith(Qt::Key_Return, &question);  // the default: No
          dialog->OKBtn->setFocus();
          Press(Qt::Key_Return);
          stayedOpen = dialog->ModalResult() == mrNone;
        },
        CancelIfStillOpen()))
        << c.typed;
    EXPECT_TRUE(stayedOpen) << c.typed;
    EXPECT_TRUE(question.contains(QString::fromStdString(c.replaced) + " already exists"))
        << question.toStdString();
    EXPECT_EQ(ReadFileBytes(c.replaced), "keep me");
  }
  DefaultFileName = defaultBefore;
}

TEST_F(KeysTest, AFolderOrAPathThatCannotBeWrittenIsRefusedWithTheReason) {
  TempDir dir;
  const struct {
    std::string name;
    const char* reason;
  } cases[] = {{dir.Path(), "is a folder"},
               {dir.File("missing/report.txt"), "No such file or directory"}};
  for (const auto& c : cases) {
    RecordedMessages messages;
    TQorPrintSet s;
    s.FileName = c.name;
    bool stayedOpen = false;
    EXPECT_FALSE(Run(
        s,
        [&] {
          dialog->OKBtn->setFocus();
          Press(Qt::Key_Return);
          stayedOpen = dialog->ModalResult() == mrNone;
        },
        CancelIfStillOpen()))
        << c.name;
    EXPECT_TRUE(stayedOpen) << c.name;
    ASSERT_EQ(messages.shown.size(), 1u) << c.name;
    EXPECT_NE(messages.shown[0].find(c.name), std::string::npos) << messages.shown[0];
    EXPECT_NE(messages.shown[0].find(c.reason), std::string::npos) << messages.shown[0];
  }
}

}  // namespace
