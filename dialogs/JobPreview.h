#pragma once

/// @file
/// The print preview of a job: the pages the caller's code prints into a qor::PrintJob, shown
/// before anything is printed. Link QorPrint::DiPrint; a QApplication must exist.

#include <QString>
#include <functional>

#include "../print/PrintJob.h"

namespace qor {

/// Runs produce on a job made from the settings, destination and title, as QorPreview runs a
/// caller's code: the job's pages appear in the preview window while they are produced, laid out
/// as the destination would get them (a PDF file as graphics mode draws, a text file as file
/// mode writes, a printer in the settings' mode), one copy; nothing reaches the destination.
/// produce prints lines into the job; the preview ends the job itself (produce need not call
/// finish). Closing the window early stops produce: the job's call under way raises
/// PrintException with PrintError::Cancelled, which the preview takes back.
///
/// @code
/// auto report = [&](qor::PrintJob& job) { for (const QString& line : lines) job.print(line); };
/// if (qor::preview(settings, destination, u"People"_s, report)) {
///   qor::PrintJob job(settings, destination, u"People"_s);  // the user chose "Print"
///   report(job);
///   job.finish();
/// }
/// @endcode
///
/// @return true when the user chose "Print" in the preview.
/// @throws PrintException when the job cannot be made (the destination's checks are those of
///   a job that prints) or produce fails; what else produce lets out.
bool preview(const TQorPrintSet& settings, const Destination& destination, const QString& title,
             const std::function<void(PrintJob&)>& produce);

}  // namespace qor
