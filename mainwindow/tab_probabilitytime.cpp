// The "Probability (Time)" tab (page 4): Geometric and Negative Binomial Distribution side by side
// at the left of the page; the rest stays empty. Every control lies inside a box's area but
// belongs to the tab.
#include <vector>

#include "mainwindow/handlers/distributions_handlers.h"
#include "mainwindow/helppanel.h"
#include "mainwindow/tabs.h"
#include "platform/design.h"
#include "platform/resourcefiles.h"

namespace {

// The design rows bind the handlers by their design names, and the canvases their pictures.
using namespace mainwindow_handlers;

using platform::Kind;
using platform::Row;

// Page index shared by all twenty-eight rows of Probability (Time). No row here uses in(), so
// neither group box holds children.
constexpr int kPage = 4;

}  // namespace

namespace mainwindow_design {

// The two columns mirror each other, shifted right by about 279 pixels. The boxes sit at left 57
// and 336, the canvases at 72 and 350, the results at 135 and 414, and the k fields at 193 and
// 473. Negative Binomial adds negr and its "rth sucess on kth trial:" label at tops 134 to 136,
// below its p field at 103. Geometric has only geop at 219,104. georesult spans 135 to 270, ending
// before its help button at 276; negresult spans 414 to 549, ending before its help button at 558.
std::vector<platform::Row> probabilityTimeRows() {
  // RoundRectangle4, at 69,196 and 236 by 44, frames geopop at 79, geok at 193, the "to:" label at
  // 234 and geokprime at 258, all at tops 208 and 209. RoundRectangle6 does the same for negpop,
  // negk, "to:" and negkprime. Unlike the Binomial section on page 2, both "to:" labels and both
  // kprime fields start visible here. In each pair the kprime field comes before the k field in
  // the list, though it lies to its right.
  return {
      Row(93, Kind::GroupBox, "GroupBox17", 57, 67, 262, 429, "Geometric Distribution")
          .onPage(kPage),
      Row(94, Kind::EditField, "geop", 219, 104, 80, 22).onPage(kPage).textChange(geop_TextChange),
      Row(95, Kind::StaticText, "StaticText41", 123, 105, 86, 20, "p:").onPage(kPage),
      probabilityResult(96, "georesult", 135, 462, 135).onPage(kPage),
      Row(97, Kind::StaticText, "StaticText43", 69, 462, 65, 20, "P(X=k) =")
          .onPage(kPage)
          .alignLeft(),
      Row(98, Kind::GroupBox, "GroupBox19", 336, 67, 262, 429, "Negative Binomial Distribution")
          .onPage(kPage),
      Row(99, Kind::EditField, "negp", 498, 103, 80, 22).onPage(kPage).textChange(negp_TextChange),
      Row(100, Kind::StaticText, "StaticText42", 402, 104, 86, 20, "p:").onPage(kPage),
      probabilityResult(101, "negresult", 414, 462, 135).onPage(kPage),
      Row(102, Kind::StaticText, "StaticText45", 348, 462, 65, 20, "P(X=k) =")
          .onPage(kPage)
          .alignLeft(),
      Row(103, Kind::StaticText, "StaticText47", 339, 136, 150, 20, "rth sucess on kth trial:")
          .onPage(kPage),
      Row(104, Kind::EditField, "negr", 498, 134, 80, 22).onPage(kPage).textChange(negr_TextChange),

      Row(124, Kind::Canvas, "Canvas6", 72, 324, 239, 115)
          .onPage(kPage)
          .backdrop(platform::pictureNamed("geometricgraphic")),
      Row(125, Kind::Canvas, "Canvas7", 350, 324, 239, 115)
          .onPage(kPage)
          .backdrop(platform::pictureNamed("negativebinomialgraphic")),
      helpButton(130, "PushButton20", 276, 463, PushButton20_Action).onPage(kPage),
      helpButton(131, "PushButton21", 558, 462, PushButton21_Action).onPage(kPage),

      Row(203, Kind::RoundRectangle, "RoundRectangle4", 69, 196, 236, 44).onPage(kPage),
      Row(204, Kind::StaticText, "StaticText105", 234, 209, 23, 20, "to:")
          .onPage(kPage)
          .alignLeft(),
      Row(205, Kind::EditField, "geokprime", 258, 208, 35, 22)
          .onPage(kPage)
          .textChange(geokprime_TextChange),
      Row(206, Kind::EditField, "geok", 193, 208, 35, 22).onPage(kPage).textChange(geok_TextChange),
      Row(207, Kind::PopupMenu, "geopop", 79, 208, 102, 20)
          .onPage(kPage)
          .open(geopop_Open)
          .change(geopop_Change),
      Row(208, Kind::StaticText, "StaticText106", 83, 178, 133, 20, "Sum k (trials) or not?")
          .onPage(kPage)
          .alignLeft(),
      Row(209, Kind::RoundRectangle, "RoundRectangle6", 348, 196, 236, 44).onPage(kPage),
      Row(210, Kind::StaticText, "StaticText57", 515, 209, 23, 20, "to:").onPage(kPage).alignLeft(),
      Row(211, Kind::EditField, "negkprime", 538, 208, 35, 22)
          .onPage(kPage)
          .textChange(negkprime_TextChange),
      Row(212, Kind::EditField, "negk", 473, 208, 35, 22).onPage(kPage).textChange(negk_TextChange),
      Row(213, Kind::PopupMenu, "negpop", 359, 208, 102, 20)
          .onPage(kPage)
          .open(negpop_Open)
          .change(negpop_Change),
      Row(214, Kind::StaticText, "StaticText107", 359, 176, 133, 20, "Sum k (trials) or not?")
          .onPage(kPage)
          .alignLeft(),
  };
}

}  // namespace mainwindow_design
