// The "Probability (1)" tab (page 2): Binomial and Hypergeometric in two tall boxes at the left,
// Probability Relation above Conditional Probabilities at the right. Only the boxes' captions and
// "P = " labels belong to the two tall boxes; every other control lies inside a box's area but
// belongs to the tab.
#include <vector>

#include "mainwindow/handlers/distributions_handlers.h"
#include "mainwindow/handlers/probfields_handlers.h"
#include "mainwindow/handlers/probrules_handlers.h"
#include "mainwindow/helppanel.h"
#include "mainwindow/tabs.h"
#include "platform/design.h"
#include "platform/resourcefiles.h"

namespace {

// The design rows bind the handlers by their design names, and the canvases their pictures.
using namespace mainwindow_handlers;

using platform::Kind;
using platform::Row;

// Page index for Probability (1). The outer group boxes, canvases, help buttons and the controls
// of all four areas pass it to onPage(). Rows 11 and 12 (the Binomial "P = " label and the "Use
// Binomial Approximation" check box) name GroupBox7 through in() instead, and rows 14 to 17 (the
// Hypergeometric "P = " label and the chip labels) name GroupBox10.
constexpr int kPage = 2;

}  // namespace

namespace mainwindow_design {

// Builds an EditField row of fixed height 22, the height of the other edit fields, styled with
// what redclass::editClass() returns. It sets no page, parent or handler, so each caller chains
// onPage() or in() itself. For example, probabilityResult(234, "binomialresult", 99, 458, 144)
// gives a 144 by 22 field at 99,458, just right of the "P = " label at 63. It has external linkage
// in mainwindow_design, and the Bayes and time tabs call it for bayesresult, georesult and
// negresult.
platform::Row probabilityResult(int number, const char* name, int left, int top, int width) {
  return Row(number, Kind::EditField, name, left, top, width, 22).cls(redclass::editClass());
}

// The list falls into number runs: 10 to 17 for the two tall boxes' own rows; 113 to 149 for the
// right-hand areas, the canvases and the help buttons; 190 to 202 for the round rectangles, labels
// and popups of the n, p and k sections; and 229 to 252 for the edit fields and results. The
// controls of one area are therefore spread over several runs. For example, the Binomial result
// field is row 234, while its "P = " label is row 11 and its help button is row 126.
std::vector<platform::Row> probability1Rows() {
  // RoundRectangle1, at 57,111 and 230 by 83, frames binomialn at 100,123, binomialp at 201,123
  // and binomiallamda at 144,159. RoundRectangle2, at 57,227, holds binomialpop and binomialk. Its
  // "to:" label (196) and binomialkprime (233) start hidden, while their Hypergeometric
  // counterparts, at 485 and 512, start visible. Three radio buttons sit left of probrel1 to
  // probrel3 at tops 85 to 87, above probrel4 at 658,197. The Conditional area pairs con1 to con4
  // at left 659 with prob1 to prob4 at 880, at tops 275, 301, 328 and 355, each field binding its
  // own text-change handler, above probresult at 646,459.
  return {
      Row(10, Kind::GroupBox, "GroupBox7", 41, 57, 256, 440, "Binomial").onPage(kPage),
      Row(11, Kind::StaticText, "StaticText10", 63, 458, 32, 20, "P = ")
          .in("GroupBox7")
          .alignLeft(),
      Row(12, Kind::CheckBox, "binomialapprox", 53, 284, 229, 20, "Use Binomial Approximation")
          .in("GroupBox7")
          .action(binomialapprox_Action),
      Row(13, Kind::GroupBox, "GroupBox10", 310, 57, 256, 440, "Hypergeometric").onPage(kPage),
      Row(14, Kind::StaticText, "StaticText15", 332, 458, 32, 20, "P = ")
          .in("GroupBox10")
          .alignLeft(),
      Row(15, Kind::StaticText, "StaticText16", 375, 96, 87, 20, "White Chips:").in("GroupBox10"),
      Row(16, Kind::StaticText, "StaticText17", 375, 124, 87, 20, "Red Chips:").in("GroupBox10"),
      Row(17, Kind::StaticText, "StaticText18", 337, 153, 125, 20, "n Chips drawn:")
          .in("GroupBox10"),

      Row(113, Kind::GroupBox, "GroupBox24", 580, 57, 398, 180, "Probability Relation")
          .onPage(kPage),
      Row(122, Kind::Canvas, "Canvas4", 52, 314, 239, 115)
          .onPage(kPage)
          .backdrop(platform::pictureNamed("binomialgraphic"))
          .background(facts::kWhite),  // the approximation picture is see-through where it is white
      Row(123, Kind::Canvas, "Canvas5", 321, 314, 239, 115)
          .onPage(kPage)
          .backdrop(platform::pictureNamed("hypergeometricgraphic")),
      helpButton(126, "PushButton17", 254, 459, PushButton17_Action).onPage(kPage),
      helpButton(127, "PushButton18", 523, 458, PushButton18_Action).onPage(kPage),
      Row(128, Kind::Canvas, "Canvas8", 594, 124, 366, 59)
          .onPage(kPage)
          .backdrop(platform::pictureNamed("probrelationgraphic")),
      Row(132, Kind::StaticText, "StaticText72", 594, 198, 64, 20, "P(A∪B)  =")
          .onPage(kPage)
          .alignLeft(),
      probabilityResult(133, "probrel4", 658, 197, 249).onPage(kPage),
      helpButton(134, "PushButton23", 918, 197, PushButton23_Action).onPage(kPage),
      Row(135, Kind::RadioButton, "RadioButton1", 594, 86, 54, 20, "P(A):")
          .onPage(kPage)
          .action(RadioButton1_Action),
      Row(136, Kind::RadioButton, "RadioButton2", 717, 85, 54, 20, "P(B):")
          .onPage(kPage)
          .action(RadioButton2_Action),
      Row(137, Kind::RadioButton, "RadioButton3", 842, 85, 66, 20, "P(A∩B)")
          .onPage(kPage)
          .action(RadioButton3_Action),
      Row(138, Kind::GroupBox, "GroupBox26", 580, 245, 396, 252, "Conditional Probabilities")
          .onPage(kPage),
      Row(139, Kind::StaticText, "StaticText59", 594, 277, 56, 20, "P(B|A1):").onPage(kPage),
      Row(140, Kind::StaticText, "StaticText60", 814, 277, 56, 20, "P(A1):").onPage(kPage),
      Row(141, Kind::StaticText, "StaticText73", 594, 303, 56, 20, "P(B|A2):").onPage(kPage),
      Row(142, Kind::StaticText, "StaticText61", 814, 301, 56, 20, "P(A2):").onPage(kPage),
      Row(143, Kind::StaticText, "StaticText74", 594, 330, 56, 20, "P(B|A3):").onPage(kPage),
      Row(144, Kind::StaticText, "StaticText75", 814, 328, 56, 20, "P(A3):").onPage(kPage),
      Row(145, Kind::StaticText, "StaticText76", 594, 357, 56, 20, "P(B|A4):").onPage(kPage),
      Row(146, Kind::StaticText, "StaticText77", 814, 357, 56, 20, "P(A4):").onPage(kPage),
      Row(147, Kind::Canvas, "Canvas10", 594, 389, 373, 59)
          .onPage(kPage)
          .backdrop(platform::pictureNamed("congraphic")),
      Row(148, Kind::StaticText, "StaticText78", 600, 460, 64, 20, "P(B) =")
          .onPage(kPage)
          .alignLeft(),
      helpButton(149, "PushButton24", 924, 459, PushButton24_Action).onPage(kPage),

      Row(190, Kind::RoundRectangle, "RoundRectangle1", 57, 111, 230, 83).onPage(kPage),
      Row(191, Kind::StaticText, "StaticText12", 66, 124, 26, 20, "n = ").onPage(kPage).alignLeft(),
      Row(192, Kind::StaticText, "StaticText13", 171, 124, 26, 20, "p = ")
          .onPage(kPage)
          .alignLeft(),
      Row(193, Kind::StaticText, "StaticText101", 67, 92, 100, 20, "Find λ:")
          .onPage(kPage)
          .alignLeft(),
      Row(194, Kind::StaticText, "StaticText11", 70, 159, 62, 20, "λ = n*p = ")
          .onPage(kPage)
          .alignLeft(),
      Row(195, Kind::RoundRectangle, "RoundRectangle2", 57, 227, 230, 44).onPage(kPage),
      Row(196, Kind::StaticText, "StaticText9", 217, 240, 23, 20, "to:")
          .onPage(kPage)
          .alignLeft()
          .hidden(),
      Row(197, Kind::PopupMenu, "binomialpop", 62, 239, 102, 20)
          .onPage(kPage)
          .open(binomialpop_Open)
          .change(binomialpop_Change),
      Row(198, Kind::StaticText, "StaticText102", 62, 208, 100, 20, "Sum k or not?")
          .onPage(kPage)
          .alignLeft(),
      Row(199, Kind::RoundRectangle, "RoundRectangle3", 324, 227, 230, 44).onPage(kPage),
      Row(200, Kind::StaticText, "StaticText104", 329, 208, 100, 20, "Sum k or not?")
          .onPage(kPage)
          .alignLeft(),
      Row(201, Kind::StaticText, "StaticText14", 485, 240, 23, 20, "to:").onPage(kPage).alignLeft(),
      Row(202, Kind::PopupMenu, "hyperpop", 330, 239, 102, 20)
          .onPage(kPage)
          .open(hyperpop_Open)
          .change(hyperpop_Change),

      Row(229, Kind::EditField, "binomialn", 100, 123, 59, 22)
          .onPage(kPage)
          .textChange(binomialn_TextChange),
      Row(230, Kind::EditField, "binomialp", 201, 123, 67, 22)
          .onPage(kPage)
          .textChange(binomialp_TextChange),
      Row(231, Kind::EditField, "binomiallamda", 144, 159, 124, 22)
          .onPage(kPage)
          .textChange(binomiallamda_TextChange),
      Row(232, Kind::EditField, "binomialk", 176, 239, 35, 22)
          .onPage(kPage)
          .textChange(binomialk_TextChange),
      Row(233, Kind::EditField, "binomialkprime", 241, 239, 35, 22)
          .onPage(kPage)
          .hidden()
          .textChange(binomialkprime_TextChange),
      probabilityResult(234, "binomialresult", 99, 458, 144).onPage(kPage),
      Row(235, Kind::EditField, "hyperwhite", 473, 95, 76, 22)
          .onPage(kPage)
          .textChange(hyperwhite_TextChange),
      Row(236, Kind::EditField, "hyperred", 473, 124, 76, 22)
          .onPage(kPage)
          .textChange(hyperred_TextChange),
      Row(237, Kind::EditField, "hypern", 473, 153, 76, 22)
          .onPage(kPage)
          .textChange(hypern_TextChange),
      Row(238, Kind::EditField, "hyperk", 444, 239, 35, 22)
          .onPage(kPage)
          .textChange(hyperk_TextChange),
      Row(239, Kind::EditField, "hyperkprime", 512, 239, 35, 22)
          .onPage(kPage)
          .textChange(hyperkprime_TextChange),
      probabilityResult(240, "hyperresult", 368, 458, 144).onPage(kPage),
      Row(241, Kind::EditField, "probrel1", 652, 87, 50, 22)
          .onPage(kPage)
          .textChange(probrel1_TextChange),
      Row(242, Kind::EditField, "probrel2", 775, 86, 50, 22)
          .onPage(kPage)
          .textChange(probrel2_TextChange),
      Row(243, Kind::EditField, "probrel3", 910, 85, 50, 22)
          .onPage(kPage)
          .textChange(probrel3_TextChange),
      Row(244, Kind::EditField, "con1", 659, 275, 80, 22).onPage(kPage).textChange(con1_TextChange),
      Row(245, Kind::EditField, "prob1", 880, 275, 80, 22)
          .onPage(kPage)
          .textChange(prob1_TextChange),
      Row(246, Kind::EditField, "con2", 659, 301, 80, 22).onPage(kPage).textChange(con2_TextChange),
      Row(247, Kind::EditField, "prob2", 880, 301, 80, 22)
          .onPage(kPage)
          .textChange(prob2_TextChange),
      Row(248, Kind::EditField, "con3", 659, 328, 80, 22).onPage(kPage).textChange(con3_TextChange),
      Row(249, Kind::EditField, "prob3", 880, 328, 80, 22)
          .onPage(kPage)
          .textChange(prob3_TextChange),
      Row(250, Kind::EditField, "con4", 659, 355, 80, 22).onPage(kPage).textChange(con4_TextChange),
      Row(251, Kind::EditField, "prob4", 880, 355, 80, 22)
          .onPage(kPage)
          .textChange(prob4_TextChange),
      probabilityResult(252, "probresult", 646, 459, 267).onPage(kPage),
  };
}

}  // namespace mainwindow_design
