// The "Data Analysis" tab (page 7): one list tool. The ten result labels are children of the
// "Calculations" box; their fields stand beside them as children of the tab page.
#include <string>
#include <vector>

#include "mainwindow/handlers/dataanalysis_handlers.h"
#include "mainwindow/tabs.h"
#include "platform/design.h"

namespace {

// The design rows bind the handlers by their design names.
using namespace mainwindow_handlers;

using platform::Kind;
using platform::Row;

// This tab's page number, passed to `onPage` by every row placed directly on the page.
constexpr int kPage = 7;

}  // namespace

namespace mainwindow_design {

// Returns the Data Analysis rows. The ten labels are built by `boxLabel` and the ten result fields
// by `resultField`.
std::vector<platform::Row> dataAnalysisRows() {
  // A result label inside the "Calculations" box.
  auto boxLabel = [](int number, const char* name, int top, const char* text) {
    // Each label is 126 by 20 at x 718 and is a child of GroupBox12, so it takes no `onPage`. Only
    // the row number, name, top and text vary.
    return Row(number, Kind::StaticText, name, 718, top, 126, 20, text).in("GroupBox12");
  };
  // Each result field is 116 by 22 at x 856 and lies on the page rather than in the box. Every
  // field's top is one pixel above its label's: for example, datapoints is at 103 while "Data
  // Points:" is at 104.
  auto resultField = [](int number, const char* name, int top) {
    return Row(number, Kind::EditField, name, 856, top, 116, 22).onPage(kPage);
  };
  // The datalist row binds six list events. The two buttons wrap their handlers in
  // `platform::Handler`. PushButton29 is built directly, 35 wide and without the tip that
  // `helpButton` adds. The rowint field beside the "Create" button sits between that button and
  // the "rows" label.
  return {
      Row(18, Kind::ListBox, "datalist", 48, 120, 643, 338)
          .onPage(kPage)
          .widths("80")
          .cellBackgroundPaint(datalist_CellBackgroundPaint)
          .cellClick(datalist_CellClick)
          .open(datalist_Open)
          .mouseDown(datalist_MouseDown)
          .cellAction(datalist_CellAction)
          .cellTextChange(datalist_CellTextChange),
      Row(19, Kind::PushButton, "PushButton5", 48, 88, 80, 20, "Create")
          .onPage(kPage)
          .action(platform::Handler(PushButton5_Action)),
      Row(20, Kind::StaticText, "StaticText20", 232, 86, 100, 20, "rows").onPage(kPage).alignLeft(),
      Row(21, Kind::GroupBox, "GroupBox12", 707, 68, 287, 424, "Calculations").onPage(kPage),
      boxLabel(22, "StaticText21", 173, "Xi Average:"),
      boxLabel(23, "StaticText22", 250, "Xi\u00b2 Average:"),
      boxLabel(24, "StaticText23", 104, "Data Points:"),
      boxLabel(25, "StaticText24", 143, "Xi Sum:"),
      boxLabel(26, "StaticText25", 217, "Xi\u00b2 Sum:"),
      boxLabel(27, "StaticText26", 379, "Variance:"),
      boxLabel(28, "StaticText27", 409, "Standard Deviation:"),
      boxLabel(29, "StaticText28", 328, "(Xi-Avg)\u00b2 Sum:"),
      boxLabel(30, "StaticText29", 295, "(Xi-Avg) Sum:"),
      boxLabel(31, "StaticText37", 452, "Sx:"),
      Row(32, Kind::CheckBox, "comparevaluecheck", 48, 472, 418, 20,
          "Compare this value for Percent Error and Efficiency against Xi:")
          .onPage(kPage),
      Row(33, Kind::EditField, "comparetothis", 478, 470, 80, 22).onPage(kPage),
      Row(34, Kind::PushButton, "PushButton4", 430, 86, 254, 20, "Clear All Data and Calculations")
          .onPage(kPage)
          .action(platform::Handler(PushButton4_Action)),
      Row(184, Kind::PushButton, "PushButton29", 649, 472, 35, 20, "?")
          .onPage(kPage)
          .action(platform::Handler(PushButton29_Action)),
      Row(268, Kind::EditField, "rowint", 140, 86, 80, 22).onPage(kPage),
      resultField(269, "datapoints", 103),
      resultField(270, "xisumfield", 142),
      resultField(271, "averagefield", 172),
      resultField(272, "xi2sumfield", 216),
      resultField(273, "averagefieldx2", 249),
      resultField(274, "sumsum", 294),
      resultField(275, "sumsum2", 327),
      resultField(276, "variance", 378),
      resultField(277, "standarddev", 408),
      resultField(278, "sxdisplay", 451),
  };
}

}  // namespace mainwindow_design
