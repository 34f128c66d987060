/*
 * Implements the session's alias lookup and its list of open databases. Aliases are kept in two
 * maps keyed by upper-cased name: session_ for aliases added at run time, and persistent_, loaded
 * on first need from an INI-style file in the user's config folder. ConfigMode's bits decide which
 * maps FindAlias and AddStandardAlias use, with session_ first. OpenDatabase reuses a database
 * whose name matches without case, or else makes one from an alias or from a path. A single
 * TSession is held as a program object, made on first use and replaceable through SetSession.
 */
#include "platform/db/Session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/db/DBError.h"
#include "platform/db/Postgres.h"
#include "platform/system/Finalization.h"

namespace qor {

namespace {

std::string Upper(const std::string& name) {
  // Upper-casing goes through QString, so non-ASCII letters fold too.
  return QString::fromStdString(name).toUpper().toStdString();
}

std::string Trim(const std::string& text) {
  // CR is stripped as well, so files with CRLF line endings parse the same way. A blank line gives
  // an empty string.
  const std::size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

// An alias file is a few lines; anything larger is not one.
constexpr off_t kMaxConfigSize = 1 << 20;

// The text of the alias file, or nothing when it is missing, unreadable, not a regular file (a
// FIFO would block the start-up, a device would never end) or larger than an alias file can be.
std::string ReadConfigFile(const std::string& path) {
  // With O_NONBLOCK, opening a FIFO that has no writer returns at once. O_CLOEXEC keeps the
  // descriptor out of child processes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {};
  std::string text;
  struct stat info {};
  // The size is checked before anything is allocated. A larger or non-regular file gives empty
  // text.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxConfigSize) {
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
      // Interrupted reads are retried. An end of file before st_size (a file that shrank) or an
      // error stops the loop, and resize keeps only what was read.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    text.resize(done);
  }
  ::close(fd);
  return text;
}

}  // namespace

TDataSet* TDatabase::DataSets(int index) const {
  // An index out of range gives nullptr.
  return index >= 0 && index < DataSetCount() ? dataSets_[static_cast<std::size_t>(index)]
                                              : nullptr;
}

void TDatabase::Attach(TDataSet* dataSet) {
  // Duplicates are ignored, so the list holds each dataset once.
  if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
    dataSets_.push_back(dataSet);
}

void TDatabase::Detach(TDataSet* dataSet) {
  dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

TSession::TSession() = default;
TSession::~TSession() = default;

std::string TSession::PersistentConfigPath() {
  // XDG_CONFIG_HOME is used when set and non-empty. Otherwise the folder is $HOME/.config, or
  // ./.config without HOME. For example, HOME=/home/u gives /home/u/.config/qorprint/aliases.conf.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && *config) {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home ? home : ".") + "/.config";
  }
  return folder + "/qorprint/aliases.conf";
}

void TSession::ReloadPersistentAliases() {
  // The map is cleared first, so a missing file leaves no persistent aliases. The loaded flag is
  // set even then, so the file isn't read again until this is called.
  persistent_.clear();
  persistentLoaded_ = true;
  std::istringstream in(ReadConfigFile(PersistentConfigPath()));
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // "[]" makes the section empty, so the keys after it are skipped until the next named section.
    // persistent_[section] creates the alias even when no key follows.
    if (line.front() == '[' && line.back() == ']') {
      section = Upper(Trim(line.substr(1, line.size() - 2)));
      if (!section.empty()) persistent_[section];
      continue;
    }
    const std::size_t equals = line.find('=');
    // Lines before any section, or without '=', are skipped. Only PATH and DEFAULT DRIVER are
    // kept, and a later line overrides an earlier one.
    if (section.empty() || equals == std::string::npos) continue;
    const std::string key = Upper(Trim(line.substr(0, equals)));
    const std::string value = Trim(line.substr(equals + 1));
    if (key == "PATH") persistent_[section].Path = value;
    if (key == "DEFAULT DRIVER") persistent_[section].DefaultDriver = value;
  }
}

std::optional<TAlias> TSession::FindAlias(const std::string& name) {
  const std::string key = Upper(name);
  // The session scope is searched before the persistent one, so a session alias hides a persistent
  // alias of the same name.
  if (ConfigMode & cmSession)
    if (auto it = session_.find(key); it != session_.end()) return it->second;
  if (ConfigMode & cmPersistent) {
    if (!persistentLoaded_) ReloadPersistentAliases();
    if (auto it = persistent_.find(key); it != persistent_.end()) return it->second;
  }
  return std::nullopt;
}

bool TSession::IsAlias(const std::string& name) {
  return FindAlias(name).has_value();
}

void TSession::AddStandardAlias(const std::string& name, const std::string& path,
                                const std::string& defaultDriver) {
  if (Trim(name).empty()) throw EDatabaseError("Invalid alias name");
  if (path.empty()) throw EDatabaseError("Alias " + name + ": path is empty");
  if (!(ConfigMode & (cmSession | cmPersistent)))
    throw EDatabaseError("Alias " + name + ": no scope to add it to");
  // Persistent aliases are loaded first so that a duplicate among them is caught.
  if (!persistentLoaded_) ReloadPersistentAliases();
  const std::string key = Upper(name);
  // Only the scopes that ConfigMode enables are checked for duplicates.
  for (Scope* scope : {&session_, &persistent_})
    if (scope->count(key) && (ConfigMode & (scope == &session_ ? cmSession : cmPersistent)))
      throw EDatabaseError("Alias " + name + " already exists");
  // The alias goes to the session scope when it is enabled, and otherwise to the persistent one.
  Scope& target = (ConfigMode & cmSession) ? session_ : persistent_;
  target[key] = TAlias{path, defaultDriver};
}

TDatabase* TSession::Databases(int index) const {
  return index >= 0 && index < DatabaseCount() ? databases_[static_cast<std::size_t>(index)].get()
                                               : nullptr;
}

TDatabase& TSession::OpenDatabase(const std::string& databaseName) {
  // Names are compared without case, so "Main" and "MAIN" give the same database.
  for (const auto& database : databases_)
    if (Upper(database->DatabaseName) == Upper(databaseName)) return *database;
  std::string directory;
  if (const std::optional<TAlias> alias = FindAlias(databaseName)) {
    // A server driver gets a database with no directory, and the alias path serves as its
    // connection.
    if (pgdb::IsServerDriver(alias->DefaultDriver)) {
      databases_.push_back(std::make_unique<TDatabase>(databaseName, "", alias->Path));
      return *databases_.back();
    }
    directory = alias->Path;
  } else if (databaseName.find('/') != std::string::npos) {
    // A name containing '/' is taken as a folder. Any other unknown name raises.
    directory = databaseName;  // a folder named directly
  } else {
    throw EDatabaseError("Unknown database: " + databaseName);
  }
  databases_.push_back(std::make_unique<TDatabase>(databaseName, directory));
  return *databases_.back();
}

void TSession::CloseUnusedDatabase(TDatabase& database) {
  // The database is removed only when no dataset is attached, and the unique_ptr then destroys it.
  if (database.DataSetCount() > 0) return;
  databases_.erase(std::remove_if(databases_.begin(), databases_.end(),
                                  [&](const auto& d) { return d.get() == &database; }),
                   databases_.end());
}

namespace {

TProgramObject<TSession>& TheSession() {
  // Allocated with new and never deleted, so it outlives static destruction. The factory makes the
  // TSession only when it is first needed.
  static auto& session = *new TProgramObject<TSession>("Session", TFinalizationStage::Platform,
                                                       [] { return std::make_unique<TSession>(); });
  return session;
}

}  // namespace

TSession& Session() {
  return TheSession().Get();
}

std::unique_ptr<TSession> SetSession(std::unique_ptr<TSession> session) {
  return TheSession().Set(std::move(session));
}

}  // namespace qor
