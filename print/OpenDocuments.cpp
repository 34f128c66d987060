#include "print/OpenDocuments.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "platform/system/Finalization.h"
#include "print/QorPrint.h"

namespace {

constexpr uint8_t kGraphicsMode = 1;

std::vector<TQorPrinter*>& OpenEngines() {
  static auto& engines = *new std::vector<TQorPrinter*>;  // outlives every static engine
  return engines;
}

// A graphics document draws with Qt's GUI, which is gone once the application has quit and been
// destroyed: its documents end as the event loop is left.
void EndGraphicsWhenTheApplicationQuits() {
  static QPointer<QCoreApplication> connected;
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || connected == application) return;
  connected = application;
  QObject::connect(application, &QCoreApplication::aboutToQuit, [] { EndOpenDocuments(true); });
}

void EndAtFinalization() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  AddFinalizer(TFinalizationStage::Print, [] { EndOpenDocuments(false); });
}

}  // namespace

void DocumentOpened(TQorPrinter* engine) {
  std::vector<TQorPrinter*>& engines = OpenEngines();
  if (std::find(engines.begin(), engines.end(), engine) == engines.end()) engines.push_back(engine);
  if (!UnitsFinalized()) EndAtFinalization();
  if (engine->Mode() == kGraphicsMode) EndGraphicsWhenTheApplicationQuits();
}

void DocumentClosed(TQorPrinter* engine) {
  std::vector<TQorPrinter*>& engines = OpenEngines();
  engines.erase(std::remove(engines.begin(), engines.end(), engine), engines.end());
}

void EndOpenDocuments(bool graphicsOnly) {
  // EndDoc takes each engine off the list: walk a copy.
  const std::vector<TQorPrinter*> engines = OpenEngines();
  for (TQorPrinter* engine : engines) {
    if (!engine->Printing() || (graphicsOnly && engine->Mode() != kGraphicsMode)) continue;
    try {
      engine->EndDoc();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "QorPrint: an open document could not be ended: %s\n", error.what());
    } catch (...) {
      std::fprintf(stderr, "QorPrint: an open document could not be ended\n");
    }
    DocumentClosed(engine);
  }
}
