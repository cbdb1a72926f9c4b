#include "mainwindow/mainwindow.h"

#include "platform/menubar.h"

namespace forms {

mainwindow::mainwindow() : platform::Window(QStringLiteral("mainwindow")) {}

QString mainwindow::SayHello(const QString& s) { return QStringLiteral("Hello ") + s; }

void mainwindow::Layout() {
  platform::WindowDesign d;
  d.menuBar = ::MenuBar1();
  d.title = QStringLiteral("Quorvane");
  d.width = kWidth;
  d.height = kHeight;
  d.resizable = false;
  d.closeBox = true;
  d.minimise = true;
  d.zoom = false;
  applyDesign(d);
}

void mainwindow::Event_Open() {
  if (platform::Handler h = platform::windowEventHandler(className(), platform::WindowEvent::Open))
    h(*this);
  else
    donothing = 1;
}

}  // namespace forms

forms::mainwindow* mainwindow() {
  static QPointer<forms::mainwindow> slot;
  return platform::instance(slot);
}
