#include "platform/system/Finalization.h"

#include <QCoreApplication>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace qor {

namespace {

struct Entry {
  TFinalizationStage stage;
  std::function<void()> finalizer;
};

struct Registry {
  std::vector<Entry> entries;
  bool finalized = false;
  bool underQt = false;  // the process exits from within Qt's event loop
  // Safety net for programs that never call FinalizeUnits themselves. A process that exits with
  // its GUI application object still in place was ended from within Qt's event loop: by Qt
  // itself, when the connection to its display broke, or by the program. Qt's own objects are
  // being torn down around the program's by then, and freeing windows (the forms, the dialogs,
  // the application object that owns forms) would crash: they are left to the process's end.
  // Open documents are still ended.
  ~Registry() {
    if (QCoreApplication* application = QCoreApplication::instance())
      underQt = application->inherits("QGuiApplication");
    FinalizeUnits();
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void AddFinalizer(TFinalizationStage stage, std::function<void()> finalizer) {
  Registry& registry = TheRegistry();
  // Program-wide objects hold Qt fonts, painters and widgets, which must go before the Qt
  // application object does. Qt runs its post routines as that object is destroyed, while the
  // GUI still works; a program that never makes one finalizes as it exits.
  if (registry.entries.empty() && !registry.finalized) qAddPostRoutine(FinalizeUnits);
  registry.entries.push_back({stage, std::move(finalizer)});
}

void FinalizeUnits() {
  Registry& registry = TheRegistry();
  if (registry.finalized) return;
  registry.finalized = true;
  std::vector<Entry> entries = std::move(registry.entries);
  std::reverse(entries.begin(), entries.end());
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.stage < b.stage; });
  for (Entry& entry : entries) {
    if (registry.underQt && entry.stage != TFinalizationStage::Print) continue;
    try {
      entry.finalizer();
    } catch (...) {
      // Nothing is left to report to at this point of the program's life.
    }
  }
}

bool UnitsFinalized() {
  return TheRegistry().finalized;
}

void CheckNotFinalized(const char* objectName) {
  if (UnitsFinalized())
    throw std::logic_error(std::string(objectName) + " used after the program was finalized");
}

}  // namespace qor
