/*
 * Tests how TSession finds aliases. The fixture points XDG_CONFIG_HOME at a temporary folder so
 * that the persistent alias file lies inside it, and restores the variable afterwards. Tests that
 * depend on a process ending, or on a look-up that might block, run the session in a forked child
 * and judge it by the exit status.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/db/DBError.h"
#include "platform/db/Session.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Unset and empty both become "", so the destructor unsets the variable in either case.
    previous = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  }
  ~SessionTest() override {
    if (previous.empty())
      ::unsetenv("XDG_CONFIG_HOME");
    else
      ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
  }
  void WriteConfig(const std::string& text) {
    std::filesystem::create_directories(config.Path() + "/qorprint");
    // The path is read after the constructor's setenv, so it falls under the qorprint folder
    // created in the temporary directory.
    std::ofstream(TSession::PersistentConfigPath()) << text;
  }
  TempDir config;
  std::string previous;
};

TEST_F(SessionTest, AliasesOfEveryScopeTheModeSees) {
  // Alias names match regardless of case: "stored" and "STORED" both find [Stored].
  WriteConfig("# aliases\n[Stored]\nPATH=/data/stored/\nDEFAULT DRIVER=PARADOX\n");
  TSession session;
  EXPECT_TRUE(session.IsAlias("stored"));
  EXPECT_EQ(session.FindAlias("STORED")->Path, "/data/stored/");
  // cmSession hides the file's alias Stored; Mine is added in that scope and stays visible once
  // cmAll is back.
  session.ConfigMode = cmSession;
  EXPECT_FALSE(session.IsAlias("Stored"));
  session.AddStandardAlias("Mine", "/data/mine/", "PARADOX");
  session.ConfigMode = cmAll;
  EXPECT_TRUE(session.IsAlias("MINE"));
  EXPECT_EQ(session.FindAlias("mine")->DefaultDriver, "PARADOX");
  // A name that differs only in case counts as a duplicate; an empty name is rejected too.
  EXPECT_THROW(session.AddStandardAlias("mine", "/elsewhere/", "PARADOX"), EDatabaseError);
  EXPECT_THROW(session.AddStandardAlias("", "/x/", "PARADOX"), EDatabaseError);
  // The same alias in any case opens the same database object.
  EXPECT_EQ(&session.OpenDatabase("Mine"), &session.OpenDatabase("MINE"));
  EXPECT_THROW(session.OpenDatabase("Unknown"), EDatabaseError);
}

TEST_F(SessionTest, SessionAliasesDieWithTheProcessAndTheConfigurationIsNeverWritten) {
  // The child leaves with _exit, skipping destructors; exit status 0 means the session alias was
  // visible inside it.
  const pid_t child = fork();
  if (child == 0) {
    TSession session;
    session.ConfigMode = cmSession;
    session.AddStandardAlias("Passing", "/tmp/", "PARADOX");
    session.ConfigMode = cmAll;
    session.AddStandardAlias("AlsoPassing", "/tmp/", "PARADOX");
    _exit(session.IsAlias("Passing") ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  TSession later;
  // A fresh session in the parent sees neither alias, and no file was written even though
  // AlsoPassing was added under cmAll.
  EXPECT_FALSE(later.IsAlias("Passing"));
  EXPECT_FALSE(std::filesystem::exists(TSession::PersistentConfigPath()));
}

// Whatever stands where the alias file should be, looking an alias up ends at once: a FIFO
// without a writer, an endless device, a huge file are no alias files. Each look-up runs in a
// child process, so a look-up that blocks or reads forever fails the test instead of hanging it.
TEST_F(SessionTest, OnlyARegularFileOfSaneSizeIsReadAsTheAliasFile) {
  // Computed after the fixture set XDG_CONFIG_HOME, so every case writes inside the temporary
  // folder.
  const std::string path = TSession::PersistentConfigPath();
  const std::string valid = "[Stored]\nPATH=/data/\n";
  std::filesystem::create_directories(config.Path() + "/qorprint");
  struct Case {
    const char* what;
    std::function<void()> make;
    bool found;
  } cases[] = {
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false},
      {"endless device", [&] { std::filesystem::create_symlink("/dev/zero", path); }, false},
      {"huge file", [&] { std::ofstream(path) << valid << std::string(4 << 20, '#') << "\n"; },
       false},
      {"regular file", [&] { std::ofstream(path) << valid; }, true},
  };
  for (const Case& c : cases) {
    // Cleared before each case because mkfifo and create_symlink fail on an existing path; remove
    // deletes the symlink, not /dev/zero.
    std::filesystem::remove(path);
    c.make();
    const pid_t child = fork();
    if (child == 0) {
      // A look-up that blocks is killed by SIGALRM after 20 seconds, which makes WIFEXITED false
      // below.
      alarm(20);
      TSession session;
      _exit(session.IsAlias("Stored") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.what << ": the look-up did not end";
    // Exit 0 means Stored was found; only the regular file expects it.
    EXPECT_EQ(WEXITSTATUS(status), c.found ? 0 : 1) << c.what;
  }
}

}  // namespace
