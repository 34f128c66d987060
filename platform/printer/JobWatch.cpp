#include "platform/printer/JobWatch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/system/Finalization.h"

namespace qor {

namespace cups {

namespace {

using Clock = std::chrono::steady_clock;

// A job to watch until it ends, or a held job to cancel.
struct TTask {
  TServer server;
  std::string printer;
  int job = 0;
  std::string title;
  bool cancel = false;
  Clock::time_point started;
  Clock::time_point next;
};

bool SameJob(const TTask& a, const TTask& b) {
  return a.job == b.job && a.server.name == b.server.name && a.server.port == b.server.port;
}

// A watch is asked often at first, when most jobs end, then less often.
Clock::duration NextAsk(const TTask& task) {
  if (task.cancel) return std::chrono::seconds(1);
  return Clock::now() - task.started < std::chrono::seconds(5) ? std::chrono::milliseconds(250)
                                                               : std::chrono::seconds(2);
}

std::string StateFolder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
    return std::string(state) + "/qorprint";
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.local/state/qorprint" : std::string();
}

std::string UnfinishedFile() {
  const std::string folder = StateFolder();
  return folder.empty() ? folder : folder + "/unfinished-jobs";
}

// One line a job: server, port, job, printer, separated by tabs.
std::vector<TTask> ReadUnfinished() {
  std::vector<TTask> tasks;
  const std::string path = UnfinishedFile();
  if (path.empty()) return tasks;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    TTask task;
    std::string port, job;
    if (!std::getline(fields, task.server.name, '\t') || !std::getline(fields, port, '\t') ||
        !std::getline(fields, job, '\t') || !std::getline(fields, task.printer))
      continue;
    task.server.port = std::atoi(port.c_str());
    task.job = std::atoi(job.c_str());
    if (task.server.name.empty() || task.job <= 0) continue;
    task.server.encryption = cupsEncryption();
    task.server.user = cupsUser();
    task.cancel = true;
    tasks.push_back(task);
  }
  return tasks;
}

class TWatcher {
 public:
  static TWatcher& Instance() {
    static TWatcher* watcher = new TWatcher;  // lives as long as the process; its thread does not
    return *watcher;
  }

  void Add(TTask task) {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    for (const TTask& t : tasks_)
      if (t.cancel == task.cancel && t.job == task.job && t.server.name == task.server.name &&
          t.server.port == task.server.port)
        return;
    task.started = task.next = Clock::now();
    tasks_.push_back(task);
    if (task.cancel) SaveLocked();
    StartLocked();
    wake_.notify_one();
  }

  void Resume() {
    for (const TTask& task : ReadUnfinished()) Add(task);
  }

  int Count(bool cancel) {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const TTask& t : tasks_) count += t.cancel == cancel ? 1 : 0;
    return count;
  }

  // The end of the program: the thread stops; held jobs not yet cancelled stay in the file.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
      stopped_ = true;
      for (const TTask& t : tasks_)
        if (t.cancel) cancels_.push_back(t);
      tasks_.clear();
      SaveLocked();
    }
    StopAllWaits();
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  TJobEndHandler SetHandler(TJobEndHandler handler) {
    std::lock_guard lock(mutex_);
    std::swap(handler_, handler);
    return handler;
  }

 private:
  void StartLocked() {
    if (thread_.joinable()) return;
    AddFinalizer(TFinalizationStage::Platform, [] { TWatcher::Instance().Stop(); });
    thread_ = std::thread([this] { Run(); });
  }

  // The held jobs still to cancel, for the next run: written whole, then put in place. Other
  // programs keep theirs in the same file, so what it holds is kept, but for the jobs this run
  // settled; the file is changed by one program at a time.
  void SaveLocked() {
    const std::string path = UnfinishedFile();
    if (path.empty()) return;
    const std::string folder = StateFolder();
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1))
      ::mkdir(folder.substr(0, slash).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    const int lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    std::vector<TTask> held;
    auto keep = [&](const TTask& task) {
      for (const TTask& t : settled_)
        if (SameJob(t, task)) return;
      for (const TTask& t : held)
        if (SameJob(t, task)) return;
      held.push_back(task);
    };
    for (const TTask& t : stopped_ ? cancels_ : tasks_)
      if (t.cancel) keep(t);
    for (const TTask& t : ReadUnfinished()) keep(t);
    if (held.empty()) {
      std::remove(path.c_str());
    } else {
      const std::string work = path + ".new";
      bool written = false;
      {
        std::ofstream out(work, std::ios::trunc);
        for (const TTask& t : held)
          out << t.server.name << '\t' << t.server.port << '\t' << t.job << '\t' << t.printer
              << '\n';
        written = static_cast<bool>(out.flush());
      }
      if (written) std::rename(work.c_str(), path.c_str());
    }
    if (lock >= 0) ::close(lock);
  }

  void Run() {
    std::unique_lock lock(mutex_);
    while (!stopped_) {
      Clock::time_point due = Clock::time_point::max();
      for (const TTask& t : tasks_) due = std::min(due, t.next);
      if (due > Clock::now()) {
        if (due == Clock::time_point::max())
          wake_.wait(lock);
        else
          wake_.wait_until(lock, due);
        continue;
      }
      // One task at a time, asked without the lock so that the GUI thread never waits for it.
      std::size_t index = 0;
      while (tasks_[index].next > Clock::now()) ++index;
      const TTask task = tasks_[index];
      lock.unlock();
      const bool done = task.cancel ? TryCancel(task) : TryWatch(task);
      lock.lock();
      for (std::size_t i = 0; i < tasks_.size(); ++i) {
        TTask& t = tasks_[i];
        if (t.job != task.job || t.cancel != task.cancel || t.server.name != task.server.name)
          continue;
        if (done) {
          tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
          if (task.cancel) {
            settled_.push_back(task);
            SaveLocked();
          }
        } else {
          t.next = Clock::now() + NextAsk(t);
        }
        break;
      }
    }
  }

  // Done once the server answered: the job cancelled, or found released, ended or gone.
  bool TryCancel(const TTask& task) {
    cupsSetUser(task.server.user.c_str());  // libcups' user is this thread's own
    http_t* http = Connect(task.server);
    if (!http) return false;
    const TJobState state = AskJobState(http, task.server.port, task.job);
    bool done = state.answered && !state.held;
    if (state.answered && state.held) {
      char uri[HTTP_MAX_URI];
      httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                       task.server.port, "/jobs/%d", task.job);
      ipp_t* request = ippNewRequest(IPP_OP_CANCEL_JOB);
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                   cupsUser());
      ippDelete(cupsDoRequest(http, request, "/jobs/"));
      done = !Failed(http);  // a refusal is the server's answer too: there is no asking again
    }
    httpClose(http);
    return done;
  }

  // Done once the job ended; its end is told from the GUI thread's event loop.
  bool TryWatch(const TTask& task) {
    cupsSetUser(task.server.user.c_str());
    http_t* http = Connect(task.server);
    if (!http) return false;
    const TJobState state = AskJobState(http, task.server.port, task.job);
    httpClose(http);
    if (!state.answered || !state.ended) return false;
    TJobEnd end{task.printer, task.job, task.title, !state.failure.empty(), state.failure};
    std::lock_guard lock(mutex_);  // the application object is not gone while not stopped_
    if (stopped_) return true;
    if (QCoreApplication* application = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          application, [end] { Instance().Tell(end); }, Qt::QueuedConnection);
    return true;
  }

  void Tell(const TJobEnd& end) {
    TJobEndHandler handler;
    {
      std::lock_guard lock(mutex_);
      handler = handler_;
    }
    if (handler) {
      handler(end);
    } else if (end.failed) {
      qWarning("Printer \"%s\": job %d (%s) failed: %s", end.printer.c_str(), end.job,
               end.title.c_str(), end.message.c_str());
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<TTask> tasks_;
  std::vector<TTask> cancels_;  // after the stop: what the file keeps
  std::vector<TTask> settled_;  // held jobs this run cancelled or found let go
  TJobEndHandler handler_;
  std::thread thread_;
  bool stopped_ = false;
};

}  // namespace

TJobEndHandler SetJobEndHandler(TJobEndHandler handler) {
  return TWatcher::Instance().SetHandler(std::move(handler));
}

bool CanTellLater() {
  QCoreApplication* application = QCoreApplication::instance();
  return application && QThread::currentThread() == application->thread() &&
         QThread::currentThread()->loopLevel() > 0 && !UnitsFinalized();
}

void WatchJob(const TServer& server, const std::string& printer, int job,
              const std::string& title) {
  TTask task;
  task.server = server;
  task.printer = printer;
  task.job = job;
  task.title = title;
  TWatcher::Instance().Add(task);
}

void CancelLater(const TServer& server, const std::string& printer, int job) {
  TTask task;
  task.server = server;
  task.printer = printer;
  task.job = job;
  task.cancel = true;
  TWatcher::Instance().Add(task);
}

void ResumeUnfinished() {
  if (!UnitsFinalized()) TWatcher::Instance().Resume();
}

int PendingCancels() {
  return TWatcher::Instance().Count(true);
}

int WatchedJobs() {
  return TWatcher::Instance().Count(false);
}

}  // namespace cups

}  // namespace qor
