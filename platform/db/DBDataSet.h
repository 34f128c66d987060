#pragma once

#include <string>

#include "platform/db/DataSet.h"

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
  // A detail's answer to its master's change: read again with the master's current values.
  // A detail being edited is left as it is, so no edit is lost.
  void FollowMaster();

 private:
  TDatabase* database_ = nullptr;
};
