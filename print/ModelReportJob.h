#pragma once

/// @file
/// A model report printed into a print job.

#include "ModelReport.h"
#include "PrintJob.h"

namespace qor {

/// Prints the report into the job: the header, the dashes and a line per row while the job
/// wants more pages (PrintJob::morePages). The job stays open: the caller finishes it (or lets it
/// be abandoned). Raises what the job raises. Under a progress window, give the window the job's
/// engine and the report's lineCount().
inline void printReport(PrintJob& job, const ModelReport& report) {
  const TextEncoding encoding = job.engine().TextEncoding();
  const Columns rule = ModelReport::columnsOf(job.engine());
  job.print(report.headerLine(encoding, rule));
  job.print(report.dashLine());
  for (int position = 0; position < report.rowCount() && job.morePages(); ++position)
    job.print(report.rowLine(position, encoding, rule));
}

}  // namespace qor
