// Helpers for tests that handle whole windows: bringing one to the front as the user does, and
// closing one with its title-bar close box.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace guitest {

// Shows the window, raises it and waits until it is the active one.
inline void bringToFront(QWidget* w) {
  w->setVisible(true);
  w->raise();
  w->activateWindow();
  QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w, 2000));
}

// The title-bar close box: the window goes.
inline void closeWithBox(QWidget* w) {
  QPointer<QWidget> watch(w);
  ASSERT_TRUE(w->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(watch.isNull()) << "the close box left the window alive";
}

}  // namespace guitest
