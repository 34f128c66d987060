/*
 * Keeps the dataset that data-aware controls and master links follow; SetDataSet emits
 * DataSetReplaced on every call, even when given the same dataset, so listeners reconnect.
 */
#pragma once

#include <QObject>
#include <QPointer>

#include "../components/Component.h"
#include "DataSet.h"

namespace qor {

// Links data-aware controls to a dataset.
class TDataSource : public TComponent {
  Q_OBJECT
  Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)

 public:
  explicit TDataSource(QObject* owner = nullptr) : TComponent(owner) {}
  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet) {
    dataSet_ = dataSet;
    emit DataSetReplaced();
  }

 signals:
  void DataSetReplaced();

 private:
  // Guarded pointer: it reads null once the dataset is destroyed.
  QPointer<TDataSet> dataSet_;
};

}  // namespace qor
