/*
 * Remembers the server's device-data answer for each server, port and destination for
 * WaitBounds().listFresh, measured from when it was asked. Lookup and store each take one mutex,
 * but the ask itself runs unlocked, so two threads that miss together may both ask, and the later
 * store wins. A failed ask is remembered like a successful one.
 */
#include "platform/printer/DeviceDataCache.h"

#include <chrono>
#include <map>
#include <mutex>

#include "platform/printer/CupsConnection.h"
#include "platform/system/Waits.h"

namespace qor {

namespace cups {
namespace {

struct TKnown {
  std::shared_ptr<const TDeviceAnswer> answer;
  std::chrono::steady_clock::time_point at;
};

// Jobs ask from threads of their own.
std::mutex& KnownLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, TKnown>& Known() {
  // The map is allocated and never freed, so no destructor runs on it at exit.
  static auto& known = *new std::map<std::string, TKnown>;
  return known;
}

}  // namespace

std::shared_ptr<const TDeviceAnswer> KnownDeviceData(const std::string& destination) {
  const TServer server = ThisServer();
  // Example key: "host:631/Office", so the same destination name on another server or port is kept
  // apart.
  const std::string key = server.name + ":" + std::to_string(server.port) + "/" + destination;
  const auto now = WaitClock().Now();
  {
    std::lock_guard<std::mutex> hold(KnownLock());
    const auto it = Known().find(key);
    // Freshness compares ask times: an answer asked at t stays valid while now minus t is below
    // listFresh.
    if (it != Known().end() && now - it->second.at < WaitBounds().listFresh)
      return it->second.answer;
  }
  // Asked without the lock: another destination's answer need not wait for this one.
  auto answer = std::make_shared<TDeviceAnswer>();
  answer->data = DeviceData(destination, &answer->error);
  std::lock_guard<std::mutex> hold(KnownLock());
  // The stored time is when this ask began, not when it ended.
  Known()[key] = {answer, now};
  return answer;
}

void ForgetDeviceData() {
  std::lock_guard<std::mutex> hold(KnownLock());
  Known().clear();
}

}  // namespace cups

}  // namespace qor
