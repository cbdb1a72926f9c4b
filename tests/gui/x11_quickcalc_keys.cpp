// The keypad keys of a real keyboard on a real X server: xdotool presses them through the X
// server, so the calculator gets the key events, keysyms and modifiers that X11 gives, not ones
// a test made up. Runs under its own Xvfb (see CMakeLists.txt), on the xcb platform.
#include "quickcalcwindow/quickcalcwindow.h"

#include "platform/services.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "window_helpers.h"
#include "x11_keys.h"

#include <string>
#include <vector>

namespace {

using forms::quickcalcwindow;
using x11test::keys;
using x11test::xdotool;

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(10000);
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The keypad's digits and point as a keyboard with Num Lock on gives them, on the first level
// of their keys. Left on the second level, xdotool would press Num Lock around every digit, and
// Num Lock is the calculator's Clear key.
void keypadDigitsOnTheFirstLevel() {
  static bool done = false;
  if (done) return;
  done = true;
  static const QRegularExpression line(
      QStringLiteral("^keycode\\s+(\\d+) = (KP_\\w+) (KP_(?:\\d|Decimal))\\b"),
      QRegularExpression::MultilineOption);
  const QString map = run(QStringLiteral("xmodmap"), {QStringLiteral("-pke")});
  int swapped = 0;
  for (auto it = line.globalMatch(map); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(2) == m.captured(3)) continue;
    run(QStringLiteral("xmodmap"),
        {QStringLiteral("-e"),
         QStringLiteral("keycode %1 = %2 %3").arg(m.captured(1), m.captured(3), m.captured(2))});
    ++swapped;
  }
  ASSERT_EQ(swapped, 11) << "ten digits and the point:\n" << map.toStdString();
}

// Whether the X server has Num Lock on.
bool numLockOn() {
  return run(QStringLiteral("xset"), {QStringLiteral("q")})
      .contains(QLatin1String("Num Lock:    on"));
}

// A fresh calculator in front, with the X input focus in its window, and Num Lock off (the
// digits are on the first level of their keys).
quickcalcwindow& freshCalculator() {
  keypadDigitsOnTheFirstLevel();
  guitest::closeWithBox(::quickcalcwindow());
  if (numLockOn()) xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")});
  EXPECT_FALSE(numLockOn());
  quickcalcwindow* w = ::quickcalcwindow();
  guitest::bringToFront(w);
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(w->winId())});
  QTest::qWait(50);
  return *w;
}

struct Texts {
  std::string upper, display;
};

Texts textsOf(quickcalcwindow& w) {
  return {w.label("uppertext").textUtf8(), w.edit("maindisplay").textUtf8()};
}

// Every key the events carried, for the failure message.
class KeyLog : public QObject {
 public:
  KeyLog() { qApp->installEventFilter(this); }
  std::string text;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        o == QApplication::focusWidget()) {
      auto* k = static_cast<QKeyEvent*>(e);
      text += QString(e->type() == QEvent::KeyPress ? "[press %1 mods %2 sym %3 text %4] "
                                                    : "[release %1 mods %2 sym %3 text %4] ")
                  .arg(k->key(), 0, 16)
                  .arg(int(k->modifiers()), 0, 16)
                  .arg(k->nativeVirtualKey(), 0, 16)
                  .arg(k->text())
                  .toStdString();
    }
    return false;
  }
};

TEST(QuickCalcRealKeys, KeypadDigitsOperatorsEnterAndEquals) {
  struct Case {
    const char* what;
    std::vector<QString> keys;
    Texts after;
  };
  const std::vector<Case> cases = {
      {"keypad = computes", {"KP_6", "KP_Add", "KP_1", "KP_Equal"}, {"6 + 1 =", "7"}},
      {"keypad Enter computes", {"KP_8", "KP_Subtract", "KP_3", "KP_Enter"}, {"8 - 3 =", "5"}},
      {"keypad * and the point",
       {"KP_1", "KP_Decimal", "KP_5", "KP_Multiply", "KP_4", "KP_Equal"},
       {"1.5 x 4 =", "6"}},
      {"keypad /", {"KP_9", "KP_Divide", "KP_2", "KP_Enter"}, {"9 / 2 =", "4.5"}},
      {"the digits",
       {"KP_0", "KP_1", "KP_2", "KP_3", "KP_4", "KP_5", "KP_6", "KP_7", "KP_8", "KP_9"},
       {"", "0123456789"}},
      {"the main keyboard's = and + are typed", {"7", "plus", "equal"}, {"", "7+="}},
      {"Num Lock, the keypad's Clear key, resets", {"KP_7", "KP_Add", "Num_Lock"}, {"", ""}},
      {"keypad + held while 5 is pressed: 5 is not typed, + runs again",
       {"KP_7", "down:KP_Add", "5", "up:KP_Add", "KP_2", "KP_Enter"},
       {"7 + 2 =", "9"}},
  };
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this test needs a real X server";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyLog log;
    quickcalcwindow& w = freshCalculator();
    keys(c.keys);
    const Texts got = textsOf(w);
    EXPECT_EQ(got.upper, c.after.upper) << log.text;
    EXPECT_EQ(got.display, c.after.display) << log.text;
    for (int code = 0; code < 128; ++code)
      EXPECT_FALSE(platform::keyDown(code)) << "every key is up again: " << code;
  }
}

}  // namespace
