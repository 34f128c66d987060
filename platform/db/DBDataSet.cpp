/*
 * Joins a dataset to a session database by DatabaseName, and leaves it so that the session can
 * close the database once it is unused.
 */
#include "platform/db/DBDataSet.h"

#include "platform/db/Session.h"

namespace qor {

TDBDataSet::~TDBDataSet() {
  DetachDatabase();
}

std::string TDBDataSet::AttachDatabase() {
  TDatabase& database = Session().OpenDatabase(DatabaseName);
  database.Attach(this);
  database_ = &database;
  return database.Directory;
}

void TDBDataSet::DetachDatabase() {
  if (!database_) return;
  database_->Detach(this);
  Session().CloseUnusedDatabase(*database_);
  database_ = nullptr;
}

void TDBDataSet::FollowMaster() {
  if (!Active()) return;
  // Posts or cancels a pending edit first; a failed post throws here, leaving the dataset open.
  CheckBrowseMode();
  Close();
  Open();
}

}  // namespace qor
