#pragma once

#include <memory>
#include <string>

#include "e2e/CupsServer.h"
#include "platform/printer/CupsSpooler.h"
#include "platform/printer/SystemPrinter.h"
#include "platform/system/CodePage.h"

namespace qor::e2e {

// The program as a user runs it, on the private server: the machine's own printer object and
// spooler, the code pages of a western locale (1252/850). What was there before comes back when
// the object ends. A fixture declares it after its other members, so that it is swapped in before
// the fixture's own set-up and back before its engine ends.
class SystemPrinting {
 public:
  explicit SystemPrinting(const std::string& dir) {
    UseServer(dir);
    previousPages_ = SetSystemCodePages({1252, 850});
    previousPrinter_ = SetPrinter(std::make_unique<TSystemPrinter>());
    previousSpooler_ = SetSpooler(std::make_unique<TCupsSpooler>());
  }
  ~SystemPrinting() {
    SetSpooler(std::move(previousSpooler_));
    SetPrinter(std::move(previousPrinter_));
    SetSystemCodePages(previousPages_);
  }
  SystemPrinting(const SystemPrinting&) = delete;
  SystemPrinting& operator=(const SystemPrinting&) = delete;

 private:
  TCodePages previousPages_;
  std::unique_ptr<TPrinter> previousPrinter_;
  std::unique_ptr<TSpooler> previousSpooler_;
};

}  // namespace qor::e2e
