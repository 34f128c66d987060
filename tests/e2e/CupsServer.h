#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qor {

// The private CUPS server that ctest starts for the end-to-end tests.
namespace e2e {

// The folder of the shared server (its queues capture into <dir>/capture/<queue>).
std::string ServerDir();

// Job files captured so far for a queue, by job number.
std::vector<int> CapturedJobs(const std::string& dir, const std::string& queue);
// Waits (at most `seconds`) for a job of the queue that is not in `before`, and answers its
// bytes; empty when none came.
std::string WaitForNewJob(const std::string& dir, const std::string& queue,
                          const std::vector<int>& before, int seconds = 15);
// The copies argument the backend received for a captured job.
std::string CapturedCopies(const std::string& dir, const std::string& queue, int job);

// Jobs of a queue that are not completed, cancelled or aborted.
int ActiveJobs(const std::string& queue);
// Cancels them.
void CancelJobs(const std::string& queue);

// Runs the server script ("start DIR" or "stop DIR"); true on success.
bool ServerScript(const std::string& command, const std::string& dir);

// Points libcups (of this process) at the server in dir.
void UseServer(const std::string& dir);
// Points libcups at a server given as "host:port" or a socket path.
void UseServerAt(const std::string& server);

// The documents the IPP Everywhere printer of the server has kept, oldest first.
std::vector<std::string> IppDocuments(const std::string& dir);

// A printer on a loopback port: it takes every connection, one after the other, and keeps what
// each sent. Hung: it takes connections and holds them open, never reading or answering.
class Listener {
 public:
  explicit Listener(int port, bool hung = false);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  int Port() const { return port_; }
  // Waits (at most `seconds`) for a connection after the first `after` to end; its bytes, or
  // empty.
  std::string WaitForJob(std::size_t after, int seconds = 15);
  std::size_t Jobs();
  // Connections taken so far.
  std::size_t Connections();

 private:
  struct State;
  std::unique_ptr<State> state_;
  int port_ = 0;
};

// The port at which the socket queue's printer is expected.
int SocketPort(const std::string& dir);
// The port at which the printer of a driver queue on the socket backend (qor-epson9,
// qor-epson24, qor-text) is expected.
int QueuePort(const std::string& dir, const std::string& queue);

// Stops the server's process with SIGSTOP until the object ends (then SIGCONT).
class Frozen {
 public:
  explicit Frozen(const std::string& dir);
  ~Frozen();
  void Thaw();

 private:
  int pid_ = 0;
};

}  // namespace e2e

}  // namespace qor
