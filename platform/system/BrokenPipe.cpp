/*
 * Reads SIGPIPE's current disposition and sets it to ignored only while it is still the default.
 */
#include "platform/system/BrokenPipe.h"

#include <csignal>

namespace qor {

void IgnoreBrokenPipeSignal() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace qor
