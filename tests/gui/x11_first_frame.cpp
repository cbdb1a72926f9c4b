// The work that waits for a window's first picture (afterFirstPaint: the launch update checks,
// the click sound's module) starts only once that picture has reached the X server. A second
// connection to the server, as a compositor or a screen recorder holds, watches the window with
// the DAMAGE extension: when the work starts, the server must already have reported the window
// drawn. Runs under its own Xvfb (see CMakeLists.txt), on the xcb platform.
#include <gtest/gtest.h>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <optional>

#include "app/updatecheck.h"
#include "mainwindow/mainwindow.h"
#include "platform/http.h"
#include "platform/services.h"
#include "platform/window.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace {

// Another client of the X server that is told when a window is first drawn.
class DamageWatch {
 public:
  DamageWatch() : display_(XOpenDisplay(nullptr)) {
    if (display_ && !XDamageQueryExtension(display_, &event_, &error_)) {
      XCloseDisplay(display_);
      display_ = nullptr;
    }
  }
  ~DamageWatch() {
    if (display_) XCloseDisplay(display_);
  }
  bool ready() const { return display_ != nullptr; }

  // Watches `window`, which has not been drawn yet.
  void watch(WId window) {
    window_ = static_cast<Window>(window);
    XDamageCreate(display_, window_, XDamageReportNonEmpty);
    XSync(display_, False);
  }

  // Whether the server has reported the window drawn by now, from what has come on this
  // connection alone: asking the server anything would make it take the window's picture first.
  bool drawn() {
    XEventsQueued(display_, QueuedAfterReading);
    XEvent e;
    while (XCheckTypedEvent(display_, event_ + XDamageNotify, &e))
      if (reinterpret_cast<XDamageNotifyEvent&>(e).drawable == window_) drawn_ = true;
    return drawn_;
  }

 private:
  Display* display_;
  int event_ = 0, error_ = 0;
  Window window_ = 0;
  bool drawn_ = false;
};

TEST(FirstFrame, TheWorkWaitsUntilTheServerHasDrawnTheWindow) {
  // Windows from plain to busy, several times each: the more the first paint draws, the longer
  // its picture takes to reach the server; work started too early loses that race only now and
  // then.
  for (int round = 0; round < 24; ++round) {
    const int children = round % 3 * 150;
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << children << " children");
    DamageWatch damage;
    ASSERT_TRUE(damage.ready()) << "no X server with the DAMAGE extension";
    QWidget window;
    window.resize(600, 400);
    for (int i = 0; i < children; ++i) {
      auto* child = new QWidget(&window);
      child->setGeometry((i * 37) % 560, (i * 53) % 360, 40, 40);
      child->setStyleSheet(
          QStringLiteral("background: #%1").arg(i * 4099 % 0xffffff, 6, 16, QLatin1Char('0')));
    }
    damage.watch(window.winId());
    std::optional<bool> drawnAtWork;
    platform::afterFirstPaint(
        window, &window, [&] { drawnAtWork = damage.drawn(); }, 10000);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnAtWork.has_value(); }, 10000));
    EXPECT_TRUE(*drawnAtWork) << "the work ran before the window's picture was on the server";
  }
}

TEST(FirstFrame, TheLaunchCheckAsksTheNetworkOnceTheMainWindowIsDrawn) {
  DamageWatch damage;
  ASSERT_TRUE(damage.ready()) << "no X server with the DAMAGE extension";
  std::optional<bool> drawnAtRequest;
  platform::services().httpGet = [&](const platform::HttpRequest&, QObject*,
                                     const platform::HttpDone& done) {
    if (!drawnAtRequest) drawnAtRequest = damage.drawn();
    QTimer::singleShot(0, qApp, [done] { done(platform::HttpReply{}); });  // no server
  };
  // The window is shown by its accessor; its first paint comes from the event loop, later.
  QPointer<QWidget> w = mainwindow();
  damage.watch(w->winId());
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawnAtRequest.has_value(); }, 10000));
  EXPECT_TRUE(*drawnAtRequest) << "the update check ran before the window was on the server";
  EXPECT_TRUE(QTest::qWaitFor([] { return !shell::updateChecksUnderWay(); }, 10000));
  delete w.data();
  platform::installRecorders();
}

}  // namespace
