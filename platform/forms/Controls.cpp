/*
 * Small form controls built on Qt widgets: a spin edit made of a line edit and two arrow buttons,
 * a radio group that owns and places its own buttons, a bare pair of arrow buttons, and a helper
 * that widens a label to fit its text. ArrowButton makes buttons that take no focus and repeat
 * while held, so the keyboard focus stays in the edit. Each composite control places its children
 * by hand in resizeEvent. TSpinEdit keeps its value only as the edit's text, and Value parses that
 * text on every call.
 */
#include "platform/forms/Controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

namespace qor {

namespace {

QToolButton* ArrowButton(QWidget* parent, Qt::ArrowType arrow) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRepeat(true);
  return button;
}

}  // namespace

// TSpinEdit

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      up_(ArrowButton(this, Qt::UpArrow)),
      down_(ArrowButton(this, Qt::DownArrow)) {
  // Focus given to the spin edit goes to its line edit.
  setFocusProxy(edit_);
  setFocusPolicy(Qt::StrongFocus);
  edit_->setText("0");
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textChanged, this, [this] { emit Change(); });
  // Stepping in int64_t keeps INT32_MAX + 1 from overflowing, and Clamp brings it back, so an
  // unbounded edit at 2147483647 stays there.
  connect(up_, &QToolButton::clicked, this, [this] { SetValue(Clamp(int64_t{Value()} + 1)); });
  connect(down_, &QToolButton::clicked, this, [this] { SetValue(Clamp(int64_t{Value()} - 1)); });
}

// The current text is not brought into the new bounds here; equal bounds turn bounding off.
void TSpinEdit::SetBounds(int32_t minValue, int32_t maxValue) {
  min_ = minValue;
  max_ = maxValue;
}

int32_t TSpinEdit::Clamp(int64_t value) const {
  if (!Bounded()) return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  return static_cast<int32_t>(std::clamp<int64_t>(value, min_, max_));
}

int32_t TSpinEdit::Value() const {
  bool ok = false;
  const int value = edit_->text().trimmed().toInt(&ok);
  // Text that does not parse, such as an empty one, "abc" or a number beyond the int range, reads
  // as min_, which is 0 by default.
  return ok ? value : min_;
}

void TSpinEdit::SetValue(int32_t value) {
  edit_->setText(QString::number(Clamp(value)));
}

bool IsExit(const QEvent* event) {
  if (event->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      (key == Qt::Key_Up ? up_ : down_)->click();
      return true;
    }
  }
  if (watched == edit_ && IsExit(event) && Bounded()) {
    const int32_t clamped = Clamp(Value());
    // The text is rewritten only when it differs, so a valid text raises no Change: with bounds
    // 1..10, "25" becomes "10", "abc" becomes "1", and " 5" becomes "5".
    if (QString::number(clamped) != edit_->text()) SetValue(clamped);
  }
  // The event still goes on, so the edit handles its own focus-out as usual.
  return QWidget::eventFilter(watched, event);
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The arrows take a 15-pixel column on the right, and the lower button gets the odd pixel: at a
  // height of 21, up is 10 and down is 11.
  const int arrows = 15;
  edit_->setGeometry(0, 0, width() - arrows, height());
  up_->setGeometry(width() - arrows, 0, arrows, height() / 2);
  down_->setGeometry(width() - arrows, height() / 2, arrows, height() - height() / 2);
}

// TRadioGroup

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {}

void TRadioGroup::SetItems(const QStringList& items) {
  for (QRadioButton* button : buttons_) delete button;
  buttons_.clear();
  items_ = items;
  // New items leave nothing selected, and no Click is raised.
  index_ = -1;
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    button->setAutoExclusive(true);
    // Select raises Click only on a change of index, so clicking the button that is already
    // checked raises nothing.
    connect(button, &QRadioButton::clicked, this, [this, i] { Select(i); });
    buttons_.push_back(button);
    button->show();
  }
  Layout();
}

QRadioButton* TRadioGroup::Button(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

void TRadioGroup::SetItemIndex(int index) {
  if (buttons_.empty()) return;
  if (index >= static_cast<int>(buttons_.size())) index = static_cast<int>(buttons_.size()) - 1;
  if (index < 0) {
    if (index_ >= 0) {
      // An auto-exclusive button that is checked cannot be unchecked, so exclusivity is lifted
      // around the uncheck; clearing the selection raises no Click.
      buttons_[index_]->setAutoExclusive(false);
      buttons_[index_]->setChecked(false);
      buttons_[index_]->setAutoExclusive(true);
    }
    index_ = -1;
    return;
  }
  // setChecked does not emit clicked, so Select is called directly to raise Click as a user's
  // click would.
  buttons_[index]->setChecked(true);
  Select(index);
}

void TRadioGroup::Select(int index) {
  if (index == index_) return;
  index_ = index;
  emit Click();
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  Layout();
}

// The buttons share the height below the caption evenly, one column.
void TRadioGroup::Layout() {
  if (buttons_.empty()) return;
  const int top = fontMetrics().height();
  // With a height of 100, a font height of 16 and four buttons, each gets (100 - 16 - 4) / 4 = 20
  // pixels, at y 16, 36, 56 and 76; no button gets less than 1.
  const int each = std::max(1, (height() - top - 4) / static_cast<int>(buttons_.size()));
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setGeometry(8, top + static_cast<int>(i) * each, width() - 12, each);
}

// TSpinButton

TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent),
      up_(ArrowButton(this, Qt::UpArrow)),
      down_(ArrowButton(this, Qt::DownArrow)) {
  // The buttons themselves take no focus; the pair can be reached only by Tab.
  setFocusPolicy(Qt::TabFocus);
  connect(up_, &QToolButton::clicked, this, &TSpinButton::UpClick);
  connect(down_, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

void TSpinButton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  up_->setGeometry(0, 0, width(), height() / 2);
  down_->setGeometry(0, height() / 2, width(), height() - height() / 2);
}

void AutoSizeLabel(QLabel* label) {
  const int needed = label->sizeHint().width();
  // A label is never shrunk.
  if (needed <= label->width()) return;
  QRect place = label->geometry();
  if (label->alignment() & Qt::AlignRight)
    place.setLeft(place.right() - needed + 1);
  else if (label->alignment() & Qt::AlignHCenter)
    place.adjust(-(needed - place.width()) / 2, 0,
                 needed - place.width() - (needed - place.width()) / 2, 0);
  else
    place.setWidth(needed);
  // Grown to the left, it stays inside its parent and clear of a frame's edge: its first letters
  // are not cut off there.
  const int edge = label->parentWidget() ? label->parentWidget()->contentsRect().left() + 1 : 0;
  // The label is moved only if it started at or right of the edge; moving keeps its width, so it
  // extends further to the right instead.
  if (place.left() < edge && label->x() >= edge) place.moveLeft(edge);
  label->setGeometry(place);
}

}  // namespace qor
