// The demo program driven by real keys on an X server that runs no window manager (a kiosk, a
// remote session, a test machine): nobody but the program itself gives its windows the keys, so
// every window it opens must take them, and every modal window it closes must hand them back.
// Each step presses keys with xdotool and waits for the state the program reports (its shown
// windows, the active one, the focused control).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <string>
#include <vector>

#include "db/PeopleFixture.h"
#include "support/PrivateDisplay.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

struct Step {
  const char* tabTo;   // Tab is pressed (a few times at most) until this control has the focus
  const char* keys;    // then these keys, as xdotool names them
  const char* expect;  // then the program's state must come to hold this text
};

struct KeysCase {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const KeysCase& c, std::ostream* os) {
  *os << c.name;
}

class KeysWithoutWindowManager : public ::testing::TestWithParam<KeysCase> {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("xdotool").isEmpty())
      GTEST_SKIP() << "needs Xvfb and xdotool";
    fixture::MakePeople(tables.Path(), 50);
    const QString displayName = fixture::StartPrivateDisplay(display);
    ASSERT_FALSE(displayName.isEmpty()) << "Xvfb gave no display";
    environment.insert("DISPLAY", displayName);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("LANG", "C.UTF-8");
    environment.insert("CUPS_SERVER", QString::fromStdString(tables.Path()) + "/no-server");
    // The pointer out of every window: with the focus following it, keys would reach the
    // window under it without being given.
    Xdotool({"mousemove", "0", "0"});
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(tables.Path()));
    program.start(DEMO_KEYS_PROBE, {QString::fromStdString(tables.Path())});
    ASSERT_TRUE(WaitFor("windows=Form1 active=Form1"))
        << "the main window did not take the keys: " << last.toStdString();
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(10000);
    }
    if (display.state() != QProcess::NotRunning) {
      display.terminate();
      display.waitForFinished(10000);
    }
  }

  void Xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start("xdotool", arguments);
    ASSERT_TRUE(tool.waitForFinished(10000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  }
  void Keys(const char* keys) {
    Xdotool(QStringList{"key", "--delay", "40"} + QString::fromLatin1(keys).split(u' '));
  }
  // Waits (at most `tenths` of a second) for the program's latest state to hold `text`.
  bool WaitFor(const QString& text, int tenths = 100) {
    for (int waited = 0; waited < tenths; ++waited) {
      if (last.contains(text)) return true;
      program.waitForReadyRead(100);
      pending += program.readAllStandardOutput();
      for (int end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
        last = QString::fromUtf8(pending.left(end));
      if (program.state() == QProcess::NotRunning) return last.contains(text);
    }
    return last.contains(text);
  }
  bool TabTo(const QString& control) {
    const QString focus = "focus=" + control;
    for (int i = 0; i < 30 && !last.endsWith(focus); ++i) {
      const QString before = last;
      Keys("Tab");
      for (int tenths = 0; tenths < 20 && last == before; ++tenths) WaitFor(focus, 1);
    }
    return last.endsWith(focus);
  }

  TempDir tables;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QProcess display, program;
  QByteArray pending;
  QString last;
};

TEST_P(KeysWithoutWindowManager, KeysReachEveryWindowAndComeBack) {
  for (const Step& step : GetParam().steps) {
    if (step.tabTo) {
      ASSERT_TRUE(TabTo(step.tabTo)) << step.tabTo << ": " << last.toStdString();
    }
    Keys(step.keys);
    ASSERT_TRUE(WaitFor(step.expect))
        << "after " << step.keys << ": " << last.toStdString() << ", not " << step.expect;
  }
}

// Opens the print setup dialog from the main window.
const Step kOpenDialog{"Button1", "space", "active=Print setup focus=OKBtn"};

INSTANTIATE_TEST_SUITE_P(
    Windows, KeysWithoutWindowManager,
    ::testing::Values(
        KeysCase{"PrintSetupDialog",
                 {kOpenDialog,
                  {nullptr, "Escape", "windows=Form1 active=Form1 focus=Button1"},
                  {nullptr, "Tab", "focus=DBGrid1"}}},
        KeysCase{"DeleteQuestionCancelled",
                 {{"DBNavigator1", "End Left Left space", "active=demo_keys_probe"},
                  {nullptr, "Escape", "windows=Form1 active=Form1 focus=DBNavigator1"},
                  {nullptr, "Tab", "focus=Button1"}}},
        KeysCase{"FontDialog",
                 {kOpenDialog,
                  {nullptr, "alt+x alt+f", "active=Font"},
                  {nullptr, "Escape", "active=Print setup focus=OKBtn"},
                  {nullptr, "Tab", "focus=CancelBtn"}}},
        KeysCase{"FontOfThePageNumbers",
                 {kOpenDialog,
                  {nullptr, "alt+u alt+p", "active=Font"},
                  {nullptr, "Return", "active=Print setup focus=OKBtn"}}},
        KeysCase{"PrinterSetup",
                 {kOpenDialog,
                  {nullptr, "alt+i", "active=Printer setup"},
                  {nullptr, "Escape", "active=Print setup focus=OKBtn"}}},
        KeysCase{"FileDialog",
                 {kOpenDialog,
                  {"SpeedButton1", "space", "windows=Form1,Print setup,"},
                  {nullptr, "Escape",
                   "windows=Form1,Print setup active=Print setup focus=SpeedButton1"}}},
        KeysCase{"Preview",
                 {kOpenDialog,
                  {nullptr, "alt+v", "active=Print preview"},
                  {nullptr, "Escape", "windows=Form1,Print setup active=Print setup focus=OKBtn"}}},
        KeysCase{"ProgressOfTheReport",
                 {kOpenDialog, {nullptr, "Return", "windows=Form1 active=Form1 focus=Button1"}}},
        KeysCase{"MessageOverTheDialog",
                 {kOpenDialog,
                  {nullptr, "alt+p ctrl+a 7 0 0 0 0 Return", "active=demo_keys_probe"},
                  {nullptr, "Return", "windows=Form1,Print setup active=Print setup"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
