#pragma once

#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <array>

#include "../db/DataSource.h"

namespace qor {

// The record navigator: first, prior, next, last, insert, delete, edit, post, cancel and
// refresh, each enabled as the dataset's state allows. Deleting asks first. Refresh also opens
// a dataset whose opening failed (such as a table locked at start-up). It is one stop of the
// focus chain: the arrows (and Home, End) choose a button, which shows the focus, and Space or
// Enter presses it.
class TDBNavigator : public QWidget {
  Q_OBJECT
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)

 public:
  enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
  };
  static constexpr int kButtons = 10;

  explicit TDBNavigator(QWidget* parent = nullptr);

  TDataSource* DataSource() const { return source_; }
  void SetDataSource(TDataSource* source);
  bool ConfirmDelete = true;

  QToolButton* Button(TNavigateBtn which) const { return buttons_[which]; }
  void BtnClick(TNavigateBtn which);
  // The button that the keys press; it shows the focus while the navigator has it.
  TNavigateBtn FocusedButton() const { return focused_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Connect();
  void UpdateButtons();
  void FocusButton(int index, int step);
  void KeepFocusOnAnEnabledButton();
  bool ConfirmedDelete(TDataSet* dataSet);

  QPointer<TDataSource> source_;
  QPointer<TDataSet> connected_;
  std::vector<QMetaObject::Connection> connections_;
  std::array<QToolButton*, kButtons> buttons_{};
  TNavigateBtn focused_ = nbFirst;
};

}  // namespace qor
