// The dialog's "Preview" button: the document as the dialog's values would print it.
#include "dialogs/DiPrint.h"
#include "dialogs/QorPreview.h"

using namespace qor;

void TDialPrint::BeginEditing(TQorPrintSet& settings) {
  editing_ = &settings;
  beforePreview_.reset();
  PreviewBtn->setEnabled(static_cast<bool>(OnPreview));
}

// A dialog that is not confirmed leaves the settings as they came, also after a preview.
void TDialPrint::EndEditing(bool confirmed) {
  if (!confirmed && beforePreview_ && editing_) *editing_ = *beforePreview_;
  beforePreview_.reset();
  editing_ = nullptr;
}

void TDialPrint::PreviewBtnClick(QObject*) {
  if (!editing_ || !OnPreview) return;
  if (!beforePreview_) beforePreview_ = std::make_unique<TQorPrintSet>(*editing_);
  Store(*editing_);
  if (QorPreview(*editing_, OnPreview)) Confirm();
}
