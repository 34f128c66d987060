#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempDir.h"

// A PostgreSQL server of one test's own (tests that stop or freeze a server cannot share one),
// started by the script QOR_PG_SCRIPT names and stopped at the end.
namespace qor {

// A server of the test's own, stopped at its end, that the test stops, freezes and lets go on.
class TPrivateServer {
 public:
  TPrivateServer() {
    chmod(dir_.Path().c_str(), 0755);  // the server runs as another user when the tests are root
    if (std::system((script_ + " start " + folder_ + " >/dev/null").c_str()) != 0)
      throw std::runtime_error("cannot start a server");
    std::ifstream in(folder_ + "/conninfo");
    std::getline(in, connection_);
  }
  ~TPrivateServer() { (void)std::system((script_ + " stop " + folder_).c_str()); }
  const std::string& Connection() const { return connection_; }
  bool Stop() { return std::system((script_ + " stop " + folder_).c_str()) == 0; }
  bool Resume() {
    return std::system((script_ + " resume " + folder_ + " >/dev/null").c_str()) == 0;
  }
  // Stops every process of the server where it is, the postmaster first; answers them.
  std::vector<pid_t> Freeze() const {
    std::vector<pid_t> pids = Processes();
    for (pid_t pid : pids) kill(pid, SIGSTOP);
    return pids;
  }
  static void Thaw(const std::vector<pid_t>& pids) {
    for (pid_t pid : pids) kill(pid, SIGCONT);
  }

 private:
  std::vector<pid_t> Processes() const {
    std::ifstream pidFile(folder_ + "/data/postmaster.pid");
    pid_t postmaster = 0;
    pidFile >> postmaster;
    std::vector<pid_t> pids{postmaster};
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
      std::istringstream rest(line.substr(line.rfind(')') + 2));
      char state;
      pid_t parent = 0;
      rest >> state >> parent;
      if (parent == postmaster) pids.push_back(std::stoi(entry.path().filename().string()));
    }
    return pids;
  }
  TempDir dir_;
  const std::string folder_ = dir_.File("pg");
  const std::string script_ = QOR_PG_SCRIPT;
  std::string connection_;
};

}  // namespace qor
