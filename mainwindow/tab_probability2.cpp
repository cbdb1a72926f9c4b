// The "Probability (2)" tab (page 3): Bayes' theorem in one box at the left; the rest of the page
// stays empty. Every control lies inside the box's area but belongs to the tab.
#include <vector>

#include "mainwindow/handlers/bayes_handlers.h"
#include "mainwindow/helppanel.h"
#include "mainwindow/tabs.h"
#include "platform/design.h"
#include "platform/resourcefiles.h"

namespace {

// The design rows bind the handlers by their design names, and the canvases their pictures.
using namespace mainwindow_handlers;

using platform::Kind;
using platform::Row;

// Page index shared by all twenty-three rows of Probability (2), so changing it moves the whole
// Bayes box and its controls together.
constexpr int kPage = 3;

}  // namespace

namespace mainwindow_design {

// The four input lines repeat the layout of the Conditional Probabilities area on page 2 at a new
// position. The labels sit at left 75 and 241, the fields bayescon1 to bayescon4 at 140, and
// bayesprob1 to bayesprob4 at 307, on tops 101, 127, 154 and 181, with each label two pixels lower
// than its field. Each of the eight fields binds its own text-change handler, named after the
// field.
std::vector<platform::Row> probability2Rows() {
  // bayespop, at 140,218, sits right of the "Find:" label at 85. The bayesgraphic canvas fills 277
  // to 406 down. bayesresult, at 140,440 and 204 wide, ends at 344, just left of the help button
  // at 356, with its "P(A1|B):" label at 72,441.
  return {
      Row(150, Kind::GroupBox, "GroupBox27", 48, 63, 366, 423, "Bayes Theorem").onPage(kPage),
      Row(151, Kind::StaticText, "StaticText79", 75, 103, 56, 20, "P(B|A1):").onPage(kPage),
      Row(152, Kind::StaticText, "StaticText80", 241, 103, 56, 20, "P(A1):").onPage(kPage),
      Row(153, Kind::StaticText, "StaticText81", 75, 129, 56, 20, "P(B|A2):").onPage(kPage),
      Row(154, Kind::StaticText, "StaticText82", 241, 127, 56, 20, "P(A2):").onPage(kPage),
      Row(155, Kind::StaticText, "StaticText83", 75, 156, 56, 20, "P(B|A3):").onPage(kPage),
      Row(156, Kind::StaticText, "StaticText84", 241, 154, 56, 20, "P(A3):").onPage(kPage),
      Row(157, Kind::StaticText, "StaticText85", 75, 183, 56, 20, "P(B|A4):").onPage(kPage),
      Row(158, Kind::StaticText, "StaticText86", 241, 183, 56, 20, "P(A4):").onPage(kPage),
      Row(159, Kind::PopupMenu, "bayespop", 140, 218, 247, 20)
          .onPage(kPage)
          .open(bayespop_Open)
          .change(bayespop_Change),
      Row(160, Kind::StaticText, "StaticText87", 85, 219, 46, 20, "Find:").onPage(kPage),
      Row(161, Kind::StaticText, "StaticText88", 72, 441, 56, 20, "P(A1|B):").onPage(kPage),
      helpButton(162, "PushButton25", 356, 440, PushButton25_Action).onPage(kPage),
      Row(163, Kind::Canvas, "Canvas11", 75, 277, 321, 129)
          .onPage(kPage)
          .backdrop(platform::pictureNamed("bayesgraphic")),

      Row(253, Kind::EditField, "bayescon1", 140, 101, 80, 22)
          .onPage(kPage)
          .textChange(bayescon1_TextChange),
      Row(254, Kind::EditField, "bayesprob1", 307, 101, 80, 22)
          .onPage(kPage)
          .textChange(bayesprob1_TextChange),
      Row(255, Kind::EditField, "bayescon2", 140, 127, 80, 22)
          .onPage(kPage)
          .textChange(bayescon2_TextChange),
      Row(256, Kind::EditField, "bayesprob2", 307, 127, 80, 22)
          .onPage(kPage)
          .textChange(bayesprob2_TextChange),
      Row(257, Kind::EditField, "bayescon3", 140, 154, 80, 22)
          .onPage(kPage)
          .textChange(bayescon3_TextChange),
      Row(258, Kind::EditField, "bayesprob3", 307, 154, 80, 22)
          .onPage(kPage)
          .textChange(bayesprob3_TextChange),
      Row(259, Kind::EditField, "bayescon4", 140, 181, 80, 22)
          .onPage(kPage)
          .textChange(bayescon4_TextChange),
      Row(260, Kind::EditField, "bayesprob4", 307, 181, 80, 22)
          .onPage(kPage)
          .textChange(bayesprob4_TextChange),
      probabilityResult(261, "bayesresult", 140, 440, 204).onPage(kPage),
  };
}

}  // namespace mainwindow_design
