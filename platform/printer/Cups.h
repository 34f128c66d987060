#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/printer/QueueLanguage.h"

namespace qor {

// What this library asks of the CUPS server named by CUPS_SERVER (else the user's default).
// Every wait is bounded: a server that is gone or stuck gives an empty answer or an error within
// seconds, never a hang. A server that failed to answer is not asked again for a few seconds, so
// a dialog or a job that needs many answers waits for it once.
namespace cups {

// How long each wait may take is WaitBounds() (platform/system/Waits.h): connect (opening a
// connection), answer (a query in all; libcups may reconnect once after it, which adds about one
// second), data (each wait for the server to take a job's data), jobState (watching a job after
// the end of its document) and quiet (a server that failed to answer is not asked again).

// A destination as the server lists it.
struct TDestination {
  std::string name;
  bool isDefault = false;
  bool accepting = true;
  enum class TState { Idle, Printing, Paused } state = TState::Idle;
  std::string stateMessage;  // the server's wording of what the printer is doing, may be empty
};

// The destinations in the server's order, with its default. reached is false when the server
// could not be asked; error then says why.
struct TDestinations {
  bool reached = false;
  std::string error;
  std::vector<TDestination> list;
  const TDestination* Find(const std::string& name) const;
  std::string DefaultName() const;
};
TDestinations Destinations();

// A paper of a destination, sizes and unprintable edges in 1/100 mm. name is how the user knows
// it ("A4", "Letter"); keyword the server's name for it, sent with a job.
struct TMedia {
  std::string name;
  int width = 0, length = 0;
  int left = 0, right = 0, top = 0, bottom = 0;
  std::string keyword;
};

// The papers and resolution of a destination. A destination without paper data (a raw queue)
// has an empty list: it takes raw data only. A class has what every member has: the papers all
// members list, the custom sizes all take; it takes raw data only when a member does.
struct TDeviceData {
  std::vector<TMedia> media;  // in the server's order (by size)
  int defaultIndex = 0;       // the paper a job without a choice of its own gets
  int dpiX = 0, dpiY = 0;
  std::optional<TCustomSizes> custom;  // sizes it takes beyond the list, sent as "Custom.WxHmm"
  bool Raw() const { return media.empty(); }
};
// nullopt when the destination cannot be asked; error then says why.
std::optional<TDeviceData> DeviceData(const std::string& destination, std::string* error = nullptr);

// Sends a PDF file to a destination as one job with its copies on the given paper (its keyword;
// empty: the destination's default); raises EInOutError with the server's reason when the job
// is refused, cannot be sent, or is aborted by the server. Answers the server's job number.
int SubmitPdf(const std::string& destination, const std::string& path, const std::string& title,
              int copies, const std::string& media);

}  // namespace cups

}  // namespace qor
