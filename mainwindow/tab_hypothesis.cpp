// "Hypothesis Testing" tab: the z test of a mean or a proportion. Every control sits directly
// on the page; the four caption-less group boxes only frame their areas.
#include "mainwindow/handlers/hypothesis_handlers.h"
#include "mainwindow/tabs.h"
#include "platform/design.h"
#include "platform/resourcefiles.h"

namespace {

// The design rows bind the handlers by their design names, and the canvases their pictures.
using namespace mainwindow_handlers;

using platform::Kind;
using platform::Row;

// Page index that every row in this list passes to onPage(). No row here uses in(), so the four
// group boxes hold no children and only overlap the controls placed over them.
constexpr int kPage = 8;

}  // namespace

namespace mainwindow_design {

// Returns the rows in list order, which is not strict number order: 114 leads, and the rest follow
// ascending from 164. Because hypotestpop must come before hypopop, a row can't be moved freely
// within the list even when its number stays the same.
std::vector<platform::Row> hypothesisRows() {
  // The five edit fields 279 to 283 share left 211 and width 84, and each lines up by top with its
  // label: hnought at 172 with "Ho: μ =" at 173, hone at 203 with hypo at 205, hypoyavg at 253
  // with "y-avg:" at 253, hen at 282 with "n:" at 282, and hsigma at 312 with hypo1 at 313. The
  // two "= μo" labels at left 300 start just past the fields' right edge at 211+84=295.
  // GroupBox33, spanning 64 to 343 across and 364 to 491 down, frames both table buttons,
  // PopupMenu4 and hzvalue.
  return {
      Row(114, Kind::PushButton, "PushButton13", 202, 378, 126, 20, "Normal Table")
          .onPage(kPage)
          .action(PushButton13_Action),
      Row(164, Kind::StaticText, "StaticText92", 38, 173, 165, 20, "Ho: μ =").onPage(kPage),
      Row(165, Kind::StaticText, "hypo", 50, 205, 153, 20, "H1: μ >").onPage(kPage),
      // Created before hypopop: its rows must exist before the type form rebuilds them.
      Row(166, Kind::PopupMenu, "hypotestpop", 134, 121, 209, 20)
          .onPage(kPage)
          .open(hypotestpop_Open)
          .change(hypotestpop_Change),
      Row(167, Kind::StaticText, "StaticText94", 64, 121, 58, 20, "Test:").onPage(kPage),
      Row(168, Kind::StaticText, "StaticText93", 145, 282, 58, 20, "n:").onPage(kPage),
      Row(169, Kind::StaticText, "hypo1", 135, 313, 68, 20, "σ:").onPage(kPage),
      Row(170, Kind::StaticText, "StaticText96", 79, 378, 119, 20, "Look up z-value:")
          .onPage(kPage)
          .alignLeft(),
      Row(171, Kind::PopupMenu, "hypopop", 134, 87, 209, 20)
          .onPage(kPage)
          .open(hypopop_Open)
          .change(hypopop_Change),
      Row(172, Kind::StaticText, "StaticText97", 64, 87, 58, 20, "Type:").onPage(kPage),
      Row(173, Kind::StaticText, "hypo11", 166, 450, 70, 20, "Z:").onPage(kPage),
      Row(174, Kind::EditField, "hzvalue", 244, 450, 84, 22).onPage(kPage),
      Row(175, Kind::PopupMenu, "PopupMenu4", 80, 450, 98, 20)
          .onPage(kPage)
          .open(PopupMenu4_Open)
          .change(PopupMenu4_Change),
      Row(176, Kind::GroupBox, "GroupBox31", 371, 87, 549, 158).onPage(kPage),
      Row(177, Kind::StaticText, "explanationtext", 563, 106, 311, 108, "z")
          .onPage(kPage)
          .alignLeft()
          .makeMultiline(),
      Row(178, Kind::PushButton, "PushButton27", 745, 331, 175, 20, "Check if Ho is rejected")
          .onPage(kPage)
          .action(PushButton27_Action),
      Row(179, Kind::StaticText, "StaticText98", 145, 253, 58, 20, "y-avg:").onPage(kPage),
      Row(180, Kind::GroupBox, "GroupBox32", 371, 257, 549, 57).onPage(kPage),
      Row(181, Kind::StaticText, "hcalctext", 391, 268, 483, 35)
          .onPage(kPage)
          .alignLeft()
          .makeMultiline(),
      Row(182, Kind::Canvas, "Canvas13", 391, 106, 158, 116)
          .onPage(kPage)
          .backdrop(platform::pictureNamed("zscoregraphic")),
      Row(183, Kind::PushButton, "PushButton28", 202, 410, 126, 20, "Student T-Table")
          .onPage(kPage)
          .action(PushButton28_Action),
      Row(185, Kind::GroupBox, "GroupBox33", 64, 364, 279, 127).onPage(kPage),
      Row(186, Kind::StaticText, "zvalnum", 559, 198, 248, 20).onPage(kPage).alignLeft(),
      Row(187, Kind::StaticText, "munot2", 300, 205, 31, 20, "= μo").onPage(kPage).alignLeft(),
      Row(188, Kind::StaticText, "munot1", 300, 173, 31, 20, "= μo").onPage(kPage).alignLeft(),
      Row(189, Kind::GroupBox, "GroupBox34", 64, 158, 279, 191).onPage(kPage),
      Row(279, Kind::EditField, "hnought", 211, 172, 84, 22).onPage(kPage),
      Row(280, Kind::EditField, "hone", 211, 203, 84, 22).onPage(kPage),
      Row(281, Kind::EditField, "hypoyavg", 211, 253, 84, 22).onPage(kPage),
      Row(282, Kind::EditField, "hen", 211, 282, 84, 22).onPage(kPage),
      Row(283, Kind::EditField, "hsigma", 211, 312, 84, 22).onPage(kPage),
  };
}

}  // namespace mainwindow_design
