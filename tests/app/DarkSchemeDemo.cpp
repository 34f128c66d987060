// The demo program as a user of a dark colour scheme meets it: the palette a dark desktop theme
// gives Qt programs, then the program as it starts. Built next to the demo (its table and
// translations are found there); docs/screenshots.sh takes its pictures.
#include <QApplication>
#include <QPalette>

#include "app/Print.h"
#include "platform/forms/Application.h"

using namespace qor;

int main(int argc, char** argv) {
  TQtApplication application(argc, argv);
  QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  dark.setColor(QPalette::Button, QColor(60, 60, 60));
  dark.setColor(QPalette::Link, QColor(90, 160, 240));
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::ToolTipBase, QColor(30, 30, 30));
  dark.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
  QApplication::setPalette(dark);
  return RunProgram();
}
