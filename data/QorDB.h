#pragma once

/// @file
/// The data-aware support library (QorPrint::QorDB): opening and refreshing the datasets of forms
/// by their Tag, and the application hooks that do it at start-up, on form activation and before
/// a data module is destroyed.
///
/// The rule on a dataset's Tag, read by its tens digit (TensDigit): a closed dataset is opened
/// unless the digit is 8; an open one is refreshed only when the digit is 9 and it is not being
/// edited, and a detail is left to its master. A form is prepared on activation when its own Tag
/// is 9; a data module's dataset is opened at start-up when its Tag ends in 9.

// Set aside X11's macros for the Qt and library headers below (put back at the end).
// clang-format off
#include "../platform/system/ForeignMacrosOff.h"
// clang-format on

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../platform/db/DataSet.h"
#include "../platform/forms/Forms.h"
#include "../platform/components/NotifyEvent.h"

/// Collects the datasets that the components of Form (the active form when none) are bound to,
/// and opens the closed ones and refreshes the open ones by the rule on their Tag; Force opens
/// and refreshes them all, still leaving details to their masters. A dataset that fails to open
/// or refresh is left as it is and the others go on: nothing is raised. No form: nothing done.
void PrepareFormDataSets(qor::TForm* Form, bool Force);
/// Refreshes an open dataset; a query is re-opened and brought back to its record, or next to it.
/// A closed dataset or none is left alone. Raises what the dataset raises (EDatabaseError).
void RefreshDataSet(qor::TDataSet* DataSet);
/// Moves an open dataset to a bookmark taken earlier, or next to it when its record is gone; a
/// pending edit is posted first. No dataset or no bookmark: nothing done. Raises what the
/// dataset raises (EDatabaseError).
void GotoBookmarkNear(qor::TDataSet* DataSet, qor::TBookmark Bookmark);
/// The object held by the component's published property of that name (letters compared
/// without case), or none.
QObject* GetPublishedObject(QObject* Component, const std::string& PropName);
/// The datasets behind the component's DataSource and ListSource properties (none for either
/// when missing).
std::pair<qor::TDataSet*, qor::TDataSet*> GetBoundDataSets(QObject* Component);
/// A step of PrepareFormDataSets on its working list: DataSet and, in front of the list, the
/// lookup datasets of its fields.
void AddDataSet(std::vector<qor::TDataSet*>& List, qor::TDataSet* DataSet, bool AtFront);

namespace qor {

/// The tens digit of a Tag, with truncating signed arithmetic: 99 -> 9, -98 -> -9.
inline int32_t TensDigit(int32_t tag) {
  return (tag % 100) / 10;
}

}  // namespace qor

/// The application-level side of the library; one object, QorApp(), hooked in by InitQorApp.
class TQorApp {
 public:
  /// An object with no hooks and a busy counter of 0.
  TQorApp() = default;
  /// Gives every hook back: each hooked data module its own earlier OnDestroy, the screen no
  /// active-form handler of ours, so that nothing calls into this object once it is gone.
  ~TQorApp();
  TQorApp(const TQorApp&) = delete;
  TQorApp& operator=(const TQorApp&) = delete;

  /// The last hooked module's earlier OnDestroy handler.
  qor::TNotifyEvent OldOnDestroy;
  /// Above 0 while a busy message is shown: form activation then prepares no datasets.
  int32_t BusyCount = 0;

  /// Raises the busy counter.
  void BeginBusy() { ++BusyCount; }
  /// Lowers the busy counter; it never goes below 0.
  void EndBusy() {
    if (BusyCount > 0) --BusyCount;
  }
  /// The screen's active-form handler: prepares the datasets of the newly active form when its
  /// Tag is 9 and nothing is busy.
  void ActiveFormChange(QObject* Sender);
  /// Posts the pending edits of every open dataset of the session; an edit whose post fails is
  /// left as it is and the others are still posted. Raises nothing.
  void PostPendingEdits(QObject* Sender);
  /// The hooked data modules' OnDestroy handler: posts pending edits, then calls the module's
  /// own earlier handler.
  void DataModuleDestroy(QObject* Sender);
  /// Shows Msg in a modal message box while the busy counter is raised.
  void ShowBusyMessage(const std::string& Msg);
  /// Hooks the module's OnDestroy, keeping its earlier handler for that module alone; hooking a
  /// module twice does nothing more.
  void HookDataModule(qor::TDataModule* module);

  /// @cond INTERNAL
 private:
  struct THooked {
    QPointer<QObject> module;
    qor::TNotifyEvent old;
  };
  std::vector<THooked> hooked_;
  /// @endcond
};

/// The program's application object, made on first use and freed by the finalization. Raises
/// std::logic_error when called after the finalization.
TQorApp& QorApp();
/// Installs the hooks: once per run, after the main form exists and before the message loop.
/// It prepares the main form's datasets, hooks the last data module's OnDestroy and, with
/// OpenDataModules, opens the data modules' datasets whose Tag ends in 9 (one that fails to open
/// is left closed). Without a Qt application object it shows a message instead. Raises nothing
/// of its own.
void InitQorApp(bool OpenDataModules);

#include "../platform/system/ForeignMacrosOn.h"
