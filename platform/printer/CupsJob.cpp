// The steps of a job that the spooler and graphics jobs share: sending a PDF, and learning what
// became of a job once the server has it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/printer/Cups.h"
#include "platform/printer/CupsConnection.h"
#include "platform/printer/JobWatch.h"
#include "platform/printer/Reasons.h"
#include "platform/system/EInOutError.h"
#include "platform/system/Waits.h"

namespace qor {

namespace cups {

namespace {

// Matches by prefix, so "document-" counts every reason whose keyword starts with it.
bool HasReason(ipp_attribute_t* reasons, const char* prefix) {
  const std::string wanted(prefix);
  for (int i = 0; i < ippGetCount(reasons); ++i) {
    const char* reason = ippGetString(reasons, i, nullptr);
    if (reason && std::string(reason).compare(0, wanted.size(), wanted) == 0) return true;
  }
  return false;
}

// Appended to a held job's title; its 13 characters are what AskJobState looks for at the end of a
// job's name.
constexpr char kIncomplete[] = " (incomplete)";

ipp_t* JobRequest(ipp_op_t operation, int port, int job) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", port,
                   "/jobs/%d", job);
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

}  // namespace

TJobState AskJobState(http_t* http, int port, int job) {
  static const char* const kAttributes[] = {"job-state", "job-state-reasons",
                                            "job-printer-state-message", "job-name",
                                            "time-at-processing"};
  ipp_t* request = JobRequest(IPP_OP_GET_JOB_ATTRIBUTES, port, job);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 5, nullptr,
                kAttributes);
  ipp_t* response = cupsDoRequest(http, request, "/");
  TJobState result;
  const QString number = NumberArg(job);
  // A missing response, a broken connection and an error status all end here; only a server that
  // answered "not found" yields an answered, ended state with no failure.
  if (!response || Failed(http) || ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    // A job the server no longer knows of has ended, whatever became of it.
    if (response && !Failed(http) && ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND) {
      result.answered = result.ended = true;
    } else {
      result.failure =
          ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "the state of job %1 cannot be learnt: %2"),
                     number, Utf8Arg(WhyFailed(http)));
    }
    ippDelete(response);
    return result;
  }
  result.answered = true;
  const int state = ippGetInteger(ippFindAttribute(response, "job-state", IPP_TAG_ENUM), 0);
  ipp_attribute_t* reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD);
  // Copied while the response that holds them still exists.
  const char* text = ippGetString(
      ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT), 0, nullptr);
  const std::string message = text ? text : "";
  const char* name = ippGetString(ippFindAttribute(response, "job-name", IPP_TAG_NAME), 0, nullptr);
  const std::string jobName = name ? name : "";
  std::string failure;
  // The first matching case decides, and an error state is named with the job's number.
  if (state == IPP_JSTATE_ABORTED)
    failure = ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "the print server aborted job %1"), number);
  else if (state == IPP_JSTATE_CANCELED)
    failure = ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "job %1 was cancelled"), number);
  else if (state == IPP_JSTATE_STOPPED)
    failure = ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "job %1 stopped with errors"), number);
  // Back in the queue of a printer that stopped on an error while printing it (a printer an
  // operator paused before the job began keeps it waiting: that is no failure).
  else if (state == IPP_JSTATE_PENDING && HasReason(reasons, "printer-stopped") &&
           ippFindAttribute(response, "time-at-processing", IPP_TAG_INTEGER))
    failure = ReasonUtf8(
        QT_TRANSLATE_NOOP("Platform", "job %1 stopped with errors: the printer stopped"), number);
  else if (state == IPP_JSTATE_COMPLETED &&
           (HasReason(reasons, "document-") || HasReason(reasons, "job-completed-with-errors")))
    failure = ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "job %1 completed with errors"), number);
  ippDelete(response);
  // A job is held as incomplete only while its name ends in the marker, as "Report (incomplete)";
  // a held job under any other name is an operator's hold.
  const std::size_t marker = sizeof kIncomplete - 1;
  result.held = state == IPP_JSTATE_HELD && jobName.size() >= marker &&
                jobName.compare(jobName.size() - marker, marker, kIncomplete) == 0;
  // A failure ends the watch even for a pending job; otherwise only states from cancelled on count
  // as final.
  result.ended = !failure.empty() || state >= IPP_JSTATE_CANCELED;
  // The printer's own message, when it has one, follows the failure in parentheses.
  if (!failure.empty()) result.failure = message.empty() ? failure : failure + " (" + message + ")";
  return result;
}

// Asks every 50 ms; the deadline is set once, so the wait stays within jobState. At the deadline
// it answers the last failure, which is empty for a job still pending or printing; an unanswered
// question answers why it could not be asked.
std::string JobFailure(http_t* http, int job) {
  TClock& clock = WaitClock();
  const auto deadline = clock.Now() + WaitBounds().jobState;
  for (;;) {
    const TJobState state = AskJobState(http, ippPort(), job);
    if (!state.answered || state.ended || clock.Now() >= deadline) return state.failure;
    clock.SleepFor(std::chrono::milliseconds(50));
  }
}

// "Report" becomes "Report (incomplete)".
std::string IncompleteJobName(const std::string& title) {
  return title + kIncomplete;
}

// The job stays held until ReleaseJob sets job-hold-until to no-hold.
int AddHoldOption(int count, cups_option_t** options) {
  return cupsAddOption("job-hold-until", "indefinite", count, options);
}

// One request names the job and releases it, so a job is never released under its incomplete
// name nor named complete while held.
bool ReleaseJob(http_t* http, int job, const std::string& title, std::string& why) {
  // The job is addressed at this thread's CUPS port.
  ipp_t* request = JobRequest(IPP_OP_SET_JOB_ATTRIBUTES, ippPort(), job);
  ippAddString(request, IPP_TAG_JOB, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "no-hold");
  ippDelete(cupsDoRequest(http, request, "/jobs/"));
  // Success needs both a good status and a connection that lost nothing.
  if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE && !Failed(http)) return true;
  why = ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "job %1 could not be released: %2"),
                   NumberArg(job), Utf8Arg(WhyFailed(http)));
  return false;
}

bool CancelJob(const cups_dest_t* dest, int job, std::string* why) {
  http_t* http = Connect();
  bool cancelled = false;
  std::string reason;
  if (http) {
    // Only a plain OK counts as cancelled.
    cancelled = cupsCancelDestJob(http, const_cast<cups_dest_t*>(dest), job) == IPP_STATUS_OK;
    reason = WhyFailed(http);
    // A server that answered has its say; one that did not is asked again later.
    if (!cancelled && Failed(http)) CancelLater(ThisServer(), dest->name, job);
    httpClose(http);
  } else {
    reason = LastFailure();
    // With no connection at all, the cancellation is left for later.
    CancelLater(ThisServer(), dest->name, job);
  }
  if (!cancelled && why)
    *why = ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "job %1 could not be cancelled: %2"),
                      NumberArg(job), Utf8Arg(reason));
  return cancelled;
}

// The job is created held under its incomplete name, its document is streamed, and only then is it
// named and released; each failure after creation cancels the job before raising.
int SubmitPdf(const std::string& destination, const std::string& path, const std::string& title,
              int copies, const std::string& media) {
  // The server's reasons are UTF-8; the message, as every EInOutError's, is in the ANSI page.
  auto fail = [&](const char* what, const std::string& why) {
    throw EInOutError(ReasonAnsi(what, Utf8Arg(destination), Utf8Arg(why)));
  };
  ResumeUnfinished();
  TDest d;
  if (!d.Open(destination.c_str()) || !d.FetchInfo())
    fail(QT_TRANSLATE_NOOP("Platform", "Printer \"%1\": cannot be reached: %2"), d.error);
  cups_option_t* options = nullptr;
  // Zero or negative copies become one.
  int count = cupsAddOption("copies", std::to_string(std::max(1, copies)).c_str(), 0, &options);
  if (!media.empty()) count = cupsAddOption("media", media.c_str(), count, &options);
  count = AddHoldOption(count, &options);
  int job = 0;
  // Creating the job is a query and gets the answer bound in all.
  SetWait(d.http, WaitBounds().answer);
  const ipp_status_t created = cupsCreateDestJob(d.http, d.dest, d.info, &job,
                                                 IncompleteJobName(title).c_str(), count, options);
  cupsFreeOptions(count, options);
  if (created != IPP_STATUS_OK || job <= 0)
    fail(QT_TRANSLATE_NOOP("Platform", "Printer \"%1\": the job was refused: %2"),
         WhyFailed(d.http));
  // The data may take long as a whole, so each wait gets the data bound instead.
  SetWaitEach(d.http, WaitBounds().data);
  if (cupsStartDestDocument(d.http, d.dest, d.info, job, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr,
                            1) != HTTP_STATUS_CONTINUE) {
    const std::string why = WhyFailed(d.http);
    CancelJob(d.dest, job);
    fail(QT_TRANSLATE_NOOP("Platform", "Printer \"%1\": the document was refused: %2"), why);
  }
  // A file that cannot be opened leaves written false: the document is still finished, then the
  // job is cancelled.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  bool written = file != nullptr;
  char buffer[65536];
  while (written) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
    // fread answers zero at the end of the file and on an error; ferror tells which.
    if (n == 0) {
      written = !std::ferror(file);
      break;
    }
    written = cupsWriteRequestData(d.http, buffer, n) == HTTP_STATUS_CONTINUE && !Failed(d.http);
  }
  if (file) std::fclose(file);
  // A write that timed out is dropped without an error of its own: the connection remembers it.
  const bool finished = cupsFinishDestDocument(d.http, d.dest, d.info) == IPP_STATUS_OK;
  if (!finished || !written || Failed(d.http)) {
    const std::string why = WhyFailed(d.http);
    CancelJob(d.dest, job);
    fail(QT_TRANSLATE_NOOP("Platform", "Printer \"%1\": the document could not be sent: %2"), why);
  }
  SetWait(d.http, WaitBounds().answer);
  // Released only once the whole document has arrived; a job that cannot be released is cancelled
  // rather than left held.
  if (std::string why; !ReleaseJob(d.http, job, title, why)) {
    CancelJob(d.dest, job);
    fail(QT_TRANSLATE_NOOP("Platform", "Printer \"%1\": the job failed: %2"), why);
  }
  // When CanTellLater() holds, WatchJob is handed the job and the job number comes back at once,
  // without waiting for its end.
  if (CanTellLater()) {
    WatchJob(ThisServer(), destination, job, title);
    return job;
  }
  // The connection's wait must cover both the polling of JobFailure and its last question.
  SetWait(d.http, WaitBounds().answer + WaitBounds().jobState);
  if (const std::string failure = JobFailure(d.http, job); !failure.empty())
    fail(QT_TRANSLATE_NOOP("Platform", "Printer \"%1\": the job failed: %2"), failure);
  return job;
}

}  // namespace cups

}  // namespace qor
