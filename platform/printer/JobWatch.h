#pragma once

#include <functional>
#include <string>

#include "CupsConnection.h"

namespace qor {

// What becomes of jobs after the print server has them whole, learnt on a thread of its own so
// that the GUI thread never waits for it, and the held jobs of documents that broke off, which
// are cancelled as soon as their server answers again. Internal to the CUPS stand-ins.
namespace cups {

// How a job ended.
struct TJobEnd {
  std::string printer;
  int job = 0;
  std::string title;
  bool failed = false;
  std::string message;  // why it failed, with the server's own words where it gave them
};

// Who hears of jobs' ends, on the GUI thread from its event loop; answers the previous one.
// Nobody set: a failure is written to the program's warning output.
using TJobEndHandler = std::function<void(const TJobEnd&)>;
TJobEndHandler SetJobEndHandler(TJobEndHandler handler);

// True when a job's end can be told later: a Qt event loop runs on this thread (the GUI
// thread) to hear it. Otherwise (a program without one, or code before its loop starts) the
// end of a document waits for the job's state itself, for a bounded time.
bool CanTellLater();

// Watches a released job until it ends, and tells its end from the event loop.
void WatchJob(const TServer& server, const std::string& printer, int job, const std::string& title);

// Cancels a held job with an incomplete document as soon as its server answers: remembered for
// the run in memory and for the next run in a file of the user's (XDG_STATE_HOME, else
// ~/.local/state: qorprint/unfinished-jobs). A job found released, ended or gone is let be.
void CancelLater(const TServer& server, const std::string& printer, int job);

// Takes up the held jobs an earlier run could not cancel (when the program uses the print
// server for a job).
void ResumeUnfinished();

// Held jobs waiting to be cancelled (in this run), and jobs being watched.
int PendingCancels();
int WatchedJobs();

}  // namespace cups

}  // namespace qor
