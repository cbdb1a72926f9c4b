// The two explanation windows: the expected method (picture and text) and data analysis
// (picture only, as the window's own background).
#include "mainwindow/helppanel.h"
#include "mainwindow/referencewindows.h"
#include "platform/menubar.h"
#include "platform/pictures.h"

#include <QPointer>

namespace {

std::vector<platform::Row> expectedexplanationRows() {
  using platform::Kind;
  using platform::Row;
  return {
      Row(0, Kind::Canvas, "Canvas1", 27, 14, 421, 248).backdropOf(pictures::expectedgraphic),
      Row(1, Kind::GroupBox, "GroupBox1", 27, 277, 420, 131),
      // The help panel's explanation, ending in a line break.
      Row(2, Kind::StaticText, "StaticText1", 44, 290, 387, 105,
          std::string(mainwindow_handlers::kExpectedMethodExplanation) + "\r")
          .in("GroupBox1")
          .makeMultiline()
          .alignLeft(),
  };
}

}  // namespace

namespace forms {

expectedexplanation::expectedexplanation()
    : platform::Window(QStringLiteral("expectedexplanation"),
                       platform::gatheredDesign<expectedexplanationRows>("expectedexplanation")) {}

platform::WindowDesign expectedexplanation::design() const {
  platform::WindowDesign d;
  d.title = QStringLiteral("Expected Method Equations");
  d.width = 477;
  d.height = 428;
  return d;
}

datawindow::datawindow() : platform::Window(QStringLiteral("datawindow")) { AddMenuHandlers(); }

platform::WindowDesign datawindow::design() const {
  platform::WindowDesign d;
  d.title = QStringLiteral("Data Analysis");
  d.width = 364;
  d.height = 303;
  return d;
}

void datawindow::Layout() {
  // The picture comes first, before the window's own design.
  setBackdrop(platform::pictureOf(pictures::dataanaylsisgraphic)());
  applyDesign(design());
}

void datawindow::AddMenuHandlers() {
  shell::bindWindowMenuHandler(this, QStringLiteral("FileCloseWindow"),
                               [this] { return FileCloseWindow_Action(); });
}

bool datawindow::FileCloseWindow_Action() {
  setVisible(false);
  return false;
}

}  // namespace forms

forms::expectedexplanation* expectedexplanation() {
  static platform::Kept<QPointer<forms::expectedexplanation>> slot;
  return platform::instance(*slot);
}

forms::datawindow* datawindow() {
  static platform::Kept<QPointer<forms::datawindow>> slot;
  return platform::instance(*slot);
}
