#pragma once

#include <QStandardItemModel>
#include <QString>
#include <ostream>

namespace qor {

// Failures show a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

// Four people: a right-aligned number column, a Unicode name, an empty cell, a note longer than
// its column and one with a line break, a city centred.
inline void FillPeople(QStandardItemModel& model) {
  model.setColumnCount(4);
  model.setHorizontalHeaderLabels({"Id", "Name", "City", "Note"});
  const struct {
    int id;
    const char16_t* name;
    const char16_t* city;
    const char16_t* note;
  } people[] = {
      {1, u"Zo\u00eb \u0141ukasz", u"\u041a\u0438\u0457\u0432", u""},
      {22, u"\u03a9mega \u6771\u4eac", u"", u"a very long note that is cut"},
      {333, u"Ann", u"Oslo", u"line\r\nbreak"},
  };
  for (const auto& p : people) {
    auto* id = new QStandardItem(QString::number(p.id));
    id->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* city = new QStandardItem(QString::fromUtf16(p.city));
    if (p.id == 333) city->setTextAlignment(Qt::AlignHCenter);
    model.appendRow({id, new QStandardItem(QString::fromUtf16(p.name)), city,
                     new QStandardItem(QString::fromUtf16(p.note))});
  }
}

}  // namespace qor
