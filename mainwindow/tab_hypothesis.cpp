// "Hypothesis Testing" tab: the z test of a mean or a proportion. Every control sits directly
// on the page; the four caption-less group boxes only frame their areas.
#include "mainwindow/handlers/hypothesis_handlers.h"
#include "mainwindow/tabs.h"
#include "platform/design.h"
#include "platform/pictures.h"

namespace {

// The design rows bind the handlers by their design names, and the canvases their pictures.
using namespace mainwindow_handlers;
using namespace pictures;

constexpr mainwindow_design::TabPage onTab{8};

}  // namespace

namespace mainwindow_design {

std::vector<platform::Row> hypothesisRows() {
  using platform::Kind;
  using platform::Row;
  return {
      onTab(Row(114, Kind::PushButton, "PushButton13", 202, 378, 126, 20, "Normal Table"))
          .action(PushButton13_Action),
      onTab(Row(164, Kind::StaticText, "StaticText92", 38, 173, 165, 20, "Ho: μ =")),
      onTab(Row(165, Kind::StaticText, "hypo", 50, 205, 153, 20, "H1: μ >")),
      // Created before hypopop: its rows must exist before the type form rebuilds them.
      onTab(Row(166, Kind::PopupMenu, "hypotestpop", 134, 121, 209, 20))
          .open(hypotestpop_Open)
          .change(hypotestpop_Change),
      onTab(Row(167, Kind::StaticText, "StaticText94", 64, 121, 58, 20, "Test:")),
      onTab(Row(168, Kind::StaticText, "StaticText93", 145, 282, 58, 20, "n:")),
      onTab(Row(169, Kind::StaticText, "hypo1", 135, 313, 68, 20, "σ:")),
      onTab(Row(170, Kind::StaticText, "StaticText96", 79, 378, 119, 20, "Look up z-value:"))
          .alignLeft(),
      onTab(Row(171, Kind::PopupMenu, "hypopop", 134, 87, 209, 20))
          .open(hypopop_Open)
          .change(hypopop_Change),
      onTab(Row(172, Kind::StaticText, "StaticText97", 64, 87, 58, 20, "Type:")),
      onTab(Row(173, Kind::StaticText, "hypo11", 166, 450, 70, 20, "Z:")),
      onTab(Row(174, Kind::EditField, "hzvalue", 244, 450, 84, 22)),
      onTab(Row(175, Kind::PopupMenu, "PopupMenu4", 80, 450, 98, 20))
          .open(PopupMenu4_Open)
          .change(PopupMenu4_Change),
      onTab(Row(176, Kind::GroupBox, "GroupBox31", 371, 87, 549, 158)),
      onTab(Row(177, Kind::StaticText, "explanationtext", 563, 106, 311, 108, "z"))
          .alignLeft()
          .makeMultiline(),
      onTab(
          Row(178, Kind::PushButton, "PushButton27", 745, 331, 175, 20, "Check if Ho is rejected"))
          .action(PushButton27_Action),
      onTab(Row(179, Kind::StaticText, "StaticText98", 145, 253, 58, 20, "y-avg:")),
      onTab(Row(180, Kind::GroupBox, "GroupBox32", 371, 257, 549, 57)),
      onTab(Row(181, Kind::StaticText, "hcalctext", 391, 268, 483, 35)).alignLeft().makeMultiline(),
      onTab(Row(182, Kind::Canvas, "Canvas13", 391, 106, 158, 116)).backdropOf(zscoregraphic),
      onTab(Row(183, Kind::PushButton, "PushButton28", 202, 410, 126, 20, "Student T-Table"))
          .action(PushButton28_Action),
      onTab(Row(185, Kind::GroupBox, "GroupBox33", 64, 364, 279, 127)),
      onTab(Row(186, Kind::StaticText, "zvalnum", 559, 198, 248, 20)).alignLeft(),
      onTab(Row(187, Kind::StaticText, "munot2", 300, 205, 31, 20, "= μo")).alignLeft(),
      onTab(Row(188, Kind::StaticText, "munot1", 300, 173, 31, 20, "= μo")).alignLeft(),
      onTab(Row(189, Kind::GroupBox, "GroupBox34", 64, 158, 279, 191)),
      onTab(Row(279, Kind::EditField, "hnought", 211, 172, 84, 22)),
      onTab(Row(280, Kind::EditField, "hone", 211, 203, 84, 22)),
      onTab(Row(281, Kind::EditField, "hypoyavg", 211, 253, 84, 22)),
      onTab(Row(282, Kind::EditField, "hen", 211, 282, 84, 22)),
      onTab(Row(283, Kind::EditField, "hsigma", 211, 312, 84, 22)),
  };
}

}  // namespace mainwindow_design
