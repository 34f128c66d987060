#include "print/OpenDocuments.h"

#include <QCoreApplication>
#include <QPointer>
#include <cstdio>
#include <exception>
#include <vector>

#include "platform/system/Finalization.h"
#include "print/QorPrint.h"

namespace qor {

namespace {

struct OpenDocument {
  TQorPrinter* engine;
  const TQorPrintSet* settings;
  bool usesGui;
};

std::vector<OpenDocument>& OpenDocuments() {
  static auto& documents = *new std::vector<OpenDocument>;  // outlives every static engine
  return documents;
}

// Ends each open document that the filter picks through its engine's own EndDoc.
template <class Filter>
void EndDocuments(Filter picked) {
  // EndDoc takes each document off the list: walk a copy.
  const std::vector<OpenDocument> documents = OpenDocuments();
  for (const OpenDocument& document : documents) {
    TQorPrinter* engine = document.engine;
    if (!engine->Printing() || !picked(document)) continue;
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

void DocumentOpened(TQorPrinter* engine, const TQorPrintSet* settings, bool usesGui) {
  DocumentClosed(engine);
  OpenDocuments().push_back({engine, settings, usesGui});
  if (!UnitsFinalized()) EndAtFinalization();
  if (usesGui) EndGraphicsWhenTheApplicationQuits();
}

void DocumentClosed(TQorPrinter* engine) {
  std::vector<OpenDocument>& documents = OpenDocuments();
  std::erase_if(documents, [engine](const OpenDocument& d) { return d.engine == engine; });
}

void EndOpenDocuments(bool graphicsOnly) {
  EndDocuments(
      [graphicsOnly](const OpenDocument& document) { return !graphicsOnly || document.usesGui; });
}

void EndDocumentsUsing(const TQorPrintSet* settings) {
  if (OpenDocuments().empty()) return;
  EndDocuments([settings](const OpenDocument& document) { return document.settings == settings; });
}

}  // namespace qor
