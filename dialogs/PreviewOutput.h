#pragma once

/// @cond INTERNAL
// The outputs of a document printed into the preview (TPreviewCapture): made when an engine opens
// a document while the preview runs.

#include <memory>

#include "../print/QorOutputs.h"
#include "PreviewCapture.h"

namespace qor {

class TPreviewPrinter;

// The preview's output for a document of that mode; raises EPrinterError to refuse a document
// when the preview already holds one.
std::unique_ptr<TQorOutput> MakePreviewOutput(TPreviewCapture::State& state,
                                              TPreviewPrinter& printer, TQorPrinter& engine,
                                              uint8_t mode, const TQorPrintSet* settings,
                                              const TOutputRecords& records);
/// @endcond

}  // namespace qor
