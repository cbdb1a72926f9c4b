// A window for the platform tests: its rows come from the test, its own events are recorded.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/window.h"

class TestWindow : public platform::Window {
 public:
  explicit TestWindow(std::vector<platform::Row> rows, int width = 400, int height = 300)
      : platform::Window(QStringLiteral("testwindow"), platform::Design(std::move(rows))),
        width_(width),
        height_(height) {}

  std::function<void(platform::Window&)> onOpen;
  QStringList windowKeys;
  bool consumeWindowKeys = false;

 protected:
  platform::WindowDesign design() const override {
    platform::WindowDesign d;
    d.title = QStringLiteral("Test");
    d.width = width_;
    d.height = height_;
    return d;
  }
  void Event_Open() override {
    if (onOpen) onOpen(*this);
  }
  bool Event_KeyDown(const QString& key) override {
    windowKeys << key;
    return consumeWindowKeys;
  }

 private:
  int width_, height_;
};

// Readable failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{';
  for (const QString& s : l) *os << '"' << s.toStdString() << "\" ";
  *os << '}';
}
QT_END_NAMESPACE

struct WindowDeleter {
  void operator()(TestWindow* w) const { delete w; }
};
using TestWindowPtr = std::unique_ptr<TestWindow, WindowDeleter>;

// Builds (and shows) a window from rows, made active so that focus and keys behave.
inline TestWindowPtr buildWindow(std::vector<platform::Row> rows, int width = 400,
                                 int height = 300) {
  TestWindowPtr w(new TestWindow(std::move(rows), width, height));
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->build();
  QApplication::setActiveWindow(w.get());
  w->activateWindow();
  (void)QTest::qWaitForWindowActive(w.get(), 1000);
  return w;
}

// The colour of one pixel of a widget as it draws itself.
inline QColor pixelOf(QWidget& widget, int x, int y) {
  return widget.grab().toImage().pixelColor(x, y);
}
