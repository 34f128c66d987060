#include "platform/db/MasterLink.h"

namespace qor {

void TMasterLink::SetSource(TDataSource* source) {
  if (source_ == source) return;
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  if (source_) connect(source_, &TDataSource::DataSetReplaced, this, [this] { Connect(); });
  Connect();
}

void TMasterLink::Connect() {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  if (TDataSet* master = Master()) {
    connections_.push_back(connect(master, &TDataSet::DataSetChanged, this, [this] { Changed(); }));
    connections_.push_back(connect(master, &TDataSet::Scrolled, this, [this] { Changed(); }));
  }
}

// A detail that is itself (through others) a master of its master would call back for ever.
void TMasterLink::Changed() {
  if (calling_) return;
  calling_ = true;
  try {
    onMasterChange_();
  } catch (...) {
    calling_ = false;
    throw;
  }
  calling_ = false;
}

}  // namespace qor
