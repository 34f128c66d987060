// The end of jobs that a print server received, as the engine's callers hear it.
#include "platform/printer/JobWatch.h"
#include "platform/system/CodePage.h"
#include "print/QorPrint.h"

namespace qor {

std::function<void(const TQorJobEnd&)> SetOnJobEnd(std::function<void(const TQorJobEnd&)> handler) {
  auto shared = std::make_shared<std::function<void(const TQorJobEnd&)>>(std::move(handler));
  cups::TJobEndHandler forward;
  if (*shared)
    forward = [shared](const cups::TJobEnd& end) {
      (*shared)({AnsiFromUtf8(end.printer), end.job, AnsiFromUtf8(end.title), end.failed,
                 AnsiFromUtf8(end.message)});
    };
  static std::shared_ptr<std::function<void(const TQorJobEnd&)>> current;
  cups::SetJobEndHandler(std::move(forward));
  std::swap(current, shared);
  return shared ? *shared : std::function<void(const TQorJobEnd&)>();
}

}  // namespace qor
