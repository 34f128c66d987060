#pragma once

#include <cups/cups.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qor {

// Connections to the CUPS server whose every wait gives up after a bounded time, and the job
// steps that the spooler and graphics jobs share. Internal to the CUPS stand-ins.
namespace cups {

// A print server as this thread's libcups reaches it, so that another thread (whose libcups
// knows nothing of what this one was told) can reach the same one as the same user.
struct TServer {
  std::string name;  // host name or socket path
  int port = 0;
  http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
  std::string user;
};
TServer ThisServer();

// Opens a connection that gives up waiting after WaitBounds().answer in all; nullptr when the
// server cannot be reached, or failed to answer a moment ago (why: LastFailure()).
http_t* Connect();
http_t* Connect(const TServer& server);
// Gives whatever the connection does from now on that long in all (a query).
void SetWait(http_t* http, std::chrono::milliseconds bound);
// Gives each wait of the connection that long (a job's data, which may take long but must keep
// moving).
void SetWaitEach(http_t* http, std::chrono::milliseconds bound);
// Why the last Connect answered nullptr, or the last wait gave up, on this thread.
std::string LastFailure();
// Ends every wait at once, for good: the program is ending.
void StopAllWaits();

// A destination looked up on a connection, freed with it.
struct TDest {
  http_t* http = nullptr;
  cups_dest_t* dest = nullptr;
  cups_dinfo_t* info = nullptr;

  TDest() = default;
  TDest(const TDest&) = delete;
  TDest& operator=(const TDest&) = delete;
  ~TDest();
  // Connects and looks the destination up; false when either fails (why: error).
  bool Open(const char* name);
  bool FetchInfo();
  // Reads the destination's PPD: false when the server could not be asked (why: error). A
  // destination without one (a raw queue, a class) leaves hasPpd false.
  bool FetchPpd();
  bool IsClass() const;
  std::string Option(const char* name) const;
  std::string error;
  bool ppdFetched = false, hasPpd = false;
  std::string ppd;
};

// Classes hold printers; a deeper nesting than this is not followed.
constexpr int kClassDepth = 4;

// Whether the destination's printer takes text in its own language (see QueueLanguage.h); a
// class when every member does. nullopt when the server could not be asked (why: d.error).
std::optional<bool> TakesOwnLanguage(TDest& d);
// The members of a class; nullopt when the server could not be asked (why: d.error).
std::optional<std::vector<std::string>> ClassMembers(TDest& d);

// Whether a connection lost data or gave up a wait since it was opened: a write that timed out
// leaves no other trace.
bool Failed(http_t* http);
// Why a connection that Failed did: its wait ran out, or the system's error on it.
std::string FailureOf(http_t* http);
// Why a request on the connection failed: the connection's failure, else the server's answer.
std::string WhyFailed(http_t* http);

// What the server says of a job at one question.
struct TJobState {
  bool answered = false;  // false: the server could not be asked (why: failure)
  bool ended = false;     // it will change no more: printed, failed or cancelled
  bool held = false;      // held, and named as a job whose document is incomplete
  std::string failure;    // why it failed (aborted, cancelled, stopped or completed with errors)
};
TJobState AskJobState(http_t* http, int port, int job);

// Watches a job that the server has received, for at most WaitBounds().jobState: answers an empty
// text while it is pending, printing or completed without errors, else why it failed.
std::string JobFailure(http_t* http, int job);

// Jobs are made held, and named as incomplete, so that nothing of a document that does not
// arrive whole is printed (the server prints what it got when a connection breaks off) and an
// operator sees what such a job is; a job is given its title and released in one step once its
// document is complete. These are the job's name and options for that.
std::string IncompleteJobName(const std::string& title);
int AddHoldOption(int count, cups_option_t** options);
// Names a held job and releases it; false with the reason in why when the server does not.
bool ReleaseJob(http_t* http, int job, const std::string& title, std::string& why);

// Cancels a held job through a connection of its own; a server that does not answer now has it
// cancelled as soon as it answers again, by this run or the next (CancelLater). False when it
// could not be cancelled now; why then says so.
bool CancelJob(const cups_dest_t* dest, int job, std::string* why = nullptr);

}  // namespace cups

}  // namespace qor
