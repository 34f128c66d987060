#pragma once

namespace qor {

// A write into a pipe, FIFO or socket whose reader has gone must answer EPIPE, so that the
// caller can report it, instead of ending the program with SIGPIPE. Ignores the signal unless the
// program has set a handler of its own.
void IgnoreBrokenPipeSignal();

}  // namespace qor
