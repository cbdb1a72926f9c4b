/*
 * Event handlers and design rows for the main window's frame: the tab panel, whose change plays a
 * click, and leftover controls placed outside the visible area. Both sound handlers read the
 * soundbox2 check box on each call and do nothing while it is unchecked. The bell curve canvas
 * paints by sampling bellcurveY once per pixel column. frameRows binds these handlers to their
 * rows by function pointer.
 */
#include "mainwindow/frame.h"

#include <QPainter>

#include <cmath>
#include <vector>

#include "mainwindow/tabs.h"
#include "numbers/numbertext.h"
#include "platform/design.h"
#include "platform/resourcefiles.h"
#include "platform/services.h"
#include "platform/window.h"

namespace mainwindow_handlers {

void TabPanel1_Change(platform::Window& w) {
  if (!w.checkBox("soundbox2").value()) return;
  // A missing click.wav plays nothing.
  if (platform::Sound* sound = platform::clickSound()) platform::playSound(*sound);
}

void prepareClick(platform::Window& w) {
  if (!w.checkBox("soundbox2").value()) return;
  if (platform::Sound* sound = platform::clickSound()) platform::prepareSound(*sound);
}

void PopupMenu3_Open(platform::Window& w) {
  platform::PopupMenu& pop = w.popup("PopupMenu3");
  // The five rows are added each time the popup opens, and index 0 selects 95%.
  for (const char* row : {"95%", "90%", "85%", "80%", "Other"}) pop.addRow(row);
  pop.setListIndex(0);
}

int bellcurveY(int x) {
  const double pi = static_cast<double>(3.14159f);  // the single-precision value
  const double z = x / 100.0;
  // Standard normal density at z. At x = 0 it is 1/sqrt(2 pi), about 0.3989, so the height before
  // conversion is about 79.8. At x = 100 it is about 0.2420, giving about 48.4.
  const double density = std::exp(-z * z / 2.0) / std::sqrt(2.0 * pi);
  return numbers::toInt32(200.0 * density);
}

void bellcurve_Paint(platform::Window& w, QPainter& g) {
  const int width = w.canvas("bellcurve").width();
  g.setPen(Qt::black);
  g.setBrush(Qt::NoBrush);
  // x runs from -299 up to the canvas width with one dot per column, and y is symmetric about x =
  // 0.
  for (int x = -299; x <= width; ++x) g.drawEllipse(x, bellcurveY(x), 2, 2);  // a 3 x 3 outline
}

}  // namespace mainwindow_handlers

namespace mainwindow_design {

using namespace mainwindow_handlers;

std::vector<platform::Row> frameRows() {
  using platform::Kind;
  using platform::Row;
  // Each row gives an id, a kind and a name, then left, top, width and height. TabPanel1's
  // captions are separated by carriage returns, one per tab.
  return {
      Row(1, Kind::RoundRectangle, "RoundRectangle5", 229, 714, 201, 153),
      Row(2, Kind::TabPanel, "TabPanel1", 20, 14, 984, 502,
          "Combinatorics\rProbability (1)\rProbability (2)\rProbability (Time)\r"
          "Expected Values\rConfidence Intervals\rData Analysis\rHypothesis Testing")
          .fontPixels(10)
          .change(TabPanel1_Change),
      // Outside the content area: never seen, never focused.
      Row(284, Kind::EditField, "EditField36", 426, 1023, 80, 22),
      Row(285, Kind::StaticText, "StaticText49", 338, 1054, 77, 20, "n-trials:"),
      Row(286, Kind::StaticText, "StaticText50", 346, 1107, 77, 20, "p = k/n = ").alignLeft(),
      Row(287, Kind::EditField, "EditField38", 426, 1105, 80, 22),
      Row(291, Kind::PopupMenu, "PopupMenu3", 1495, -35, 112, 20).open(PopupMenu3_Open),
      Row(292, Kind::StaticText, "StaticText39", 1339, -35, 144, 20, "Confidence Interval:"),
      Row(293, Kind::GroupBox, "GroupBox29", 670, 714, 201, 153, "Value"),
      Row(294, Kind::Canvas, "bellcurve", 1509, 12, 532, 244).paint(bellcurve_Paint),
      // The sound switch; it follows the Preferences window's sound check box.
      Row(295, Kind::CheckBox, "soundbox2", 1664, -59, 100, 20, "Untitled"),
  };
}

}  // namespace mainwindow_design
