#pragma once

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "dialogs/PreviewWindow.h"

namespace qor {

// The preview window on the screen, if any.
inline TPreviewWindow* ShownPreview() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* preview = qobject_cast<TPreviewWindow*>(w); preview && preview->isVisible())
      return preview;
  return nullptr;
}

// Acts on the preview window once it is shown (complete: once its page count is known), from
// the event loop that shows it.
inline void WhenPreviewShown(std::function<void(TPreviewWindow&)> act, bool complete = true) {
  QTimer::singleShot(10, [act, complete] {
    TPreviewWindow* preview = ShownPreview();
    if (!preview || (complete && !preview->PageCount->text().startsWith("of")))
      return WhenPreviewShown(act, complete);
    act(*preview);
  });
}

}  // namespace qor
