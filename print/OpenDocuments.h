#pragma once

class TQorPrinter;
class TQorPrintSet;

namespace qor {

// The engines that have a document open. The end of the program reaches every one of them while
// the platform it prints on still exists: graphics documents when the Qt application quits its
// event loop, all documents in the finalization, which runs at the latest when the Qt
// application object goes.

// An engine opened a document with those settings (none: the engine's defaults); usesGui: its
// output draws with Qt's GUI.
void DocumentOpened(TQorPrinter* engine, const TQorPrintSet* settings, bool usesGui);
void DocumentClosed(TQorPrinter* engine);

// Ends the open documents through each engine's own EndDoc, those that draw with Qt's GUI only
// or all.
// A document that cannot be ended is reported on the standard error stream: the program is
// ending and has nobody else to tell.
void EndOpenDocuments(bool graphicsOnly);
// Ends the open documents that read those settings, which are going away.
void EndDocumentsUsing(const TQorPrintSet* settings);

}  // namespace qor
