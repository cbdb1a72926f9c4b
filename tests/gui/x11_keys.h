// Keys of the real-X tests: xdotool presses them through the X server, so that the program gets
// them as a user's keyboard gives them.
#pragma once

#include <gtest/gtest.h>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <vector>

namespace x11test {

// Presses and releases each key (X keysym names, "shift+Tab" for a chord) in turn, then lets the
// program handle them.
inline void keys(const std::vector<QString>& names) {
  QStringList args;
  for (const QString& n : names)
    args << QStringLiteral("key") << n << QStringLiteral("sleep") << QStringLiteral("0.03");
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  ASSERT_TRUE(p.waitForFinished(20000)) << "xdotool did not finish";
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QTest::qWait(300);
}

// The X server's keyboard focus on the window.
inline void focusWindow(const QWidget& w) {
  QProcess::execute(
      QStringLiteral("xdotool"),
      {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(w.winId())});
  QTest::qWait(100);
}

}  // namespace x11test
