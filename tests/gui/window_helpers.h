// Helpers for tests that handle whole windows: bringing one to the front as the user does,
// closing one with its title-bar close box, naming the control with the focus, and saving a
// picture for a look at it.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <ostream>

#include "platform/buttons.h"
#include "platform/containers.h"
#include "platform/window.h"

// A rectangle in a failure message: x,y width x height.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
QT_END_NAMESPACE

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

// The design name of the control holding the focus in the window ("" for none, "?" and the
// class name for a widget of no control).
inline QString focusName(platform::Window& w) {
  QWidget* f = QApplication::focusWidget();
  if (!f) return QString();
  for (QWidget* x = f; x; x = x->parentWidget())
    for (platform::Control* c : w.controls()) {
      if (c->widget() == x) return QString::fromStdString(c->name());
      if (c->kind() == platform::Kind::TabPanel &&
          static_cast<platform::TabPanel*>(c)->tabBar() == x)
        return QString::fromStdString(c->name());
    }
  return QStringLiteral("?") + f->metaObject()->className();
}

// Saves a picture of the widget as `name` in the folder QUORVANE_SHOTS names, when it is set.
inline void saveShot(QWidget& w, const char* name) {
  const QString shots = qEnvironmentVariable("QUORVANE_SHOTS");
  if (!shots.isEmpty()) w.grab().save(QDir(shots).filePath(QString::fromLatin1(name)));
}

}  // namespace guitest
