// The Student t table: one picture filling the whole window.
#include "mainwindow/referencewindows.h"
#include "platform/menubar.h"
#include "platform/pictures.h"

#include <QPointer>

namespace {

std::vector<platform::Row> ttableRows() {
  using platform::Kind;
  using platform::Row;
  return {
      Row(0, Kind::Canvas, "Canvas1", 0, 0, 936, 563).backdropOf(pictures::studentttable),
  };
}

}  // namespace

namespace forms {

ttable::ttable()
    : platform::Window(QStringLiteral("ttable"), platform::gatheredDesign<ttableRows>("ttable")) {
  AddMenuHandlers();
}

platform::WindowDesign ttable::design() const {
  platform::WindowDesign d;
  d.title = QStringLiteral("Student T-Table");
  d.width = 936;
  d.height = 563;
  return d;
}

void ttable::AddMenuHandlers() {
  shell::bindWindowMenuHandler(this, QStringLiteral("FileCloseWindow"),
                               [this] { return FileCloseWindow_Action(); });
}

bool ttable::FileCloseWindow_Action() {
  ::ttable()->setVisible(false);
  return false;
}

}  // namespace forms

forms::ttable* ttable() {
  static platform::Kept<QPointer<forms::ttable>> slot;
  return platform::instance(*slot);
}
