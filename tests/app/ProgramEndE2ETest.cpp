// The demo program ended from outside while its user waits in a preview or a report: by a signal
// (a shutdown, Ctrl+C, a closed terminal) or by its display going away (a logout). Each run is a
// child process; what it leaves behind is looked at afterwards: its temporary folder, the CUPS
// queue, the report's file.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>
#include <vector>

#include "db/PeopleFixture.h"
#include "e2e/CupsServer.h"
#include "support/PrivateDisplay.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

// Waits (at most `seconds`) for the child to write a line that starts with `text`.
bool WaitForLine(QProcess& process, const QByteArray& text, int seconds = 60) {
  QByteArray seen;
  for (int waited = 0; waited < seconds * 10; ++waited) {
    process.waitForReadyRead(100);
    seen += process.readAllStandardOutput();
    if (seen.contains(text)) return true;
    if (process.state() == QProcess::NotRunning) return false;
  }
  return false;
}

class ProgramEnd : public ::testing::Test {
 protected:
  ProgramEnd() {
    fixture::MakePeople(tables.Path(), 200000);
    environment.insert("TMPDIR", QString::fromStdString(temp.Path()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LANG", "C.UTF-8");
  }
  // Starts the demo up to the point named by the arguments ("preview file", "report text", ...).
  void Start(const QStringList& arguments) {
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(DEMO_END_PROBE, QStringList{QString::fromStdString(tables.Path())} + arguments);
    ASSERT_TRUE(WaitForLine(program, "ready")) << program.readAllStandardError().toStdString();
  }
  // What the program left in its temporary folder (Qt keeps a runtime folder of its own there).
  std::vector<std::string> PreviewFolders() const {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
      if (entry.path().filename().string().rfind("qorpreview-", 0) == 0)
        left.push_back(entry.path().filename().string());
    return left;
  }

  TempDir tables, temp, out;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QProcess program;
};

struct SignalCase {
  const char* name;
  int signal;
  const char* where;  // preview or report
  const char* mode;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << c.name;
}

class EndedBySignal : public ProgramEnd, public ::testing::WithParamInterface<SignalCase> {};

// The program ends as its user closing it would: the report is cancelled (no job left at the
// server, held or printing; no half-written file), the preview's folder is removed, and the
// status tells the signal.
TEST_P(EndedBySignal, EndsAsOnAClose) {
  const SignalCase& c = GetParam();
  const std::string file = out.File("report.txt");
  const int jobsBefore = e2e::ActiveJobs("qor-socket");  // a printer that is off: jobs wait
  QStringList arguments{c.where, c.mode};
  if (std::string(c.mode) == "file") arguments << QString::fromStdString(file);
  Start(arguments);
  ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signal), 0);
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 128 + c.signal) << program.readAllStandardError().toStdString();
  EXPECT_EQ(PreviewFolders(), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(e2e::ActiveJobs("qor-socket"), jobsBefore);
  e2e::CancelJobs("qor-socket");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndedBySignal,
    ::testing::Values(SignalCase{"TermInTextPreview", SIGTERM, "preview", "text"},
                      SignalCase{"IntInGraphicsPreview", SIGINT, "preview", "graphics"},
                      SignalCase{"HupInFilePreview", SIGHUP, "preview", "file"},
                      SignalCase{"TermInTextReport", SIGTERM, "report", "text"},
                      SignalCase{"TermInFileReport", SIGTERM, "report", "file"}),
    [](const auto& info) { return std::string(info.param.name); });

// The X server goes away under the program (a logout) while a preview is open: the program ends
// without a crash, and its preview's folder goes with it.
TEST_F(ProgramEnd, DisplayGoingAwayEndsWithoutACrash) {
  QProcess display;
  const QString displayName = fixture::StartPrivateDisplay(display);
  ASSERT_FALSE(displayName.isEmpty()) << "Xvfb gave no display";
  environment.insert("DISPLAY", displayName);
  environment.insert("QT_QPA_PLATFORM", "xcb");
  Start({"preview", "file"});
  display.terminate();
  ASSERT_TRUE(display.waitForFinished(10000));
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit)
      << program.readAllStandardError().toStdString();
  EXPECT_EQ(PreviewFolders(), std::vector<std::string>{});
}

}  // namespace
