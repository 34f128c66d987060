// Start-up of the demo program: the data alias and what happens when it cannot be made.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Print.h"
#include "app/fPrint.h"
#include "platform/db/DBError.h"
#include "platform/db/Session.h"
#include "platform/forms/Application.h"
#include "support/TempDir.h"

using namespace qor;

namespace {

// A fresh session for each test, with the persistent configuration in a folder of the test's.
class StartUpTest : public ::testing::Test {
 protected:
  StartUpTest() {
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    previous = SetSession(std::make_unique<TSession>());
  }
  ~StartUpTest() override { SetSession(std::move(previous)); }
  void WriteConfig(const std::string& text) {
    std::filesystem::create_directories(config.Path() + "/qorprint");
    std::ofstream(TSession::PersistentConfigPath()) << text;
  }
  TempDir config;
  std::unique_ptr<TSession> previous;
};

std::string Output(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ::pclose(pipe);
  }
  return output;
}

TEST_F(StartUpTest, WithoutAnAliasItIsAddedOnTheProgramFolderForThisSessionOnly) {
  EnsureExampleAlias();
  const std::optional<TAlias> alias = Session().FindAlias("QorExample");
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->Path, QCoreApplication::applicationDirPath().toStdString() + "/");
  EXPECT_EQ(alias->DefaultDriver, "PARADOX");
  EXPECT_EQ(Session().ConfigMode, cmAll);
  EXPECT_FALSE(std::filesystem::exists(TSession::PersistentConfigPath()));
  Session().ConfigMode = cmPersistent;
  EXPECT_FALSE(Session().IsAlias("QorExample"));  // only in the session scope
}

TEST_F(StartUpTest, AStoredAliasIsUsedUnchanged) {
  WriteConfig("[QorExample]\nPATH=/srv/people/\nDEFAULT DRIVER=PARADOX\n");
  Session().ConfigMode = cmPersistent | cmSession;
  EnsureExampleAlias();
  EXPECT_EQ(Session().FindAlias("QorExample")->Path, "/srv/people/");
  EXPECT_EQ(Session().ConfigMode, cmPersistent | cmSession);  // not touched
}

class RefusingSession : public TSession {
 public:
  void AddStandardAlias(const std::string& name, const std::string&, const std::string&) override {
    throw EDatabaseError("Cannot add alias " + name);
  }
};

TEST_F(StartUpTest, AnAliasThatCannotBeAddedEndsTheProgramBeforeAnyWindow) {
  SetSession(std::make_unique<RefusingSession>());
  EXPECT_THROW(EnsureExampleAlias(), EDatabaseError);
  EXPECT_EQ(Session().ConfigMode, cmAll);

  // The whole program, in a child process: it reports and ends with a non-zero status.
  EXPECT_EXIT(
      {
        std::string shown;
        Application().OnException = [&](const std::exception& error) { shown = error.what(); };
        const int status = RunProgram();
        _exit(status == 1 && shown == "Cannot add alias QorExample" && Form1 == nullptr ? 7 : 0);
      },
      ::testing::ExitedWithCode(7), "Cannot add alias QorExample");
}

TEST(ProgramFolder, IsThatOfTheProgramFileHoweverItIsStarted) {
  const std::filesystem::path probe = std::filesystem::canonical(FOLDER_PROBE);
  const std::string expected = probe.parent_path().string() + "/\n";
  TempDir elsewhere;
  const std::string link = elsewhere.File("linked-probe");
  std::filesystem::create_symlink(probe, link);
  const std::string relative = std::filesystem::relative(probe, elsewhere.Path()).string();
  EXPECT_EQ(Output(probe.string()), expected);
  EXPECT_EQ(Output("cd '" + elsewhere.Path() + "' && ./" + relative), expected);
  EXPECT_EQ(Output("cd / && '" + link + "'"), expected);
}

// The whole program, started and closed by its user, ends with status 0 (the sanitizer build
// reports any fault on the error stream and aborts).
TEST(DemoProgram, StartsAndClosesCleanly) {
  const std::string output = Output("QT_QPA_PLATFORM=offscreen '" + std::string(DEMO_RUN_PROBE) +
                                    "' 2>&1; echo status $?");
  EXPECT_NE(output.find("status 0\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
  EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
}

// The program in its user's language, as the environment names it: the dialog, the main window and
// Qt's own buttons all translated. In a language it does not speak it is English throughout, and
// left to right: Qt's catalog alone would turn its forms right to left for Hebrew only half-way.
TEST(DemoProgram, SpeaksTheLanguageOfItsUsersLocale) {
  const struct {
    const char* lang;
    const char* captions;
  } cases[] = {
      {"de_DE.UTF-8",
       "Druckeinrichtung\nAllgemein\nSeite\nNummerierung\nText\nDruckmodus\nRänder\n"
       "Nummerierung\nAbbrechen\nDrucken\nAbbrechen\nleft to right\n"},
      {"ru_RU.UTF-8",
       "Параметры печати\nОбщие\nСтраница\nНумерация\nТекст\nРежим печати\nПоля\nНумерация\n"
       "Отмена\nПечать\nОтмена\nleft to right\n"},
      {"C.UTF-8",
       "Print setup\nCommon\nPage Setup\nNumbering\nText\nPrint mode\nMargins\nNumbering\n"
       "Cancel\nPrint Grid\nCancel\nleft to right\n"},
      {"he_IL.UTF-8",
       "Print setup\nCommon\nPage Setup\nNumbering\nText\nPrint mode\nMargins\nNumbering\n"
       "Cancel\nPrint Grid\nCancel\nleft to right\n"},
  };
  for (const auto& c : cases) {
    const std::string output = Output(
        std::string("env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=") + c.lang +
        " QT_QPA_PLATFORM=offscreen '" + DEMO_DIALOG_PROBE + "' 2>/dev/null; echo status $?");
    EXPECT_EQ(output, std::string(c.captions) + "status 0\n") << c.lang;
  }
}

}  // namespace
