#include "dialogs/JobPreview.h"

#include "dialogs/QorPreview.h"
#include "print/PrintJobPreview.h"

namespace qor {

bool preview(const TQorPrintSet& settings, const Destination& destination, const QString& title,
             const std::function<void(PrintJob&)>& produce) {
  // The window's sheet as the job turns it: landscape is the longer side across.
  TQorPrintSet sheet = settings;
  if (!sheet.Portrait && sheet.PageWidth < sheet.PageHeight)
    std::swap(sheet.PageWidth, sheet.PageHeight);
  return QorPreview(sheet, [&] {
    detail::PreviewScope previewing;
    PrintJob job(settings, destination, title);
    try {
      produce(job);
      if (job.isActive()) job.finish();
    } catch (const PrintException& error) {
      // The window was closed: the preview's own way of stopping the caller's code.
      if (error.code() == PrintError::Cancelled) throw EPrintCancelled();
      throw;
    }
  });
}

}  // namespace qor
