// Coverage-guided fuzzing of table files: each input is written as a table file, which is
// opened and walked forwards and backwards. A database error is a fine answer; a crash, a
// sanitizer report or a walk that does not end (the fuzzer's -timeout) is a finding.
//   built with -DQOR_FUZZ=ON by clang; run by bench/table-fuzz.sh
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/db/Table.h"

using namespace qor;

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/qor-table-fuzz.XXXXXX";
    if (!mkdtemp(name)) std::abort();
    return std::string(name);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/People.DB";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
  unlink((path + "-journal").c_str());
  TTable table;
  table.DatabaseName = Folder();
  table.TableName = "People.DB";
  try {
    table.Open();
    std::size_t characters = 0;
    for (; !table.Eof(); table.Next())
      for (int i = 0; i < table.FieldCount(); ++i)
        characters += table.Fields(i)->DisplayText().size();
    for (int steps = 0; steps < 64 && !table.Bof(); ++steps) table.Prior();
    table.RecordCount();
    if (characters == SIZE_MAX) std::abort();  // keeps the reads
  } catch (const EDatabaseError&) {
  }
  return 0;
}
