#pragma once

#include <string>

#include "DataSet.h"

namespace qor {

class TDatabase;

// A dataset on a database of the session: DatabaseName is an alias (or a folder).
class TDBDataSet : public TDataSet {
  Q_OBJECT

 public:
  explicit TDBDataSet(QObject* owner = nullptr) : TDataSet(owner) {}
  ~TDBDataSet() override;

  std::string DatabaseName;

 protected:
  // The folder of the database, which this dataset joins until DetachDatabase.
  std::string AttachDatabase();
  void DetachDatabase();
  // The database joined, or none.
  const TDatabase* Database() const { return database_; }
  // A detail's answer to its master's change: its pending edit is posted (one that cannot be
  // stays, and the error goes to the caller), then it reads again with the master's values.
  void FollowMaster();

 private:
  TDatabase* database_ = nullptr;
};

}  // namespace qor
