// Damages a small valid table file in many random ways and opens and walks each damaged copy:
// every case must end in a database error or a clean walk, never a crash, a hang or a walk that
// reads fewer records than the table counts without saying so.
//   TableMutation BASE_FOLDER COUNT SEED
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/db/Table.h"

using namespace qor;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

enum Outcome { kWhole = 0, kError = 1, kShortRead = 5, kFewer = 6 };

// Opens and walks the table in a child process, so that a crash or a hang is seen and told.
// A clean walk that reads fewer records than RecordCount is a silent short read; one that reads
// as many as the table counts, but fewer than the undamaged table held, is told apart.
int Probe(const std::string& folder, int64_t original) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);  // a hang ends with SIGALRM
    try {
      TTable table;
      table.DatabaseName = folder;
      table.TableName = "People.DB";
      table.Open();
      int64_t walked = 0;
      for (; !table.Eof(); table.Next(), ++walked)
        for (int i = 0; i < table.FieldCount(); ++i) table.Fields(i)->DisplayText();
      if (walked < table.RecordCount()) _exit(kShortRead);
      _exit(walked < original ? kFewer : kWhole);
    } catch (const EDatabaseError&) {
      _exit(1);
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s BASE_FOLDER COUNT SEED\n", argv[0]);
    return 2;
  }
  const std::string base = argv[1];
  const long count = std::atol(argv[2]);
  std::mt19937 random(static_cast<unsigned>(std::atol(argv[3])));
  const std::string original = ReadAll(base + "/People.DB");
  int64_t originalCount = 0;
  {
    TTable table;
    table.DatabaseName = base;
    table.TableName = "People.DB";
    table.Open();
    originalCount = table.RecordCount();
  }
  const std::string folder = base + "/mutant";
  std::filesystem::create_directories(folder);
  long clean = 0, fewer = 0, errors = 0, failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) {
    std::string bytes = original;
    switch (random() % 4) {
      case 0:  // a few bytes anywhere
        for (int n = 1 + random() % 8; n > 0; --n) bytes[random() % bytes.size()] = random();
        break;
      case 1:  // the header
        bytes[random() % 100] = random();
        break;
      case 2:  // cut short
        bytes.resize(random() % bytes.size());
        break;
      default:  // a run of one byte over a page
        std::fill_n(bytes.begin() + random() % (bytes.size() - 64), 1 + random() % 64,
                    static_cast<char>(random()));
    }
    std::ofstream(folder + "/People.DB", std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::remove(folder + "/People.DB-journal");
    const int status = Probe(folder, originalCount);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kWhole) {
      ++clean;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kFewer) {
      ++fewer;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kError) {
      ++errors;
    } else {
      ++failures;
      std::printf("mutation %ld: %s %d\n", i,
                  WIFSIGNALED(status)                 ? "signal"
                  : WEXITSTATUS(status) == kShortRead ? "short read, exit"
                                                      : "exit",
                  WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
      std::ofstream(base + "/failure-" + std::to_string(i) + ".DB", std::ios::binary) << bytes;
    }
  }
  std::printf(
      "%ld mutations in %.1f s: %ld walked cleanly, %ld walked all the table counts but fewer "
      "than %lld, %ld database errors, %ld crashes, hangs or short reads\n",
      count, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), clean,
      fewer, static_cast<long long>(originalCount), errors, failures);
  return failures == 0 ? 0 : 1;
}
