#include "platform/printer/Cups.h"

#include <langinfo.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/printer/CupsConnection.h"
#include "platform/printer/Reasons.h"
#include "platform/system/Waits.h"

namespace qor {

namespace cups {

namespace {

using Clock = std::chrono::steady_clock;

// Jobs are watched on a thread of their own: what the threads share is guarded.
std::mutex& SharedState() {
  static std::mutex mutex;
  return mutex;
}
std::atomic<bool> stopping{false};

// Per server (name and port): until when it is not asked again, and why.
struct TQuiet {
  Clock::time_point until;
  std::string why;
};
// These live as long as the process: a document still open at exit is ended after other static
// objects are gone.
std::map<std::string, TQuiet>& QuietServers() {
  static auto& servers = *new std::map<std::string, TQuiet>;
  return servers;
}
// Each thread's own last failure, as each thread has its own connections. The main thread's
// lives as long as the process, as its thread-local objects are gone when a document still open
// at exit is ended.
std::string& LastFailureText() {
  if (gettid() == getpid()) {
    static auto& text = *new std::string;
    return text;
  }
  thread_local std::string text;
  return text;
}

std::string ServerKey(const TServer& server) {
  return server.name + ":" + std::to_string(server.port);
}

void MarkQuiet(const std::string& key, const std::string& why) {
  {
    std::lock_guard lock(SharedState());
    QuietServers()[key] = {WaitClock().Now() + WaitBounds().quiet, why};
  }
  LastFailureText() = why;
}

// How a connection's waits end: a query as a whole gets a deadline (libcups may make several
// requests, or reconnect, for one answer), a job's data gets a time per wait.
struct TWaitRule {
  std::string key;
  Clock::time_point deadline;  // queries: when the connection gives up
  bool gaveUp = false;         // a wait of the connection ran out
};
// The rule of a connection; the node stays where it is, so the wait callback keeps its address.
TWaitRule& WaitRule(const http_t* http) {
  static auto& rules = *new std::map<const http_t*, TWaitRule>;
  std::lock_guard lock(SharedState());
  return rules[http];
}

// Called each time a wait has seen no answer for its slice: the server is given up for a while
// once the deadline has passed. Every wait ends at once when the program ends.
int KeepWaiting(http_t*, void* data) {
  TWaitRule& rule = *static_cast<TWaitRule*>(data);
  if (stopping) return 0;
  if (WaitClock().Now() < rule.deadline) return 1;
  rule.gaveUp = true;
  MarkQuiet(rule.key,
            ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "the print server does not answer")));
  return 0;
}

// A wait sees whether its deadline passed after each slice of this much of its bound, at most a
// quarter of a second: once one request of a query gave up, each further one the CUPS library
// makes gives up after one slice. (The library also waits up to a second for a "100 Continue" of
// each request it sends, whatever the bound.)
constexpr double kSlicesOfABound = 8;
constexpr double kWaitSlice = 0.25;  // seconds
// libcups takes a wait of no time for a wait without end.
constexpr double kShortestWait = 0.01;

}  // namespace

TServer ThisServer() {
  return {cupsServer(), ippPort(), cupsEncryption(), cupsUser()};
}

http_t* Connect() {
  return Connect(ThisServer());
}

http_t* Connect(const TServer& server) {
  const std::string key = ServerKey(server);
  {
    std::lock_guard lock(SharedState());
    auto& quiet = QuietServers();
    if (const auto it = quiet.find(key); it != quiet.end()) {
      if (WaitClock().Now() < it->second.until) {
        LastFailureText() = it->second.why;
        return nullptr;
      }
      quiet.erase(it);
    }
  }
  int cancel = 0;
  const TWaitBounds bounds = WaitBounds();
  const auto start = WaitClock().Now();
  http_t* http =
      httpConnect2(server.name.c_str(), server.port, nullptr, AF_UNSPEC, server.encryption, 1,
                   static_cast<int>(bounds.connect.count()), &cancel);
  if (!http) {
    const std::string why =
        ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "cannot connect to the print server %1"),
                   Utf8Arg(server.name));
    // A server that made us wait is left alone for a while; a refusal costs nothing to repeat.
    if (WaitClock().Now() - start >= bounds.connect / 2)
      MarkQuiet(key, why);
    else
      LastFailureText() = why;
    return nullptr;
  }
  TWaitRule& rule = WaitRule(http);
  rule.key = key;
  rule.gaveUp = false;  // the rule of an earlier connection at the same address
  SetWait(http, bounds.answer);
  return http;
}

void SetWait(http_t* http, std::chrono::milliseconds bound) {
  TWaitRule& rule = WaitRule(http);
  rule.deadline = WaitClock().Now() + bound;
  httpSetTimeout(http,
                 std::clamp(bound.count() / 1000.0 / kSlicesOfABound, kShortestWait, kWaitSlice),
                 KeepWaiting, &rule);
}

void SetWaitEach(http_t* http, std::chrono::milliseconds bound) {
  TWaitRule& rule = WaitRule(http);
  rule.deadline = WaitClock().Now();  // past: the first wait that runs out ends it
  httpSetTimeout(http, std::max(bound.count() / 1000.0, kShortestWait), KeepWaiting, &rule);
}

void StopAllWaits() {
  stopping = true;
}

std::string LastFailure() {
  return LastFailureText();
}

bool Failed(http_t* http) {
  return httpError(http) != 0;
}

std::string FailureOf(http_t* http) {
  if (WaitRule(http).gaveUp)
    return ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "the print server does not answer"));
  // Any other error is the system's: the server went away, reset the connection, ...
  const int error = httpError(http);
  char buffer[256];
  // In a UTF-8 locale the C library's text is UTF-8 in the user's language; in any other it may
  // be in a code page this thread cannot convert, so the English text stands there.
  const char* text = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0
                         ? ::strerror_r(error, buffer, sizeof buffer)
                         : ::strerrordesc_np(error);
  return ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "the connection to the print server broke: %1"),
                    Utf8Arg(text ? text : std::to_string(error)));
}

std::string WhyFailed(http_t* http) {
  return Failed(http) ? FailureOf(http) : std::string(cupsLastErrorString());
}

TDest::~TDest() {
  if (info) cupsFreeDestInfo(info);
  if (dest) cupsFreeDests(1, dest);
  if (http) httpClose(http);
}

bool TDest::Open(const char* name) {
  http = Connect();
  if (!http) {
    error = LastFailure();
    return false;
  }
  // The whole list on this connection: cupsGetNamedDest would ask again on libcups' own
  // connection, whose waits are a minute long, once this one has given up.
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  const ipp_status_t status = cupsLastError();
  if (Failed(http)) {
    error = FailureOf(http);
  } else if (count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE &&
             status != IPP_STATUS_ERROR_NOT_FOUND) {
    error = cupsLastErrorString();
  } else if (const cups_dest_t* found = cupsGetDest(name, nullptr, count, dests)) {
    cupsCopyDest(const_cast<cups_dest_t*>(found), 0, &dest);
  } else {
    error = ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "the print server does not know it"));
  }
  cupsFreeDests(count, dests);
  return dest != nullptr;
}

bool TDest::FetchInfo() {
  if (info) return true;
  SetWait(http, WaitBounds().answer);
  info = cupsCopyDestInfo(http, dest);
  if (!info) error = WhyFailed(http);
  return info != nullptr;
}

const TDestination* TDestinations::Find(const std::string& name) const {
  for (const TDestination& d : list)
    if (d.name == name) return &d;
  return nullptr;
}

std::string TDestinations::DefaultName() const {
  for (const TDestination& d : list)
    if (d.isDefault) return d.name;
  return {};
}

TDestinations Destinations() {
  TDestinations result;
  http_t* http = Connect();
  if (!http) {
    result.error = LastFailure();
    return result;
  }
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  const ipp_status_t status = cupsLastError();
  if (Failed(http)) {
    result.error = FailureOf(http);
  } else if (count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE &&
             status != IPP_STATUS_ERROR_NOT_FOUND) {
    result.error = cupsLastErrorString();
  } else {
    result.reached = true;
    for (int i = 0; i < count; ++i) {
      const cups_dest_t& d = dests[i];
      if (d.instance) continue;
      auto option = [&d](const char* name) {
        const char* value = cupsGetOption(name, d.num_options, d.options);
        return std::string(value ? value : "");
      };
      TDestination destination;
      destination.name = d.name;
      destination.isDefault = d.is_default != 0;
      destination.accepting = option("printer-is-accepting-jobs") != "false";
      const std::string state = option("printer-state");
      destination.state = state == "4"   ? TDestination::TState::Printing
                          : state == "5" ? TDestination::TState::Paused
                                         : TDestination::TState::Idle;
      destination.stateMessage = option("printer-state-message");
      result.list.push_back(destination);
    }
  }
  cupsFreeDests(count, dests);
  httpClose(http);
  return result;
}

namespace {

std::optional<TDeviceData> DeviceData(const std::string& destination, std::string* error,
                                      int depth);

// What every member of a class has: a job to it may go to any of them.
std::optional<TDeviceData> ClassData(TDest& d, std::string* error, int depth) {
  const std::optional<std::vector<std::string>> members = ClassMembers(d);
  if (!members) {
    if (error) *error = d.error;
    return std::nullopt;
  }
  TDeviceData data;
  if (members->empty() || depth >= kClassDepth) return data;  // nothing to judge: raw only
  bool first = true;
  for (const std::string& name : *members) {
    std::string why;
    std::optional<TDeviceData> member = DeviceData(name, &why, depth + 1);
    if (!member) {
      if (error)
        *error = ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "its member \"%1\": %2"), Utf8Arg(name),
                            Utf8Arg(why));
      return std::nullopt;
    }
    if (member->Raw()) return TDeviceData{};
    if (first) {
      data = *member;
      first = false;
      continue;
    }
    const std::string preferred =
        data.media.empty() ? std::string() : data.media[data.defaultIndex].keyword;
    std::vector<TMedia> common;
    for (const TMedia& m : data.media)
      for (const TMedia& other : member->media)
        if (other.keyword == m.keyword) {
          // The widest edges of the two, so that nothing is drawn where either cannot print.
          TMedia both = m;
          both.left = std::max(m.left, other.left);
          both.right = std::max(m.right, other.right);
          both.top = std::max(m.top, other.top);
          both.bottom = std::max(m.bottom, other.bottom);
          common.push_back(both);
          break;
        }
    data.media = common;
    data.defaultIndex = 0;
    for (std::size_t i = 0; i < common.size(); ++i)
      if (common[i].keyword == preferred) data.defaultIndex = static_cast<int>(i);
    data.dpiX = std::max(data.dpiX, member->dpiX);
    data.dpiY = std::max(data.dpiY, member->dpiY);
    if (data.custom && member->custom) {
      TCustomSizes& c = *data.custom;
      const TCustomSizes& o = *member->custom;
      c = {std::max(c.minWidth, o.minWidth), std::max(c.minLength, o.minLength),
           std::min(c.maxWidth, o.maxWidth), std::min(c.maxLength, o.maxLength),
           std::max(c.left, o.left),         std::max(c.bottom, o.bottom),
           std::max(c.right, o.right),       std::max(c.top, o.top)};
      if (c.minWidth > c.maxWidth || c.minLength > c.maxLength) data.custom.reset();
    } else {
      data.custom.reset();
    }
  }
  if (data.media.empty()) {
    if (error)
      *error = ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "its printers have no paper in common"));
    return std::nullopt;
  }
  return data;
}

std::optional<TDeviceData> DeviceData(const std::string& destination, std::string* error,
                                      int depth) {
  TDest d;
  if (!d.Open(destination.c_str())) {
    if (error) *error = d.error;
    return std::nullopt;
  }
  if (d.IsClass()) return ClassData(d, error, depth);
  if (!d.FetchInfo()) {
    if (error) *error = d.error;
    return std::nullopt;
  }
  TDeviceData data;
  cups_size_t preferred{};
  const bool hasDefault = cupsGetDestMediaDefault(d.http, d.dest, d.info, 0, &preferred) != 0;
  const int count = cupsGetDestMediaCount(d.http, d.dest, d.info, 0);
  for (int i = 0; i < count; ++i) {
    cups_size_t size{};
    if (!cupsGetDestMediaByIndex(d.http, d.dest, d.info, i, 0, &size) || size.width <= 0 ||
        size.length <= 0)
      continue;
    // The paper's usual name ("A4", "Letter") where it has one, else the server's wording.
    const pwg_media_t* pwg = pwgMediaForPWG(size.media);
    const char* name =
        pwg && pwg->ppd ? pwg->ppd : cupsLocalizeDestMedia(d.http, d.dest, d.info, 0, &size);
    TMedia media{name ? name : size.media,
                 size.width,
                 size.length,
                 size.left,
                 size.right,
                 size.top,
                 size.bottom,
                 size.media};
    if (hasDefault && std::strcmp(size.media, preferred.media) == 0)
      data.defaultIndex = static_cast<int>(data.media.size());
    data.media.push_back(media);
  }
  if (Failed(d.http)) {
    if (error) *error = FailureOf(d.http);
    return std::nullopt;
  }
  if (!data.media.empty()) {
    // A PPD the server does not hand out only costs the custom sizes.
    if (!d.FetchPpd() && Failed(d.http)) {
      if (error) *error = d.error;
      return std::nullopt;
    }
    if (d.hasPpd) data.custom = PpdCustomSizes(d.ppd);
  }
  data.dpiX = data.dpiY = 300;  // what a driver that names no resolution prints at
  if (ipp_attribute_t* resolution =
          cupsFindDestDefault(d.http, d.dest, d.info, "printer-resolution")) {
    int yres = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int xres = ippGetResolution(resolution, 0, &yres, &units);
    if (xres > 0 && yres > 0) {
      data.dpiX = units == IPP_RES_PER_CM ? xres * 254 / 100 : xres;
      data.dpiY = units == IPP_RES_PER_CM ? yres * 254 / 100 : yres;
    }
  }
  return data;
}

}  // namespace

std::optional<TDeviceData> DeviceData(const std::string& destination, std::string* error) {
  return DeviceData(destination, error, 0);
}

}  // namespace cups

}  // namespace qor
