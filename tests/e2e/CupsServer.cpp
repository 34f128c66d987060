/*
 * Helpers for end-to-end tests against a private CUPS server whose folder is fixed at build time.
 * Some read what the server leaves in files: captured job bytes and copies under capture/<queue>,
 * ports, the daemon's pid, and kept IPP documents. Others talk to it through libcups, after
 * UseServer or UseServerAt has pointed both the environment and this process's libcups at it.
 * Listener is a loopback TCP printer whose accept thread shares a mutex-guarded State with the
 * test thread. Frozen pauses the daemon with SIGSTOP for its lifetime.
 */
#include "e2e/CupsServer.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "support/TempDir.h"

namespace qor {

namespace e2e {

std::string ServerDir() {
  // QOR_CUPS_DIR is a build-time macro, so the folder cannot change at run time.
  return QOR_CUPS_DIR;
}

std::vector<int> CapturedJobs(const std::string& dir, const std::string& queue) {
  std::vector<int> jobs;
  std::error_code error;
  // The error_code overload turns a missing queue folder into an empty list instead of an
  // exception. Files are named by job number, so 12.bin gives 12. Sorting is numeric, so 9 comes
  // before 10.
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/capture/" + queue, error))
    if (entry.path().extension() == ".bin") jobs.push_back(std::stoi(entry.path().stem().string()));
  std::sort(jobs.begin(), jobs.end());
  return jobs;
}

std::string WaitForNewJob(const std::string& dir, const std::string& queue,
                          const std::vector<int>& before, int seconds) {
  // The folder is polled every 20 ms until the deadline. Jobs come in ascending number, so the
  // lowest job not in before is returned.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    for (int job : CapturedJobs(dir, queue))  // in job order: the first new one
      if (std::find(before.begin(), before.end(), job) == before.end())
        return ReadFileBytes(dir + "/capture/" + queue + "/" + std::to_string(job) + ".bin");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

std::string CapturedCopies(const std::string& dir, const std::string& queue, int job) {
  // Trailing newlines are stripped, so a file holding "2\n" gives "2".
  std::string copies =
      ReadFileBytes(dir + "/capture/" + queue + "/" + std::to_string(job) + ".copies");
  while (!copies.empty() && copies.back() == '\n') copies.pop_back();
  return copies;
}

int ActiveJobs(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  // Only the count is used, so the job list is freed at once.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
  cupsFreeJobs(count, jobs);
  return count;
}

void CancelJobs(const std::string& queue) {
  // CUPS_JOBID_ALL cancels every job of the queue. The last argument 0 means the jobs are not
  // purged.
  cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), CUPS_JOBID_ALL, 0);
}

bool ServerScript(const std::string& command, const std::string& dir) {
  // The folder is wrapped in single quotes, so the shell passes a path with spaces as one
  // argument. Only an exit status of 0 counts as success.
  const std::string line = std::string(QOR_CUPS_SCRIPT) + " " + command + " '" + dir + "'";
  return std::system(line.c_str()) == 0;
}

void UseServer(const std::string& dir) {
  // Held jobs the library could not cancel are remembered in the user's state folder: the tests'
  // own, not the user's.
  ::setenv("XDG_STATE_HOME", (ServerDir() + "/user-state").c_str(), 0);
  const std::string socket = dir + "/cups.sock";
  ::setenv("CUPS_SERVER", socket.c_str(), 1);
  cupsSetServer(socket.c_str());
}

void UseServerAt(const std::string& server) {
  ::setenv("CUPS_SERVER", server.c_str(), 1);
  cupsSetServer(server.c_str());
}

std::vector<std::string> IppDocuments(const std::string& dir) {
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  std::error_code error;
  // Files are ordered by write time, and by path when times are equal.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir + "/ipp", error))
    if (entry.is_regular_file() && entry.path().extension() == ".pdf")
      found.emplace_back(entry.last_write_time(), entry.path().string());
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (const auto& [time, path] : found) paths.push_back(path);
  return paths;
}

// The accept thread and the owner share this State. Fields fd and hung are set before the thread
// starts. The mutex guards jobs, held and stop.
struct Listener::State {
  int fd = -1;
  bool hung = false;
  std::mutex mutex;
  std::vector<std::string> jobs;
  std::vector<int> held;  // connections of a hung listener
  bool stop = false;
  std::thread thread;
};

Listener::Listener(int port, bool hung) : state_(std::make_unique<State>()) {
  state_->hung = hung;
  state_->fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  ::setsockopt(state_->fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(state_->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(state_->fd, 16) != 0) {
    // On failure no thread is started and port_ stays 0. The destructor copes with that through
    // its joinable and fd checks.
    ADD_FAILURE() << "cannot listen on port " << port;
    return;
  }
  socklen_t length = sizeof address;
  ::getsockname(state_->fd, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // The thread keeps a raw pointer to State, which stays valid because the destructor joins before
  // state_ goes.
  state_->thread = std::thread([state = state_.get()] {
    for (;;) {
      pollfd p{state->fd, POLLIN, 0};
      // The 50 ms poll timeout bounds how long the thread takes to see stop. Stop is only checked
      // when no connection is waiting.
      if (::poll(&p, 1, 50) <= 0) {
        std::lock_guard lock(state->mutex);
        if (state->stop) return;
        continue;
      }
      const int client = ::accept(state->fd, nullptr, nullptr);
      if (client < 0) continue;
      if (state->hung) {  // held open, never read, never answered
        std::lock_guard lock(state->mutex);
        state->held.push_back(client);
        continue;
      }
      std::string bytes;
      char buffer[65536];
      // A job is complete only when the sender closes its side, because reading runs to end of
      // file. Until then no further connection is accepted.
      for (ssize_t n; (n = ::read(client, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
      ::close(client);
      std::lock_guard lock(state->mutex);
      state->jobs.push_back(std::move(bytes));
    }
  });
}

Listener::~Listener() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  if (state_->thread.joinable()) state_->thread.join();
  for (int fd : state_->held) ::close(fd);
  if (state_->fd >= 0) ::close(state_->fd);
}

std::size_t Listener::Connections() {
  std::lock_guard lock(state_->mutex);
  // Held connections plus finished jobs make up all connections taken. A connection still being
  // read is not counted yet.
  return state_->held.size() + state_->jobs.size();
}

std::size_t Listener::Jobs() {
  std::lock_guard lock(state_->mutex);
  return state_->jobs.size();
}

std::string Listener::WaitForJob(std::size_t after, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(state_->mutex);
      // The after index is zero-based: after = 0 waits for the first job.
      if (state_->jobs.size() > after) return state_->jobs[after];
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

int SocketPort(const std::string& dir) {
  const std::string text = ReadFileBytes(dir + "/socket-port");
  // A missing or empty file gives port 0.
  return text.empty() ? 0 : std::stoi(text);
}

int QueuePort(const std::string& dir, const std::string& queue) {
  const std::string text = ReadFileBytes(dir + "/socket-port-" + queue);
  return text.empty() ? 0 : std::stoi(text);
}

Frozen::Frozen(const std::string& dir) {
  const std::string text = ReadFileBytes(dir + "/cupsd.pid");
  pid_ = text.empty() ? 0 : std::stoi(text);
  // Without a pid file no signal is sent, and pid_ stays 0.
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

Frozen::~Frozen() {
  Thaw();
}

void Frozen::Thaw() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
  // Resetting pid_ lets Thaw run any number of times, including again from the destructor, with
  // only one SIGCONT.
  pid_ = 0;
}

}  // namespace e2e

}  // namespace qor
