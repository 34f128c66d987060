#pragma once

// The spooler of one print job: the program's spooler, sending the document once per copy within
// one spooler job, and keeping the numbers of the jobs it ended.

#include <memory>
#include <string>
#include <vector>

#include "../platform/printer/Spooler.h"

namespace qor {

class JobSpooler : public TSpooler {
 public:
  // Every document started through it is sent `copies` times over, one after the other, in one
  // spooler job: a raw printer takes each copy as the whole document again.
  explicit JobSpooler(int copies) : copies_(copies < 1 ? 1 : copies) {}

  std::unique_ptr<TSpoolerPrinter> OpenPrinter(const std::string& printerName) override;
  std::string LastError() const override { return lastError_; }

  // The spooler's numbers of the jobs that ended, in order.
  const std::vector<int>& EndedJobs() const { return ended_; }

 private:
  class Printer;
  class Document;
  int copies_;
  std::string lastError_;
  std::vector<int> ended_;
};

}  // namespace qor
