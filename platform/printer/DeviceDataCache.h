#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/printer/Cups.h"

namespace qor {

namespace cups {

// What the server told of a destination's papers and resolution; nullopt when it could not be
// asked (why: error).
struct TDeviceAnswer {
  std::optional<TDeviceData> data;
  std::string error;
};

// The one memory of those answers that every asker shares (the printer object, the papers of the
// print setup dialog): an answer serves for WaitBounds().listFresh, long enough for a dialog
// opening or the start of a job, short enough that a change of the printer shows next time.
// Answers are kept per server and destination.
std::shared_ptr<const TDeviceAnswer> KnownDeviceData(const std::string& destination);
// Forgets every answer, so the next ask goes to the server (the list of printers was asked again).
void ForgetDeviceData();

}  // namespace cups

}  // namespace qor
