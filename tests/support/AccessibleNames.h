#pragma once

#include <QAccessible>
#include <QWidget>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace qor {

// What a screen reader finds wrong with the inputs it reaches from a window: an input without a
// name, or two inputs with one name (the user cannot tell them apart). Only what is shown counts.
inline std::vector<std::string> AccessibleNameFaults(QWidget* window) {
  static const QAccessible::Role kInputs[] = {
      QAccessible::EditableText, QAccessible::SpinBox,     QAccessible::ComboBox,
      QAccessible::CheckBox,     QAccessible::RadioButton, QAccessible::PushButton,
      QAccessible::ButtonMenu,   QAccessible::Table,       QAccessible::PageTab};
  std::vector<std::string> faults;
  std::map<QString, int> names;
  std::vector<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(window)};
  while (!pending.empty()) {
    QAccessibleInterface* node = pending.back();
    pending.pop_back();
    if (!node || node->state().invisible) continue;
    for (int i = 0; i < node->childCount(); ++i) pending.push_back(node->child(i));
    if (std::find(std::begin(kInputs), std::end(kInputs), node->role()) == std::end(kInputs))
      continue;
    const QString name = node->text(QAccessible::Name).trimmed();
    const QObject* object = node->object();
    const std::string what =
        (object && !object->objectName().isEmpty() ? object->objectName()
                                                   : QString::number(int(node->role()), 16))
            .toStdString();
    // A page's tab may share its name with a control of the page ("Numbering"): the reader
    // tells a tab from a check box.
    if (name.isEmpty())
      faults.push_back(what + ": no name");
    else if (node->role() != QAccessible::PageTab && ++names[name] == 2)
      faults.push_back(what + ": name \"" + name.toStdString() + "\" given twice");
  }
  return faults;
}

}  // namespace qor
