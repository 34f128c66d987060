#pragma once

/// @file
/// The print preview: shows the document that a program's own printing code produces, page by
/// page, before it is printed. Link QorPrint::DiPrint; a QApplication must exist.

#include <functional>

#include "../print/QorPrint.h"

namespace qor {

/// Runs printDocument, the caller's code that prints one copy of a document through an engine
/// (BeginDoc, Print, MorePages, EndDoc; Abort on an error), into a preview instead of the
/// printer, and shows the pages it produces in the preview window: text and file mode as the
/// fixed-pitch pages they make, graphics mode as the pages of the PDF the job would make. What is
/// previewed is what prints: the same engine lays the document out with the same settings.
///
/// While printDocument runs, a document that any engine opens (QorPrinter(), also when fetched
/// before the preview, or an engine of the caller's own) is printed into the preview by the same
/// page layout that would print it: nothing reaches a printer, the spooler or the file the
/// settings name, and settings are not changed. Only the first document it begins is shown: a further BeginDoc answers false and
/// LastError says why (one with settings ends the open document first, as on the engine). The
/// window appears as soon as the first page is complete (or after a moment) while the rest is
/// still produced; it is application modal. Closing it before the document is complete stops
/// printDocument: the engine call under way raises EPrintCancelled, and the caller's Abort then
/// drops what was produced. Temporary files are removed on every path.
///
/// @param settings the settings the document is printed with (its paper size gives the sheet
///   when the document's own settings do not).
/// @param printDocument the caller's printing code for one copy, on any engine.
/// @return true when the user chose "Print" in the preview (the caller then prints for real);
///   false when the user closed it, or when printDocument produced no document (its BeginDoc
///   failed, or it abandoned the document: it has told the user why).
/// @throws what printDocument lets out, but EPrintCancelled raised because the window was closed;
///   EPrinterError, before printDocument runs, when the program has no QApplication.
bool QorPreview(const TQorPrintSet& settings, const std::function<void()>& printDocument);

}  // namespace qor
