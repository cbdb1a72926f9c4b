// The two explanation windows: the expected method (picture and text) and data analysis
// (picture only, as the window's own background).
#include "mainwindow/helppanel.h"
#include "mainwindow/referencewindows.h"
#include "platform/resourcefiles.h"

namespace {

std::vector<platform::Row> expectedexplanationRows() {
  using platform::Kind;
  using platform::Row;
  return {
      Row(0, Kind::Canvas, "Canvas1", 27, 14, 421, 248)
          .backdrop(platform::pictureNamed("expectedgraphic")),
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
    : Form("expectedexplanation", platform::gatheredDesign<expectedexplanationRows>,
           {.title = QStringLiteral("Expected Method Equations"), .width = 477, .height = 428},
           platform::CloseWindow::Unbound) {}

// No rows: the picture is the window's own background.
datawindow::datawindow()
    : Form("datawindow", platform::gatheredDesign<>,
           {.title = QStringLiteral("Data Analysis"), .width = 364, .height = 303},
           platform::CloseWindow::Hides) {}

void datawindow::Layout() {
  // The picture comes first, before the window's own design.
  setBackdrop(platform::pictureNamed("dataanaylsisgraphic")());
  applyDesign(design());
}

}  // namespace forms

forms::expectedexplanation* expectedexplanation() { return forms::expectedexplanation::instance(); }

forms::datawindow* datawindow() { return forms::datawindow::instance(); }
