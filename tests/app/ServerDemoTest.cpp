// The demo's window on the people loaded into a PostgreSQL database, beside the same window on
// the table file made from the same text: what the user prints and the messages the user meets
// are the same on both.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/ReportFixture.h"
#include "db/PrivateServer.h"
#include "db/ServerSchema.h"
#include "platform/db/DBConsts.h"
#include "platform/forms/DBNavigator.h"
#include "support/ShortWaits.h"

using namespace qor;

namespace qor {
namespace {

enum class TKind { File, Server };

class ServerDemoTest : public ReportTest {
 protected:
  void SetUp() override {
    connection = TestServerConnection();
    if (connection.empty()) GTEST_SKIP() << "no test server (QOR_PG_CONNINFO is not set)";
    // The errors the program shows its user, kept instead of shown in a message box.
    Application().OnException = [this](const std::exception& e) { messages.push_back(e.what()); };
  }
  void TearDown() override { Application().OnException = {}; }
  // The demo's people on a table file or on a schema of the test server, and the window on them
  // (the alias QorExample names one or the other).
  TForm1& Open(TKind kind) {
    form.reset();
    server.reset();
    fileSession = SetSession(std::make_unique<TSession>());
    Session().ConfigMode = cmSession;
    kind_ = kind;
    if (kind == TKind::File) {
      std::remove(dir.File("People.DB").c_str());
      EXPECT_EQ(RunProgram({MAKE_PEOPLE_DB, PEOPLE_TXT, dir.Path()}), 0);
      Session().AddStandardAlias("QorExample", dir.Path() + "/", "PARADOX");
    } else {
      server = std::make_unique<TServerSchema>(connection);
      EXPECT_EQ(RunProgram({MAKE_PEOPLE_DB, PEOPLE_TXT, "--server", server->Connection()}), 0);
      Session().AddStandardAlias("QorExample", server->Connection(), "POSTGRESQL");
    }
    PrintSet() = TQorPrintSet();
    form = std::make_unique<TForm1>();
    PrepareFormDataSets(form.get(), false);
    form->show();
    return *form;
  }
  // SQL of another program, on the same table (quoted names: both databases read them so).
  void Other(const std::string& sql) {
    if (kind_ == TKind::File)
      fixture::Exec(dir.File("People.DB"), sql);
    else
      server->Exec(sql);
  }
  // Presses a navigator button as the user does; a question to delete is answered OK.
  void Press(TDBNavigator::TNavigateBtn button) {
    if (button == TDBNavigator::nbDelete)
      QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
          box->button(QMessageBox::Ok)->click();
      });
    form->DBNavigator1->Button(button)->click();
  }

  std::string connection;
  std::unique_ptr<TServerSchema> server;
  std::unique_ptr<TSession> fileSession;
  TKind kind_ = TKind::File;
};

TEST_F(ServerDemoTest, PrintGridWritesTheSameFileAsOnTheTableFile) {
  std::string printed[2];
  for (TKind kind : {TKind::File, TKind::Server}) {
    Open(kind);
    const std::string file = dir.File(kind == TKind::File ? "file.txt" : "server.txt");
    PrintGrid([&](TDialPrint& d) {
      d.RadioGroupMode->SetItemIndex(2);
      d.EditFilename->setText(QString::fromStdString(file));
    });
    EXPECT_TRUE(messages.empty());
    printed[static_cast<int>(kind)] = ReadFileBytes(file);
  }
  const std::string& onFile = printed[0];
  EXPECT_GT(std::count(onFile.begin(), onFile.end(), '\n'), 300);
  EXPECT_NE(onFile.find("|Hugo Ulrich"), std::string::npos);
  EXPECT_EQ(printed[1], onFile);
}

// The server frozen, Print Grid tells the user once, within the bound of one statement; the
// server back, the next Print Grid a moment later prints the table.
TEST_F(ServerDemoTest, PrintGridOnAFrozenServerWaitsOneBound) {
  TPrivateServer frozenServer;  // freezing the shared one would hold up other tests
  connection = frozenServer.Connection();
  TWaitBounds bounds = WaitBounds();
  bounds.databaseAnswer = std::chrono::milliseconds(1500);
  TShortWaits shortWaits(bounds);
  TFastClock clock(TFastClock::TSleeps::Real);
  Open(TKind::Server);
  const std::string file = dir.File("grid.txt");
  const auto printGrid = [&] {
    PrintGrid([&](TDialPrint& d) {
      d.RadioGroupMode->SetItemIndex(2);
      d.EditFilename->setText(QString::fromStdString(file));
    });
  };
  const std::vector<pid_t> frozen = frozenServer.Freeze();
  const auto start = std::chrono::steady_clock::now();
  printGrid();
  QCoreApplication::processEvents();  // what the grid tells after the action
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  TPrivateServer::Thaw(frozen);
  EXPECT_LT(waited, 2.0);
  EXPECT_FALSE(messages.empty());
  for (const std::string& message : messages)
    EXPECT_NE(message.find("database QorExample does not answer"), std::string::npos) << message;

  clock.Advance(bounds.databaseQuiet);
  messages.clear();
  printGrid();
  EXPECT_EQ(messages, std::vector<std::string>{});
  EXPECT_NE(ReadFileBytes(file).find("|Hugo Ulrich"), std::string::npos);
  form.reset();  // while the server is there
  server.reset();
}

// Another program changes or deletes the record the user works on with the navigator: the same
// message on both databases, the user's values kept, nothing of the other program's overwritten.
TEST_F(ServerDemoTest, AnotherProgramsChangeGivesTheSameMessagesOnBoth) {
  using N = TDBNavigator;
  const struct {
    const char* what;
    bool editing;  // the user's edit of Name is pending when the other program acts
    const char* other;
    N::TNavigateBtn press;
    const char* message;
  } cases[] = {
      {"changed, then our delete", false, "UPDATE \"People\" SET \"Prof\" = 1 WHERE \"Id\" = 2",
       N::nbDelete, dbconsts::SRecordChanged},
      {"deleted, then our delete", false, "DELETE FROM \"People\" WHERE \"Id\" = 2", N::nbDelete,
       dbconsts::SRecordDeleted},
      {"deleted, then our edit", false, "DELETE FROM \"People\" WHERE \"Id\" = 2", N::nbEdit,
       dbconsts::SRecordDeleted},
      {"changed during our edit", true,
       "UPDATE \"People\" SET \"Name\" = 'Theirs' WHERE \"Id\" = 2", N::nbPost,
       dbconsts::SRecordChanged},
      {"deleted during our edit", true, "DELETE FROM \"People\" WHERE \"Id\" = 2", N::nbPost,
       dbconsts::SRecordDeleted},
  };
  for (TKind kind : {TKind::File, TKind::Server}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind == TKind::File ? "table file: " : "server: ") + c.what);
      TForm1& f = Open(kind);
      Press(N::nbNext);
      ASSERT_EQ(f.Table1Id->AsInteger(), 2);
      if (c.editing) {
        Press(N::nbEdit);
        f.Table1Name->SetAsString("Mine");
      }
      Other(c.other);
      messages.clear();
      Press(c.press);
      EXPECT_EQ(messages, std::vector<std::string>{std::string("Table1: ") + c.message});
      if (c.editing) {
        EXPECT_EQ(f.Table1->State(), TDataSetState::dsEdit);
        EXPECT_EQ(f.Table1Name->AsString(), "Mine");
        Press(N::nbCancel);
      }
      // The navigator's Refresh shows the table as the other program left it.
      Press(N::nbRefresh);
      EXPECT_EQ(messages.size(), 1u);
      bool found = false;
      for (f.Table1->First(); !f.Table1->Eof(); f.Table1->Next())
        if (f.Table1Id->AsInteger() == 2) {
          found = true;
          EXPECT_NE(f.Table1Name->AsString(), "Mine");
        }
      EXPECT_EQ(found, std::string(c.other).find("DELETE") == std::string::npos);
    }
  }
}

}  // namespace
}  // namespace qor
