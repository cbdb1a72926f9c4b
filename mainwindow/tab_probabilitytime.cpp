// The "Probability (Time)" tab (page 4): Geometric and Negative Binomial Distribution side by side
// at the left of the page; the rest stays empty. Every control lies inside a box's area but
// belongs to the tab.
#include <vector>

#include "mainwindow/handlers/distributions_handlers.h"
#include "mainwindow/handlers/probfields_handlers.h"
#include "mainwindow/helppanel.h"
#include "mainwindow/tabs.h"
#include "platform/design.h"
#include "platform/pictures.h"

namespace {

// The design rows bind the handlers by their design names, and the canvases their pictures.
using namespace mainwindow_handlers;
using namespace pictures;

using platform::Kind;
using platform::Row;

constexpr mainwindow_design::TabPage onTab{4};

}  // namespace

namespace mainwindow_design {

std::vector<platform::Row> probabilityTimeRows() {
  return {
      onTab(93, Kind::GroupBox, "GroupBox17", 57, 67, 262, 429, "Geometric Distribution"),
      onTab(94, Kind::EditField, "geop", 219, 104, 80, 22).textChange(geop_TextChange),
      onTab(95, Kind::StaticText, "StaticText41", 123, 105, 86, 20, "p:"),
      // A probability result field colours its own text, so the form binds none of its events.
      onTab(96, Kind::EditField, "georesult", 135, 462, 135, 22).cls(redclass::editClass()),
      onTab(97, Kind::StaticText, "StaticText43", 69, 462, 65, 20, "P(X=k) =").alignLeft(),
      onTab(98, Kind::GroupBox, "GroupBox19", 336, 67, 262, 429, "Negative Binomial Distribution"),
      onTab(99, Kind::EditField, "negp", 498, 103, 80, 22).textChange(negp_TextChange),
      onTab(100, Kind::StaticText, "StaticText42", 402, 104, 86, 20, "p:"),
      onTab(101, Kind::EditField, "negresult", 414, 462, 135, 22).cls(redclass::editClass()),
      onTab(102, Kind::StaticText, "StaticText45", 348, 462, 65, 20, "P(X=k) =").alignLeft(),
      onTab(103, Kind::StaticText, "StaticText47", 339, 136, 150, 20, "rth sucess on kth trial:"),
      onTab(104, Kind::EditField, "negr", 498, 134, 80, 22).textChange(negr_TextChange),

      onTab(124, Kind::Canvas, "Canvas6", 72, 324, 239, 115).backdropOf(geometricgraphic),
      onTab(125, Kind::Canvas, "Canvas7", 350, 324, 239, 115).backdropOf(negativebinomialgraphic),
      onTab(helpButton(130, "PushButton20", 276, 463, PushButton20_Action)),
      onTab(helpButton(131, "PushButton21", 558, 462, PushButton21_Action)),

      onTab(203, Kind::RoundRectangle, "RoundRectangle4", 69, 196, 236, 44),
      onTab(204, Kind::StaticText, "StaticText105", 234, 209, 23, 20, "to:").alignLeft(),
      onTab(205, Kind::EditField, "geokprime", 258, 208, 35, 22).textChange(geokprime_TextChange),
      onTab(206, Kind::EditField, "geok", 193, 208, 35, 22).textChange(geok_TextChange),
      onTab(207, Kind::PopupMenu, "geopop", 79, 208, 102, 20)
          .open(geopop_Open)
          .change(geopop_Change),
      onTab(208, Kind::StaticText, "StaticText106", 83, 178, 133, 20, "Sum k (trials) or not?")
          .alignLeft(),
      onTab(209, Kind::RoundRectangle, "RoundRectangle6", 348, 196, 236, 44),
      onTab(210, Kind::StaticText, "StaticText57", 515, 209, 23, 20, "to:").alignLeft(),
      onTab(211, Kind::EditField, "negkprime", 538, 208, 35, 22).textChange(negkprime_TextChange),
      onTab(212, Kind::EditField, "negk", 473, 208, 35, 22).textChange(negk_TextChange),
      onTab(213, Kind::PopupMenu, "negpop", 359, 208, 102, 20)
          .open(negpop_Open)
          .change(negpop_Change),
      onTab(214, Kind::StaticText, "StaticText107", 359, 176, 133, 20, "Sum k (trials) or not?")
          .alignLeft(),
  };
}

}  // namespace mainwindow_design
