#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qor {

// A paper of a printer's driver, in portrait: sizes in tenths of a millimetre.
struct TPaper {
  std::string Name;
  int32_t Width = 0;
  int32_t Height = 0;
};

// The papers of a printer, in its driver's order. Failures raise EInOutError.
class TPaperCapabilities {
 public:
  virtual ~TPaperCapabilities() = default;
  virtual std::vector<TPaper> Papers(const std::string& device, const std::string& port) = 0;
};

TPaperCapabilities& PaperCapabilities();
// Installs another source of papers (a test double); answers the previous one.
std::unique_ptr<TPaperCapabilities> SetPaperCapabilities(
    std::unique_ptr<TPaperCapabilities> papers);

// The papers of a printer as its choice offers them: its papers, then one item "Custom size" of
// size 0 x 0, which stands for a size of the user's own.
std::vector<TPaper> PaperChoice(const std::string& device, const std::string& port);

// The platform's text of that last item, in the current language (ANSI).
std::string CustomSizeName();

}  // namespace qor
