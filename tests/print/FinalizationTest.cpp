// The end of the program: an open document is ended through the engine's own EndDoc, and no
// object comes back to life afterwards. Each case runs in a child process, since finalization
// happens once per process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/printer/Spooler.h"
#include "platform/system/Finalization.h"
#include "print/QorPrint.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

class ReportingEngine : public TQorPrinter {
 public:
  void EndDoc() override {
    std::fputs("overridden EndDoc reached\n", stderr);
    TQorPrinter::EndDoc();
  }
};

TEST(FinalizationDeathTest, QuittingWithAnOpenFileDocumentEndsIt) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child writes where the parent looks
  TempDir dir;
  const std::string file = dir.File("open.txt");
  EXPECT_EXIT(
      {
        PrintSet().Mode = 2;
        PrintSet().FileName = file;
        PrintSet().PageHeight = 60;
        if (!QorPrinter().BeginDoc(&PrintSet())) std::abort();
        QorPrinter().Print("last line");
        std::exit(0);  // the unit finalizes as the process exits
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFileBytes(file), "\r\n\r\nlast line\r\n\f");
}

// A spooler that keeps the job in a file once the job is ended.
class FileSpooler : public TSpooler {
 public:
  explicit FileSpooler(std::string path) : path_(std::move(path)) {}
  std::unique_ptr<TSpoolerPrinter> OpenPrinter(const std::string&) override {
    return std::make_unique<FilePrinter>(path_);
  }

 private:
  class FileDocument : public TRawDocument {
   public:
    explicit FileDocument(const std::string& path) : path_(path) {}
    bool Write(const void* data, uint32_t count) override {
      job_.append(static_cast<const char*>(data), count);
      return true;
    }
    bool End() override {
      std::ofstream(path_, std::ios::binary) << job_;
      return true;
    }
    bool Cancel() override { return true; }
    uint32_t JobNumber() const override { return 1; }

   private:
    std::string path_, job_;
  };
  class FilePrinter : public TSpoolerPrinter {
   public:
    explicit FilePrinter(const std::string& path) : path_(path) {}
    bool Confirm(TPrinterInfo&) override { return true; }
    std::unique_ptr<TRawDocument> StartRawDocument(const TDocInfo&) override {
      return std::make_unique<FileDocument>(path_);
    }

   private:
    std::string path_;
  };

  std::string path_;
};

void OpenTextDocument(TQorPrinter& engine, TQorPrintSet& settings, const std::string& job) {
  SetSpooler(std::make_unique<FileSpooler>(job));
  settings.Mode = 0;
  if (!engine.BeginDoc(&settings)) std::abort();
  engine.Print("last line");
}

// A text-mode document still open as the process exits (the application object is never
// destroyed), whichever of the engine, its settings and the library's own objects (the code
// page tables among them) goes first: the job is ended as EndDoc ends it, reset included. The
// sanitizer build sees any object used after it is gone.
TEST(FinalizationDeathTest, OpenTextDocumentIsEndedAtExitInEveryOrder) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child writes where the parent looks
  const struct {
    const char* name;
    void (*open)(const std::string& job);
  } cases[] = {
      {"the program's engine",
       [](const std::string& job) { OpenTextDocument(QorPrinter(), PrintSet(), job); }},
      {"an engine made before the library's objects",
       [](const std::string& job) {
         static TQorPrinter engine;
         OpenTextDocument(engine, PrintSet(), job);
       }},
      {"an engine made after the library's objects",
       [](const std::string& job) {
         PrintSet();
         SetSpooler(std::make_unique<FileSpooler>(job));
         static TQorPrinter engine;
         OpenTextDocument(engine, PrintSet(), job);
       }},
      {"settings freed before the engine",
       [](const std::string& job) {
         auto* settings = new TQorPrintSet;
         OpenTextDocument(QorPrinter(), *settings, job);
         delete settings;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string job = dir.File("job.prn");
    EXPECT_EXIT(
        {
          c.open(job);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string bytes = ReadFileBytes(job);
    EXPECT_NE(bytes.find("last line\r\n"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("\x1b@\r\n")) << bytes;
  }
}

TEST(FinalizationDeathTest, FinalizationReachesAnOverriddenEndDoc) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  const std::string file = dir.File("open.txt");
  EXPECT_EXIT(
      {
        SetQorPrinter(std::make_unique<ReportingEngine>());
        PrintSet().Mode = 2;
        PrintSet().FileName = file;
        if (!QorPrinter().BeginDoc(&PrintSet())) std::abort();
        FinalizeUnits();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "overridden EndDoc reached");
}

TEST(FinalizationDeathTest, NoAccessorCreatesItsObjectAfterFinalization) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        PrintSet();
        FinalizeUnits();
        try {
          QorPrinter();
        } catch (const std::logic_error&) {
          try {
            PrintSet();
          } catch (const std::logic_error&) {
            std::exit(3);
          }
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
