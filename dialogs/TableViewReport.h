#pragma once

/// @file
/// What a QTableView shows, printed as the grid report prints a grid, with the progress window
/// and the preview. Link QorPrint::DiPrint; a QApplication must exist.

// Set aside X11's macros for the Qt and library headers below (put back at the end).
// clang-format off
#include "../platform/system/ForeignMacrosOff.h"
// clang-format on

#include "../print/ModelReport.h"
#include "../print/QorPrint.h"

class QTableView;

namespace qor {

/// A report of what view shows: its visible columns in the order the header shows them (moved
/// sections included), its visible rows in their order, each cell's text as the view's delegate
/// shows it (its locale's numbers and dates), each column as wide in characters as the view
/// shows it in its font (the section's width in pixels divided by the width of "0", plus one, as
/// the grid report measures a grid), and the alignment each cell has there. The view's model is
/// fetched to its end first. The report reads the model when it prints: keep the view until then.
ModelReport tableViewReport(QTableView& view);

/// Prints the report as printDocuments does, under a progress window (TQorProgressWindow, the
/// total the report's lines): a long document shows how far it has come and can be cancelled,
/// which abandons it (nothing kept) and raises EPrintCancelled.
bool printReport(const ModelReport& report, TQorPrintSet& settings,
                 TQorPrinter& printer = QorPrinter());

/// Shows one copy of the report in the preview (QorPreview) as printer would print it with these
/// settings; true when the user chose "Print" there. Raises EPrinterError with the engine's reason
/// when it refused the document.
bool previewReport(const ModelReport& report, TQorPrintSet& settings,
                   TQorPrinter& printer = QorPrinter());

}  // namespace qor

// clang-format off
#include "../platform/system/ForeignMacrosOn.h"
// clang-format on
