#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "DataSource.h"

namespace qor {

// A detail's link to its master, the dataset behind a data source: calls back when another
// record of the master becomes current, when the master opens, closes, posts or is refreshed,
// and when the data source is given another dataset. Edits of the master's fields in progress
// are not changes of its current record and call nothing.
class TMasterLink : public QObject {
  Q_OBJECT

 public:
  explicit TMasterLink(std::function<void()> onMasterChange)
      : onMasterChange_(std::move(onMasterChange)) {}

  TDataSource* Source() const { return source_; }
  void SetSource(TDataSource* source);
  TDataSet* Master() const { return source_ ? source_->DataSet() : nullptr; }

 private:
  void Connect();
  void Changed();

  std::function<void()> onMasterChange_;
  QPointer<TDataSource> source_;
  std::vector<QMetaObject::Connection> connections_;
  bool calling_ = false;
};

}  // namespace qor
