// What the server says of a destination beyond its list entry: its PPD, the members of a class,
// and from them whether its printer takes text mode.
#include <cstdio>
#include <cstdlib>

#include "platform/printer/Cups.h"
#include "platform/printer/CupsConnection.h"
#include "platform/printer/QueueLanguage.h"
#include "platform/printer/Reasons.h"
#include "platform/system/Waits.h"

namespace qor {

namespace cups {

namespace {

std::string MemberError(const std::string& member, const std::string& why) {
  return ReasonUtf8(QT_TRANSLATE_NOOP("Platform", "its member \"%1\": %2"), Utf8Arg(member),
                    Utf8Arg(why));
}

// Answers whether the destination takes text mode, recursing through classes: a printer answers
// from its PPD and options, and a class answers true only when it has members and each member,
// opened by name, answers true. depth counts class nesting. nullopt means the server could not be
// asked, and d.error then says why.
std::optional<bool> TakesOwnLanguage(TDest& d, int depth) {
  if (!d.IsClass()) {
    // A missing PPD is not a failure here: FetchPpd then leaves hasPpd false and the facts are
    // judged without one.
    if (!d.FetchPpd()) return std::nullopt;
    return cups::TakesOwnLanguage(
        TQueueFacts{d.hasPpd, d.ppd, d.Option("printer-make-and-model"), d.Option("device-uri")});
  }
  // A job to a class may go to any member: each has to take it.
  const std::optional<std::vector<std::string>> members = ClassMembers(d);
  if (!members) return std::nullopt;
  // An empty class, or one nested kClassDepth deep, answers false rather than nullopt, so the
  // caller reports that it cannot print text mode, not that it cannot be reached.
  if (members->empty() || depth >= kClassDepth) return false;
  for (const std::string& name : *members) {
    TDest member;
    if (!member.Open(name.c_str())) {
      d.error = MemberError(name, member.error);
      return std::nullopt;
    }
    // Example: a class holding a class holding a printer reaches that printer at depth 2.
    const std::optional<bool> takes = TakesOwnLanguage(member, depth + 1);
    if (!takes) d.error = MemberError(name, member.error);
    // The first member that cannot be asked or does not take text ends the loop with its answer.
    // Only nullopt puts the member's reason into d.error.
    if (!takes || !*takes) return takes;
  }
  return true;
}

}  // namespace

// Both a missing option and a destination not yet opened give the empty string.
std::string TDest::Option(const char* name) const {
  const char* value = dest ? cupsGetOption(name, dest->num_options, dest->options) : nullptr;
  return value ? value : "";
}

bool TDest::IsClass() const {
  const std::string type = Option("printer-type");
  // printer-type is a decimal bit mask; text that is not a number parses as 0, which reads as not
  // a class.
  return !type.empty() && (std::strtoul(type.c_str(), nullptr, 10) & CUPS_PRINTER_CLASS) != 0;
}

bool TDest::FetchPpd() {
  // The PPD is fetched once per destination. A failed fetch sets nothing, so the next call tries
  // again.
  if (ppdFetched) return true;
  std::FILE* file = std::tmpfile();
  if (!file) {
    error = ReasonUtf8(QT_TRANSLATE_NOOP(
        "Platform", "cannot make a temporary file for the printer's driver description"));
    return false;
  }
  SetWait(http, WaitBounds().answer);
  const std::string resource = std::string("/printers/") + dest->name + ".ppd";
  // libcups writes the body through the descriptor, so the stdio stream must be rewound before
  // reading it back.
  const http_status_t status = cupsGetFd(http, resource.c_str(), fileno(file));
  // A 404 means the destination has no PPD, as a raw queue does. It counts as success with empty
  // text.
  if (Failed(http) || (status != HTTP_STATUS_OK && status != HTTP_STATUS_NOT_FOUND)) {
    // A connection failure is reported in preference to the HTTP status.
    error = Failed(http) ? FailureOf(http) : httpStatus(status);
    std::fclose(file);
    return false;
  }
  std::string text;
  if (status == HTTP_STATUS_OK) {
    std::rewind(file);
    char buffer[65536];
    // The file is read in 64 KiB chunks until fread gives 0.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      text.append(buffer, n);
  }
  std::fclose(file);
  ppdFetched = true;
  hasPpd = status == HTTP_STATUS_OK;
  ppd = std::move(text);
  return true;
}

std::optional<std::vector<std::string>> ClassMembers(TDest& d) {
  const std::string uri = d.Option("printer-uri-supported");
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  // The request is addressed by the destination's printer-uri-supported and asks only for
  // member-names.
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "member-names");
  SetWait(d.http, WaitBounds().answer);
  ipp_t* response = cupsDoRequest(d.http, request, "/");
  // Any IPP status above IPP_STATUS_OK_EVENTS_COMPLETE, or a failed connection, counts as failure.
  if (!response || Failed(d.http) || ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    d.error = WhyFailed(d.http);
    ippDelete(response);
    return std::nullopt;
  }
  std::vector<std::string> members;
  ipp_attribute_t* names = ippFindAttribute(response, "member-names", IPP_TAG_NAME);
  // If the attribute is absent, the list stays empty, which TakesOwnLanguage treats as a class
  // that cannot take text. Null names are skipped.
  for (int i = 0; i < ippGetCount(names); ++i)
    if (const char* name = ippGetString(names, i, nullptr)) members.emplace_back(name);
  ippDelete(response);
  return members;
}

std::optional<bool> TakesOwnLanguage(TDest& d) {
  // Nesting is counted from the destination itself, at depth 0.
  return TakesOwnLanguage(d, 0);
}

}  // namespace cups

}  // namespace qor
