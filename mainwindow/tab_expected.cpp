// The "Expected Values" tab (page 5): one list tool. The five result labels and fields sit inside
// the "Calculations" box's area but belong to the tab page, not to the box.
#include <string>
#include <vector>

#include "mainwindow/handlers/expected_handlers.h"
#include "mainwindow/helppanel.h"
#include "mainwindow/tabs.h"
#include "platform/design.h"

namespace {

// The design rows bind the handlers by their design names.
using namespace mainwindow_handlers;

using platform::Kind;
using platform::Row;

// Page index that every row in this list passes to onPage(), so changing it moves all seventeen
// rows of the Expected Values tab to another page at once.
constexpr int kPage = 5;

}  // namespace

namespace mainwindow_design {

// Returns one Row per control, each built from a number, a kind, a design name, left, top, width,
// height and an optional caption, then chained with its page and the handlers it binds by name.
// For example, row 35 makes the list box at left 70, top 125, 583 wide and 315 tall, passes "70"
// to widths() and binds five list handlers. The other sixteen rows bind at most one handler each.
std::vector<platform::Row> expectedRows() {
  // The result fields pair with their labels by top: "Probabilities Add to:" at 162 with probfield
  // at 162, E(X) at 227 with expectedvaluefield at 227, E(X²) at 268 with 267, Variance at 309
  // with 308, and Standard Deviation at 350 with 349. Only probfield binds a text-change handler.
  // The Create button at 70,85 sits left of rowintexpected at 162,84 and the "items:" label at
  // 253.
  return {
      Row(35, Kind::ListBox, "expectedlist", 70, 125, 583, 315)
          .onPage(kPage)
          .widths("70")
          .open(expectedlist_Open)
          .cellBackgroundPaint(expectedlist_CellBackgroundPaint)
          .cellTextChange(expectedlist_CellTextChange)
          .cellClick(expectedlist_CellClick)
          .mouseDown(expectedlist_MouseDown),
      Row(36, Kind::PushButton, "PushButton6", 70, 85, 80, 20, "Create")
          .onPage(kPage)
          .action(platform::Handler(PushButton6_Action)),
      Row(37, Kind::StaticText, "StaticText30", 253, 85, 100, 20, "items:")
          .onPage(kPage)
          .alignLeft(),
      Row(38, Kind::PushButton, "PushButton7", 70, 453, 256, 20, "Clear all Data and Calculations")
          .onPage(kPage)
          .action(platform::Handler(PushButton7_Action)),
      Row(39, Kind::StaticText, "StaticText33", 695, 309, 146, 20, "Variance:").onPage(kPage),
      Row(40, Kind::StaticText, "StaticText34", 695, 350, 146, 20, "Standard Deviation:")
          .onPage(kPage),
      Row(41, Kind::GroupBox, "GroupBox13", 677, 110, 299, 363, "Calculations").onPage(kPage),
      Row(42, Kind::StaticText, "StaticText32", 695, 268, 146, 20, "Expected Value  E(X\u00b2):")
          .onPage(kPage),
      Row(43, Kind::StaticText, "StaticText31", 695, 227, 146, 20, "Expected Value  E(X):")
          .onPage(kPage),
      Row(44, Kind::StaticText, "StaticText36", 694, 162, 146, 20, "Probabilities Add to:")
          .onPage(kPage),
      helpButton(129, "PushButton19", 620, 452, PushButton19_Action).onPage(kPage),
      Row(262, Kind::EditField, "rowintexpected", 162, 84, 80, 22).onPage(kPage),
      Row(263, Kind::EditField, "probfield", 850, 162, 107, 22)
          .onPage(kPage)
          .textChange(probfield_TextChange),
      Row(264, Kind::EditField, "expectedvaluefield", 851, 227, 107, 22).onPage(kPage),
      Row(265, Kind::EditField, "expectedvaluefieldsquared", 850, 267, 107, 22).onPage(kPage),
      Row(266, Kind::EditField, "expectedvariance", 851, 308, 107, 22).onPage(kPage),
      Row(267, Kind::EditField, "expectedstd", 851, 349, 107, 22).onPage(kPage),
  };
}

}  // namespace mainwindow_design
