#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/printer/Spooler.h"

namespace qor {

// A spooler that records every call on it, its printer and its document, and the bytes written,
// and refuses the calls named in `fail` ("Open", "Confirm", "Start", "Write", "End").
// `failWriteAt` refuses only the n-th write (counting from 1). Derived doubles change a step by
// overriding its hook (Cancel, End, LastError ...).
class TSpoolerDouble : public TSpooler {
 public:
  std::vector<std::string> calls;
  std::string bytes;
  std::set<std::string> fail;
  int failWriteAt = 0;
  int writes = 0;
  std::string openedName;
  std::string docName;
  int openHandles = 0;

  std::unique_ptr<TSpoolerPrinter> OpenPrinter(const std::string& name) override {
    calls.push_back("Open");
    openedName = name;
    if (fail.count("Open")) return nullptr;
    ++openHandles;
    return std::make_unique<Printer>(*this);
  }
  std::string LastError() const override { return Reason(); }

  // The hooks of the printer's and the document's calls.
  virtual bool Confirm(TPrinterInfo& info) {
    calls.push_back("Confirm");
    info.PrinterName = openedName;
    return !fail.count("Confirm");
  }
  virtual bool Start(const TDocInfo& doc) {
    calls.push_back("Start");
    docName = doc.DocName;
    return !fail.count("Start");
  }
  virtual bool Write(const void* data, uint32_t count) {
    calls.push_back("Write");
    ++writes;
    if (fail.count("Write") || writes == failWriteAt) return false;
    bytes.append(static_cast<const char*>(data), count);
    return true;
  }
  virtual bool End() {
    calls.push_back("End");
    return !fail.count("End");
  }
  virtual bool Cancel() {
    calls.push_back("Cancel");
    return true;
  }
  virtual void Close() {
    calls.push_back("Close");
    --openHandles;
  }
  // What every object of the double answers as the reason of its last failure.
  virtual std::string Reason() const { return {}; }
  virtual int ReasonCode() const { return 0; }

 private:
  class Document : public TRawDocument {
   public:
    explicit Document(TSpoolerDouble& spooler) : spooler_(spooler) {}
    bool Write(const void* data, uint32_t count) override { return spooler_.Write(data, count); }
    bool End() override { return spooler_.End(); }
    bool Cancel() override { return spooler_.Cancel(); }
    uint32_t JobNumber() const override { return 7; }
    std::string LastError() const override { return spooler_.Reason(); }
    int LastErrorCode() const override { return spooler_.ReasonCode(); }

   private:
    TSpoolerDouble& spooler_;
  };
  class Printer : public TSpoolerPrinter {
   public:
    explicit Printer(TSpoolerDouble& spooler) : spooler_(spooler) {}
    ~Printer() override { spooler_.Close(); }
    bool Confirm(TPrinterInfo& info) override { return spooler_.Confirm(info); }
    std::unique_ptr<TRawDocument> StartRawDocument(const TDocInfo& doc) override {
      if (!spooler_.Start(doc)) return nullptr;
      return std::make_unique<Document>(spooler_);
    }
    std::string LastError() const override { return spooler_.Reason(); }

   private:
    TSpoolerDouble& spooler_;
  };
};

class ScopedSpoolerDouble {
 public:
  ScopedSpoolerDouble()
      : double_(new TSpoolerDouble), previous_(SetSpooler(std::unique_ptr<TSpooler>(double_))) {}
  ~ScopedSpoolerDouble() { SetSpooler(std::move(previous_)); }
  TSpoolerDouble* operator->() { return double_; }
  TSpoolerDouble& operator*() { return *double_; }

 private:
  TSpoolerDouble* double_;
  std::unique_ptr<TSpooler> previous_;
};

}  // namespace qor
