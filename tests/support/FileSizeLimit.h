#pragma once

#include <sys/resource.h>

#include <csignal>

namespace qor {

// Files of this process may grow to this many bytes while it lives: writes past it fail (EFBIG),
// as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previousSignal(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous);
    const rlimit limit{bytes, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);
  }

 private:
  rlimit previous{};
  void (*previousSignal)(int);
};

}  // namespace qor
