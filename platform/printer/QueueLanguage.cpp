/*
 * Decides from what CUPS reports about a queue (PPD text, device URI, make and model) whether its
 * printer takes ESC/P or plain text bytes directly, and reads a PPD's custom page size limits and
 * margins. Values pulls each matching "*Keyword" line out of the PPD as "option:value"; the
 * verdict helpers sort a filter's output format, a filter program or the 1284 command set into the
 * printer's own language, a page description, or unknown. TakesOwnLanguage tries these in that
 * order and falls back to the model name only while some filter stays unknown.
 */
#include "platform/printer/QueueLanguage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string_view>
#include <vector>

namespace qor {

namespace cups {

namespace {

// Unknown means this test cannot tell, so the caller moves on to the next one.
enum class TVerdict { Own, PageDescription, Unknown };

std::string Lower(std::string text) {
  // The cast to unsigned char keeps bytes above 127 out of tolower's undefined negative range.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Splits on any whitespace; empty or blank text gives an empty vector.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The value of each line "*Keyword: value" (or "*Keyword Option: value") of the PPD, quotes
// taken off.
std::vector<std::string> Values(const std::string& ppd, const std::string& keyword) {
  std::vector<std::string> values;
  std::istringstream in(ppd);
  const std::string start = "*" + keyword;
  for (std::string line; std::getline(in, line);) {
    // Only lines that begin with the asterisk and keyword exactly match; an indented line is
    // skipped.
    if (line.compare(0, start.size(), start) != 0) continue;
    const char next = line.size() > start.size() ? line[start.size()] : '\0';
    if (next != ':' && next != ' ') continue;  // *cupsFilter is not *cupsFilter2
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    // Drops the '\r' of a CRLF line before the quote search, so an unquoted value ends cleanly.
    if (!line.empty() && line.back() == '\r') value.pop_back();
    const std::size_t open = value.find('"');
    // Only the first quoted stretch is kept; an unquoted value keeps its leading space, which
    // Words later ignores.
    if (open != std::string::npos) {
      const std::size_t close = value.find('"', open + 1);
      value =
          value.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    // For "*ParamCustomPageSize Width: 1 points 36 612" the entry is " Width: 1 points 36 612";
    // for "*cupsFilter2: ..." the option part is empty and the entry starts with ':'.
    values.push_back(line.substr(start.size(), colon - start.size()) + ":" + value);
  }
  return values;
}

// With no colon, npos + 1 wraps to 0 and the whole entry comes back; entries from Values always
// hold one.
std::string AfterColon(const std::string& entry) {
  return entry.substr(entry.find(':') + 1);
}

TVerdict FormatVerdict(const std::string& format) {
  const std::string f = Lower(format);
  if (f == "text/plain") return TVerdict::Own;
  static const char* const kPageDescriptions[] = {
      "application/postscript",   "application/vnd.cups-postscript",
      "application/pdf",          "application/vnd.cups-pdf",
      "application/pclm",         "application/vnd.hp-pcl",
      "application/vnd.hp-pclxl", "application/vnd.cups-raster"};
  for (const char* p : kPageDescriptions)
    if (f == p) return TVerdict::PageDescription;
  // Any image/ type counts, including the PWG and Apple rasters of driverless printers.
  if (f.compare(0, 6, "image/") == 0) return TVerdict::PageDescription;  // PWG, Apple rasters
  return TVerdict::Unknown;
}

TVerdict ProgramVerdict(const std::string& path) {
  // The program's base name, lowercased; a path without '/' gives rfind npos, and npos + 1 wraps
  // to 0, so the whole string is used.
  const std::string program = Lower(path.substr(path.rfind('/') + 1));
  // CUPS' ESC/P driver for 9- and 24-pin printers, and the text-only printer's filter.
  if (program == "rastertoepson" || program == "texttotext" || program == "textonly")
    return TVerdict::Own;
  static const char* const kPageDescriptions[] = {
      "rastertohp",  "rastertopclx",  "rastertopclm",  "rastertopwg",  "rastertops",
      "rastertopdf", "rastertolabel", "rastertoescpx", "pstops",       "pdftops",
      "gstopxl",     "gstoraster",    "pdftoraster",   "imagetoraster"};
  for (const char* p : kPageDescriptions)
    if (program == p) return TVerdict::PageDescription;
  return TVerdict::Unknown;
}

// What one filter line hands the printer.
TVerdict FilterVerdict(const std::vector<std::string>& words, bool two) {
  if (two) {  // source destination cost program
    if (words.size() < 2) return TVerdict::Unknown;
    // The destination format decides first; only when it is unknown and a program is named does
    // the program decide.
    const TVerdict format = FormatVerdict(words[1]);
    if (format != TVerdict::Unknown || words.size() < 4) return format;
    return ProgramVerdict(words[3]);
  }
  if (words.size() < 3) return TVerdict::Unknown;  // source cost program
  // A "-" program means no filter runs, so the source format itself reaches the printer.
  return words[2] == "-" ? FormatVerdict(words[0]) : ProgramVerdict(words[2]);
}

// The command set of the PPD's *1284DeviceID (CMD: or COMMAND SET:).
TVerdict CommandSetVerdict(const std::string& ppd) {
  // The first device ID holding a CMD: or COMMAND SET: field decides, and CMD: is looked for
  // first; both are matched case-sensitively.
  for (const std::string& entry : Values(ppd, "1284DeviceID")) {
    const std::string id = AfterColon(entry);
    for (const char* field : {"CMD:", "COMMAND SET:"}) {
      std::size_t at = id.find(field);
      if (at == std::string::npos) continue;
      at += std::string(field).size();
      // Without a closing ';' the set runs to the end of the ID.
      std::string set = id.substr(at, id.find(';', at) - at);
      bool own = false;
      std::istringstream tokens(set);
      for (std::string token; std::getline(tokens, token, ',');) {
        std::string t;
        // Tokens are uppercased with '/', spaces and '-' removed, so "ESC/P 2" becomes "ESCP2";
        // one matching token makes the whole set the printer's own.
        for (char c : token)
          if (c != '/' && c != ' ' && c != '-') t += static_cast<char>(std::toupper(c));
        if (t == "ESCP" || t == "ESCP9" || t == "ESCP24" || t == "ESCP2" || t == "TXT" ||
            t == "TEXT")
          own = true;
      }
      return own ? TVerdict::Own : TVerdict::PageDescription;
    }
  }
  return TVerdict::Unknown;
}

bool DotMatrixModel(const std::string& makeAndModel) {
  const std::string m = Lower(makeAndModel);
  // Plain substring search in the lowercased name, so "Epson LX-350 9-pin" matches.
  for (const char* word : {"9-pin", "24-pin", "9 pin", "24 pin", "dot matrix", "dot-matrix",
                           "text-only", "text only", "esc/p"})
    if (m.find(word) != std::string::npos) return true;
  return false;
}

// A raw queue whose device is a driverless printer (which wants PDF or a raster).
bool DriverlessDevice(const std::string& uri) {
  const std::size_t colon = uri.find(':');
  if (colon == std::string::npos) return false;
  const std::string scheme = Lower(uri.substr(0, colon));
  if (scheme == "driverless" || scheme == "implicitclass") return true;
  if (scheme != "ipp" && scheme != "ipps") return false;
  if (uri.compare(colon, 3, "://") != 0) return false;
  const std::size_t path = uri.find('/', colon + 3);
  return path != std::string::npos && std::string_view(uri).substr(path).starts_with("/ipp/print");
}

// A length of a PPD's custom size parameters in 1/100 mm; nullopt for a unit it cannot have.
std::optional<int> Hundredths(double value, const std::string& unit) {
  const std::string u = Lower(unit);
  double mm = 0;
  if (u == "points")
    mm = value * 25.4 / 72.0;
  else if (u == "inches")
    mm = value * 25.4;
  else if (u == "millimeters")
    mm = value;
  else if (u == "centimeters")
    mm = value * 10.0;
  else if (u == "meters")
    mm = value * 1000.0;
  else if (u == "feet")
    mm = value * 304.8;
  else
    return std::nullopt;
  // The negated test also rejects NaN; the 1e7 mm cap keeps mm * 100 within int. Example: 612
  // points is 215.9 mm, giving 21590.
  if (!(mm >= 0.0) || mm > 1e7) return std::nullopt;
  return static_cast<int>(std::lround(mm * 100.0));
}

}  // namespace

std::optional<TCustomSizes> PpdCustomSizes(const std::string& ppd) {
  // The option word must be "True" in any case; a "False" entry alone leaves custom sizes off.
  bool custom = false;
  for (const std::string& entry : Values(ppd, "CustomPageSize")) {
    const std::vector<std::string> name = Words(entry.substr(0, entry.find(':')));
    if (!name.empty() && Lower(name[0]) == "true") custom = true;
  }
  if (!custom) return std::nullopt;
  TCustomSizes sizes;
  bool width = false, length = false;
  for (const std::string& entry : Values(ppd, "ParamCustomPageSize")) {
    const std::vector<std::string> name = Words(entry.substr(0, entry.find(':')));
    const std::vector<std::string> words = Words(AfterColon(entry));  // order unit min max
    // Only a single option word with exactly four values is read; others are skipped.
    if (name.size() != 1 || words.size() != 4) continue;
    std::optional<int> low, high;
    // std::stod throws on text that is not a number or is out of range, and that entry is then
    // skipped.
    try {
      low = Hundredths(std::stod(words[2]), words[1]);
      high = Hundredths(std::stod(words[3]), words[1]);
    } catch (const std::exception&) {
      continue;
    }
    if (!low || !high || *low > *high) continue;
    // Option names are matched case-sensitively; a later line for the same name overrides an
    // earlier one.
    if (name[0] == "Width") {
      sizes.minWidth = *low, sizes.maxWidth = *high, width = true;
    } else if (name[0] == "Height") {
      sizes.minLength = *low, sizes.maxLength = *high, length = true;
    }
  }
  if (!width || !length || sizes.maxWidth <= 0 || sizes.maxLength <= 0) return std::nullopt;
  // Margins are in points; the last well-formed line wins, a negative edge becomes 0, and a parse
  // failure zeroes all four, including edges already written.
  for (const std::string& entry : Values(ppd, "HWMargins")) {
    const std::vector<std::string> words = Words(AfterColon(entry));  // left bottom right top
    if (words.size() != 4) continue;
    int* edges[] = {&sizes.left, &sizes.bottom, &sizes.right, &sizes.top};
    try {
      for (int i = 0; i < 4; ++i) *edges[i] = Hundredths(std::stod(words[i]), "points").value_or(0);
    } catch (const std::exception&) {
      sizes.left = sizes.bottom = sizes.right = sizes.top = 0;
    }
  }
  return sizes;
}

bool TakesOwnLanguage(const TQueueFacts& facts) {
  // A queue without a PPD is raw, so no filter stands between the bytes and the device.
  if (!facts.hasPpd) return !DriverlessDevice(facts.deviceUri);
  bool unknown = false, any = false;
  for (const bool two : {true, false}) {
    for (const std::string& entry : Values(facts.ppd, two ? "cupsFilter2" : "cupsFilter")) {
      const std::vector<std::string> words = Words(AfterColon(entry));
      // Printer commands (cleaning, self-test) say nothing of what documents become.
      if (!words.empty() && Lower(words[0]) == "application/vnd.cups-command") continue;
      any = true;
      const TVerdict verdict = FilterVerdict(words, two);
      // A single page-description filter refuses the queue at once, whatever the other lines say.
      if (verdict == TVerdict::PageDescription) return false;
      unknown = unknown || verdict == TVerdict::Unknown;
    }
    if (any) break;  // CUPS reads *cupsFilter only when there is no *cupsFilter2
  }
  if (!any) return false;  // a PostScript printer
  // Every filter line was the printer's own language, so no further evidence is needed.
  if (!unknown) return true;
  const TVerdict commands = CommandSetVerdict(facts.ppd);
  // A command set found in the device ID outranks the model name.
  if (commands != TVerdict::Unknown) return commands == TVerdict::Own;
  return DotMatrixModel(facts.makeAndModel);
}

}  // namespace cups

}  // namespace qor
