// The steps of a job that the spooler and graphics jobs share: sending a PDF, and learning what
// became of a job once the server has it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/printer/Cups.h"
#include "platform/printer/CupsConnection.h"
#include "platform/system/EInOutError.h"

namespace cups {

namespace {

bool HasReason(ipp_attribute_t* reasons, const char* prefix) {
  const std::string wanted(prefix);
  for (int i = 0; i < ippGetCount(reasons); ++i) {
    const char* reason = ippGetString(reasons, i, nullptr);
    if (reason && std::string(reason).compare(0, wanted.size(), wanted) == 0) return true;
  }
  return false;
}

}  // namespace

std::string JobFailure(http_t* http, int job) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(kJobStateSeconds);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/jobs/%d", job);
  static const char* const kAttributes[] = {"job-state", "job-state-reasons",
                                            "job-printer-state-message"};
  for (;;) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                  kAttributes);
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (!response || ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
      ippDelete(response);
      return "the state of job " + std::to_string(job) + " cannot be learnt: " +
             (Failed(http) ? LastFailure() : std::string(cupsLastErrorString()));
    }
    const int state = ippGetInteger(ippFindAttribute(response, "job-state", IPP_TAG_ENUM), 0);
    ipp_attribute_t* reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD);
    const char* message = ippGetString(
        ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT), 0, nullptr);
    std::string failure;
    if (state == IPP_JSTATE_ABORTED)
      failure = "the print server aborted job " + std::to_string(job);
    else if (state == IPP_JSTATE_CANCELED)
      failure = "job " + std::to_string(job) + " was cancelled";
    else if (state == IPP_JSTATE_COMPLETED &&
             (HasReason(reasons, "document-") || HasReason(reasons, "job-completed-with-errors")))
      failure = "job " + std::to_string(job) + " completed with a document error";
    const bool settled = state >= IPP_JSTATE_CANCELED;
    ippDelete(response);
    if (!failure.empty()) return message && *message ? failure + " (" + message + ")" : failure;
    if (settled || Clock::now() >= deadline) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

int AddHoldOption(int count, cups_option_t** options) {
  return cupsAddOption("job-hold-until", "indefinite", count, options);
}

bool ReleaseJob(http_t* http, int job, std::string& why) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/jobs/%d", job);
  ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippDelete(cupsDoRequest(http, request, "/jobs/"));
  if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE && !Failed(http)) return true;
  why = "job " + std::to_string(job) + " could not be released: " +
        (Failed(http) ? LastFailure() : std::string(cupsLastErrorString()));
  return false;
}

void CancelJob(const cups_dest_t* dest, int job) {
  if (http_t* http = Connect()) {
    cupsCancelDestJob(http, const_cast<cups_dest_t*>(dest), job);
    httpClose(http);
  }
}

void SubmitPdf(const std::string& destination, const std::string& path, const std::string& title,
               int copies, const std::string& media) {
  auto fail = [&](const std::string& what, const std::string& why) {
    throw EInOutError("Printer \"" + destination + "\": " + what + ": " + why);
  };
  TDest d;
  if (!d.Open(destination.c_str()) || !d.FetchInfo()) fail("cannot be reached", d.error);
  cups_option_t* options = nullptr;
  int count = cupsAddOption("copies", std::to_string(std::max(1, copies)).c_str(), 0, &options);
  if (!media.empty()) count = cupsAddOption("media", media.c_str(), count, &options);
  count = AddHoldOption(count, &options);
  int job = 0;
  SetWaitSeconds(d.http, kAnswerSeconds);
  const ipp_status_t created =
      cupsCreateDestJob(d.http, d.dest, d.info, &job, title.c_str(), count, options);
  cupsFreeOptions(count, options);
  if (created != IPP_STATUS_OK || job <= 0)
    fail("the job was refused", Failed(d.http) ? LastFailure() : cupsLastErrorString());
  SetWaitSecondsEach(d.http, kDataSeconds);
  if (cupsStartDestDocument(d.http, d.dest, d.info, job, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr,
                            1) != HTTP_STATUS_CONTINUE) {
    const std::string why = Failed(d.http) ? LastFailure() : cupsLastErrorString();
    CancelJob(d.dest, job);
    fail("the document was refused", why);
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  bool written = file != nullptr;
  char buffer[65536];
  while (written) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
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
    const std::string why = Failed(d.http) ? LastFailure() : cupsLastErrorString();
    CancelJob(d.dest, job);
    fail("the document could not be sent", why);
  }
  SetWaitSeconds(d.http, kAnswerSeconds + kJobStateSeconds);
  if (std::string why; !ReleaseJob(d.http, job, why)) {
    CancelJob(d.dest, job);
    fail("the job failed", why);
  }
  if (const std::string failure = JobFailure(d.http, job); !failure.empty())
    fail("the job failed", failure);
}

}  // namespace cups
