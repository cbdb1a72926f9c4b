// "Confidence Intervals" tab: Margin of Error at the left, Confidence Interval at the right.
#include "mainwindow/handlers/intervals_handlers.h"
#include "mainwindow/helppanel.h"
#include "mainwindow/tabs.h"
#include "platform/design.h"
#include "platform/resourcefiles.h"

namespace {

// The design rows bind the handlers by their design names, and the canvases their pictures.
using namespace mainwindow_handlers;

using platform::Kind;
using platform::Row;

// Page index for this tab. Only the two outer group boxes and the "Total number:" label pass it to
// onPage(); every other row reaches the page through in().
constexpr int kPage = 6;

}  // namespace

namespace mainwindow_design {

// Builds a three-level tree: the page, then GroupBox14 or GroupBox15, then, inside GroupBox15, the
// round rectangles 7, 8 and 9 that hold the Value, Percent and Z look-up controls. Each in() names
// a row that appears earlier in the list, so every parent comes before its children. The captions
// "Value", "Percent" and "Look up Z-value" (rows 73, 81 and 89) are StaticText rows of GroupBox15
// at top 136, above their rectangles at tops 154 to 156 rather than inside them. The result fields
// marginresult, intervalone and intervaltwo bind no handler, while every input field binds a
// text-change handler.
std::vector<platform::Row> intervalsRows() {
  // Nested rows use the same coordinate frame as their parents. Canvas9, at 72,320 and 179 by 102,
  // ends at 251,422, inside GroupBox14's span of 53 to 267 across and 62 to 491 down.
  // intervalsigma, at 402,178, ends at 482,200, inside RoundRectangle7's span of 307 to 506 by 155
  // to 292. The bottom line reads "d = " marginresult at the left and "= (" intervalone ","
  // intervaltwo ")" at the right, all at tops 442 to 444. RoundRectangle9 alone sets a border
  // colour, and its two 244-wide table buttons alone set a 12-pixel font.
  return {
      // Margin of Error
      Row(45, Kind::GroupBox, "GroupBox14", 53, 62, 214, 429, "Margin of Error:").onPage(kPage),
      Row(46, Kind::Canvas, "Canvas9", 72, 320, 179, 102)
          .in("GroupBox14")
          .backdrop(platform::pictureNamed("margingraphic")),
      Row(47, Kind::PopupMenu, "marginpop", 126, 142, 119, 20)
          .in("GroupBox14")
          .change(marginpop_Change)
          .open(marginpop_Open),
      Row(48, Kind::StaticText, "StaticText69", 68, 143, 66, 20, "Z(α/2):")
          .in("GroupBox14")
          .alignLeft(),
      Row(49, Kind::StaticText, "StaticText70", 72, 444, 35, 20, "d = ").in("GroupBox14"),
      helpButton(50, "PushButton22", 216, 444, PushButton22_Action).in("GroupBox14"),
      Row(51, Kind::StaticText, "StaticText71", 112, 178, 44, 20, "=").in("GroupBox14"),
      Row(52, Kind::EditField, "marginn", 167, 106, 80, 22)
          .in("GroupBox14")
          .textChange(marginn_TextChange),
      Row(53, Kind::EditField, "margincustom", 168, 178, 80, 22)
          .in("GroupBox14")
          .textChange(margincustom_TextChange),
      Row(54, Kind::EditField, "marginresult", 109, 442, 98, 22).in("GroupBox14"),
      Row(55, Kind::StaticText, "StaticText38", 68, 107, 100, 20, "Total number:")
          .onPage(kPage)
          .alignLeft(),

      // Confidence Interval
      Row(56, Kind::GroupBox, "GroupBox15", 279, 62, 702, 429, "Confidence Interval").onPage(kPage),
      Row(57, Kind::StaticText, "StaticText66", 701, 444, 29, 20, "= (")
          .in("GroupBox15")
          .alignLeft(),
      Row(58, Kind::EditField, "intervalone", 730, 442, 80, 22).in("GroupBox15"),
      Row(59, Kind::StaticText, "StaticText67", 818, 444, 5, 20, ",").in("GroupBox15").alignLeft(),
      Row(60, Kind::EditField, "intervaltwo", 832, 442, 80, 22).in("GroupBox15"),
      Row(61, Kind::StaticText, "StaticText68", 918, 444, 12, 20, ")").in("GroupBox15").alignLeft(),
      Row(62, Kind::PopupMenu, "conpop", 429, 98, 151, 20)
          .in("GroupBox15")
          .open(conpop_Open)
          .change(conpop_Change),
      Row(63, Kind::StaticText, "StaticText40", 307, 99, 110, 20, "Type of Interval:")
          .in("GroupBox15"),
      helpButton(64, "PushButton26", 933, 444, PushButton26_Action).in("GroupBox15"),
      Row(65, Kind::Canvas, "Canvas12", 307, 304, 377, 107)
          .in("GroupBox15")
          .backdrop(platform::pictureNamed("confidenceintervalgraphic")),

      // "Value" box
      Row(66, Kind::RoundRectangle, "RoundRectangle7", 307, 155, 199, 137)
          .in("GroupBox15")
          .fillColour({209, 209, 209}),
      Row(67, Kind::StaticText, "StaticText64", 342, 179, 51, 20, "σ:").in("RoundRectangle7"),
      Row(68, Kind::StaticText, "StaticText63", 342, 212, 51, 20, "n:").in("RoundRectangle7"),
      Row(69, Kind::StaticText, "StaticText65", 342, 240, 51, 20, "y-avg:").in("RoundRectangle7"),
      Row(70, Kind::EditField, "intervalsigma", 402, 178, 80, 22)
          .in("RoundRectangle7")
          .textChange(intervalsigma_TextChange),
      Row(71, Kind::EditField, "intervaln", 402, 209, 80, 22)
          .in("RoundRectangle7")
          .textChange(intervaln_TextChange),
      Row(72, Kind::EditField, "intervalaverage", 402, 240, 80, 22)
          .in("RoundRectangle7")
          .textChange(intervalaverage_TextChange),
      Row(73, Kind::StaticText, "StaticText108", 320, 136, 100, 20, "Value")
          .in("GroupBox15")
          .alignLeft(),

      // "Percent" box: greyed out until "Percent" is chosen
      Row(74, Kind::RoundRectangle, "RoundRectangle8", 518, 154, 153, 137)
          .in("GroupBox15")
          .fillColour({209, 209, 209}),
      Row(75, Kind::StaticText, "StaticText89", 538, 211, 24, 20, "n:").in("RoundRectangle8"),
      Row(76, Kind::StaticText, "StaticText90", 538, 183, 24, 20, "k:").in("RoundRectangle8"),
      Row(77, Kind::StaticText, "StaticText91", 519, 241, 49, 20, "k/n:").in("RoundRectangle8"),
      Row(78, Kind::EditField, "intervalpercentk", 574, 180, 80, 22)
          .in("RoundRectangle8")
          .disabled()
          .textChange(intervalpercentk_TextChange),
      Row(79, Kind::EditField, "intervalpercentn", 574, 208, 80, 22)
          .in("RoundRectangle8")
          .disabled()
          .textChange(intervalpercentn_TextChange),
      Row(80, Kind::EditField, "intervalpercentn1", 574, 240, 80, 22)
          .in("RoundRectangle8")
          .disabled()
          .textChange(intervalpercentn1_TextChange),
      Row(81, Kind::StaticText, "StaticText109", 529, 136, 100, 20, "Percent")
          .in("GroupBox15")
          .alignLeft(),

      // "Look up Z-value" box
      Row(82, Kind::RoundRectangle, "RoundRectangle9", 689, 156, 275, 246)
          .in("GroupBox15")
          .fillColour({204, 204, 204})
          .borderColour({158, 158, 158}),
      Row(83, Kind::EditField, "intervalz", 860, 296, 85, 22)
          .in("RoundRectangle9")
          .textChange(intervalz_TextChange),
      Row(84, Kind::PushButton, "PushButton9", 703, 215, 244, 20, "Student T-Table")
          .in("RoundRectangle9")
          .fontPixels(12)
          .action(PushButton9_Action),
      Row(85, Kind::StaticText, "StaticText62", 709, 260, 64, 20, "Z(α/2):").in("RoundRectangle9"),
      Row(86, Kind::PushButton, "PushButton8", 701, 177, 244, 20, "Normal Distribution Table")
          .in("RoundRectangle9")
          .fontPixels(12)
          .action(PushButton8_Action),
      Row(87, Kind::PopupMenu, "PopupMenu5", 785, 260, 160, 20)
          .in("RoundRectangle9")
          .open(PopupMenu5_Open)
          .change(PopupMenu5_Change),
      Row(88, Kind::StaticText, "StaticText99", 786, 296, 64, 20, "=").in("RoundRectangle9"),
      Row(89, Kind::StaticText, "StaticText110", 701, 136, 187, 20, "Look up Z-value")
          .in("GroupBox15")
          .alignLeft(),
  };
}

}  // namespace mainwindow_design
