// The Student t table: one picture filling the whole window.
#include "mainwindow/referencewindows.h"
#include "platform/resourcefiles.h"

namespace {

std::vector<platform::Row> ttableRows() {
  using platform::Kind;
  using platform::Row;
  return {
      Row(0, Kind::Canvas, "Canvas1", 0, 0, 936, 563)
          .backdrop(platform::pictureNamed("studentttable")),
  };
}

}  // namespace

namespace forms {

ttable::ttable()
    : Form("ttable", platform::gatheredDesign<ttableRows>,
           {.title = QStringLiteral("Student T-Table"), .width = 936, .height = 563},
           platform::CloseWindow::Hides) {}

}  // namespace forms

forms::ttable* ttable() { return forms::ttable::instance(); }
