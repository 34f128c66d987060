#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace qor {

namespace fixture {

// Starts an X server of the test's own (no window manager) and answers its DISPLAY value, such
// as ":3"; empty when it gave no display. Xvfb picks a free number and tells it on -displayfd.
inline QString StartPrivateDisplay(QProcess& display) {
  display.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  if (!display.waitForStarted(10000)) return {};
  QByteArray number;
  for (int i = 0; i < 100 && !number.contains('\n'); ++i) {
    display.waitForReadyRead(100);
    number += display.readAllStandardOutput();
  }
  if (!number.contains('\n')) return {};
  return ":" + QString::fromLatin1(number.trimmed());
}

}  // namespace fixture

}  // namespace qor
