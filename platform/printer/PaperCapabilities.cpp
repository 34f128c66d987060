#include "platform/printer/PaperCapabilities.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/printer/DeviceDataCache.h"
#include "platform/printer/Printer.h"
#include "platform/system/CodePage.h"
#include "platform/system/Finalization.h"

namespace qor {

namespace {

// The papers of "Print to PDF".
const std::vector<TPaper> kPdfPapers = {
    {"A4", 2100, 2970},     {"A3", 2970, 4200},    {"A5", 1480, 2100},        {"B5", 1820, 2570},
    {"Letter", 2159, 2794}, {"Legal", 2159, 3556}, {"Executive", 1841, 2667},
};

// A look at a printer's papers may come more than once in a moment (the dialog's activations):
// the server's answer, which the printer object shares, serves them all for a moment.
class TSystemPaperCapabilities : public TPaperCapabilities {
 public:
  std::vector<TPaper> Papers(const std::string& device, const std::string&) override {
    if (device == kPrintToPdf) return kPdfPapers;
    std::vector<TPaper> papers;
    const std::shared_ptr<const cups::TDeviceAnswer> known = cups::KnownDeviceData(device);
    if (known->data)
      for (const cups::TMedia& media : known->data->media)
        papers.push_back({AnsiFromUtf8(media.name), media.width / 10, media.length / 10});
    return papers;
  }
};

TProgramObject<TPaperCapabilities>& ThePapers() {
  static auto& papers = *new TProgramObject<TPaperCapabilities>(
      "PaperCapabilities", TFinalizationStage::Platform,
      [] { return std::make_unique<TSystemPaperCapabilities>(); });
  return papers;
}

}  // namespace

TPaperCapabilities& PaperCapabilities() {
  return ThePapers().Get();
}

std::unique_ptr<TPaperCapabilities> SetPaperCapabilities(
    std::unique_ptr<TPaperCapabilities> papers) {
  return ThePapers().Set(std::move(papers));
}

std::string CustomSizeName() {
  return AnsiFromUnicode(QCoreApplication::translate("Platform", "Custom size"));
}

std::vector<TPaper> PaperChoice(const std::string& device, const std::string& port) {
  std::vector<TPaper> papers = PaperCapabilities().Papers(device, port);
  papers.push_back({CustomSizeName(), 0, 0});
  return papers;
}

}  // namespace qor
