// What becomes of jobs after the private CUPS server took them: a job that fails is reported,
// at EndDoc or, while an event loop runs, later through SetOnJobEnd; EndDoc never holds the
// event loop up while the job prints; held jobs of documents that broke off are cancelled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "e2e/CupsServer.h"
#include "e2e/SystemPrinting.h"
#include "platform/printer/CupsSpooler.h"
#include "platform/printer/JobWatch.h"
#include "print/QorPrint.h"
#include "support/ChoosePrinter.h"
#include "support/TempDir.h"
#include "support/WorkedDocument.h"

using namespace qor;

namespace {

// Runs each step from a running event loop, one step per turn of the loop, and keeps the loop
// running until done() or the time is up; answers the longest the loop went without turning.
double RunInEventLoop(const std::vector<std::function<void()>>& steps,
                      const std::function<bool()>& done, int seconds) {
  QEventLoop loop;
  QElapsedTimer sinceTick;
  double longest = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceTick.nsecsElapsed() / 1e9);
    sinceTick.restart();
    if (done()) loop.quit();
  });
  std::size_t next = 0;
  QTimer stepper;
  QObject::connect(&stepper, &QTimer::timeout, [&] {
    if (next < steps.size()) steps[next++]();
  });
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  sinceTick.start();
  ticker.start(10);
  stepper.start(50);
  loop.exec();
  return longest;
}

void Shell(const char* command) {
  EXPECT_EQ(std::system(command), 0) << command;
}

class JobFateE2E : public ::testing::Test {
 protected:
  JobFateE2E() {
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    printing.emplace(dir);
    previousHandler = SetOnJobEnd([this](const TQorJobEnd& end) { ends.push_back(end); });
  }
  ~JobFateE2E() override {
    SetOnJobEnd(previousHandler);
    printing.reset();  // while XDG_STATE_HOME still names the test's folder
    ::unsetenv("XDG_STATE_HOME");
  }

  // A short document to the chosen printer in the chosen mode.
  void PrintDocument() {
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    for (int i = 1; i <= 5; ++i) engine.Print(worked::CallerLine(i));
    engine.EndDoc();
  }

  std::string dir = e2e::ServerDir();
  TempDir state;
  std::function<void(const TQorJobEnd&)> previousHandler;
  std::vector<TQorJobEnd> ends;
  TQorPrintSet settings;
  TQorPrinter engine;
  std::optional<e2e::SystemPrinting> printing;
};

// A job whose backend or filter fails is a failure with the server's reason: raised by EndDoc
// where no event loop runs, told through SetOnJobEnd where one does (EndDoc has returned by then).
TEST_F(JobFateE2E, AJobThatFailsAtTheServerIsReported) {
  struct Case {
    const char* printer;
    uint8_t mode;
    const char* reason;
  } cases[] = {
      {"qor-full", qmText, "the print server aborted job"},      // its device is full
      {"qor-filter-fail", qmGraphics, "stopped with errors ("},  // with the server's message
      {"qor-stopping", qmGraphics, "stopped with errors"},  // the printer stops on its full device
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    ChoosePrinter(c.printer);
    settings.Mode = c.mode;
    std::string raised;
    try {
      PrintDocument();
    } catch (const EPrinterError& error) {
      raised = error.what();
    }
    EXPECT_NE(raised.find(c.reason), std::string::npos) << raised;
    Shell(("cancel -a " + std::string(c.printer) + "; cupsenable " + c.printer).c_str());

    ends.clear();
    double endDocSeconds = 0;
    RunInEventLoop(
        {[&] {
          const auto start = std::chrono::steady_clock::now();
          EXPECT_NO_THROW(PrintDocument());
          endDocSeconds =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }},
        [&] { return !ends.empty(); }, 15);
    EXPECT_LT(endDocSeconds, 1.0);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].Failed);
    EXPECT_EQ(ends[0].Printer, c.printer);
    EXPECT_NE(ends[0].Message.find(c.reason), std::string::npos) << ends[0].Message;
    Shell(("cancel -a " + std::string(c.printer) + "; cupsenable " + c.printer).c_str());
  }
}

// Three copies of a text-mode report to a printer on a real backend that is busy (paused until
// the copies are sent): each EndDoc returns once the server holds the document, and the event
// loop keeps turning while the jobs wait and print.
TEST_F(JobFateE2E, CopiesToABusyPrinterDoNotHoldTheEventLoop) {
  e2e::Listener printer(e2e::SocketPort(dir));
  ChoosePrinter("qor-socket");
  settings.Mode = qmText;
  Shell("cupsdisable qor-socket");
  std::vector<double> endDocSeconds;
  std::vector<std::function<void()>> steps(3, [&] {
    ASSERT_TRUE(engine.BeginDoc(&settings)) << engine.LastError();
    for (int i = 1; i <= 62; ++i) engine.Print(worked::CallerLine(i));
    const auto start = std::chrono::steady_clock::now();
    engine.EndDoc();
    endDocSeconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  });
  steps.push_back([] { Shell("cupsenable qor-socket"); });
  const double longest = RunInEventLoop(
      steps, [&] { return ends.size() == 3; }, 30);
  ASSERT_EQ(endDocSeconds.size(), 3u);
  for (double seconds : endDocSeconds) EXPECT_LT(seconds, 1.0);
  EXPECT_LT(longest, 1.0);
  std::printf("EndDoc: %.3f %.3f %.3f s; the event loop's longest turn %.3f s\n", endDocSeconds[0],
              endDocSeconds[1], endDocSeconds[2], longest);
  ASSERT_EQ(ends.size(), 3u);
  for (const TQorJobEnd& end : ends) EXPECT_FALSE(end.Failed) << end.Message;
  for (std::size_t copy = 0; copy < 3; ++copy)
    EXPECT_EQ(printer.WaitForJob(copy), worked::TextDocument()) << copy;
}

// A job held at qor-raw with that title; its number.
int HoldJob(const char* title) {
  FILE* lp = ::popen(("echo part | lp -d qor-raw -H indefinite -t '" + std::string(title) +
                      "' | sed 's/.*qor-raw-\\([0-9]*\\).*/\\1/'")
                         .c_str(),
                     "r");
  int job = 0;
  if (std::fscanf(lp, "%d", &job) != 1) job = 0;
  ::pclose(lp);
  return job;
}

// A held job with an incomplete document that an earlier run could not cancel is cancelled when
// the program next uses the server; a held job of anyone else's is let be.
TEST_F(JobFateE2E, HeldIncompleteJobsOfAnEarlierRunAreCancelled) {
  const int incomplete = HoldJob("Report (incomplete)");
  const int other = HoldJob("Another held job");
  ASSERT_GT(incomplete, 0);
  ASSERT_GT(other, 0);
  std::filesystem::create_directories(state.File("qorprint"));
  std::ofstream(state.File("qorprint/unfinished-jobs"))
      << dir << "/cups.sock\t631\t" << incomplete << "\tqor-raw\n"
      << dir << "/cups.sock\t631\t" << other << "\tqor-raw\n";

  TCupsSpooler next;  // the next run uses the server
  for (int i = 0; i < 100 && e2e::ActiveJobs("qor-raw") > 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(e2e::ActiveJobs("qor-raw"), 1);  // only the other held job
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(e2e::ActiveJobs("qor-raw"), 1);
  // Neither is remembered any more.
  const std::string left = ReadFileBytes(state.File("qorprint/unfinished-jobs"));
  EXPECT_EQ(left.find("\t" + std::to_string(incomplete) + "\t"), std::string::npos) << left;
  EXPECT_EQ(left.find("\t" + std::to_string(other) + "\t"), std::string::npos) << left;
  e2e::CancelJobs("qor-raw");
}

// Programs that run side by side share the file of held jobs to cancel: one that settles its own
// keeps what another remembered meanwhile, or that job's part would wait at its server for ever.
TEST_F(JobFateE2E, HeldJobsAnotherProgramRemembersStayRemembered) {
  const int incomplete = HoldJob("Report (incomplete)");
  ASSERT_GT(incomplete, 0);
  const std::string file = state.File("qorprint/unfinished-jobs");
  std::filesystem::create_directories(state.File("qorprint"));
  std::ofstream(file) << "/nonexistent/other.sock\t631\t4242\tqor-raw\n";

  cups::CancelLater(cups::ThisServer(), "qor-raw", incomplete);
  for (int i = 0; i < 100 && (e2e::ActiveJobs("qor-raw") > 0 || cups::PendingCancels() > 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(e2e::ActiveJobs("qor-raw"), 0);
  const std::string left = ReadFileBytes(file);
  EXPECT_NE(left.find("\t4242\t"), std::string::npos) << left;
  EXPECT_EQ(left.find("\t" + std::to_string(incomplete) + "\t"), std::string::npos) << left;
  std::filesystem::remove(file);
  e2e::CancelJobs("qor-raw");
}

}  // namespace
