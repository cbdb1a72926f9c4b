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

// Runs xdotool with the arguments; it returns once the X server has the events.
inline void xdotool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  ASSERT_TRUE(p.waitForFinished(20000)) << "xdotool did not finish";
  ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Presses and releases each key (X keysym names, "shift+Tab" for a chord) in turn, then lets the
// program handle them; "down:K" and "up:K" press or release K alone.
inline void keys(const std::vector<QString>& names) {
  QStringList args;
  for (const QString& n : names) {
    if (n.startsWith(QLatin1String("down:")))
      args << QStringLiteral("keydown") << n.mid(5);
    else if (n.startsWith(QLatin1String("up:")))
      args << QStringLiteral("keyup") << n.mid(3);
    else
      args << QStringLiteral("key") << n;
    args << QStringLiteral("sleep") << QStringLiteral("0.03");
  }
  xdotool(args);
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
