// The "Combinatorics" tab (page 1): Permutations, Combinations and Counting Permutations in three
// tall boxes at the left, Factorial above Exponent Law at the right.
#include <vector>

#include "mainwindow/handlers/combinatorics_handlers.h"
#include "mainwindow/handlers/counting_handlers.h"
#include "mainwindow/helppanel.h"
#include "mainwindow/tabs.h"
#include "platform/design.h"
#include "platform/resourcefiles.h"

namespace {

// The design rows bind the handlers by their design names, and the canvases their pictures.
using namespace mainwindow_handlers;

using platform::Kind;
using platform::Row;

// Rows that sit directly on the tab page pass this to `onPage`. Rows placed inside a group box use
// `.in` with the box's name instead.
constexpr int kPage = 1;

}  // namespace

namespace mainwindow_design {

// Returns the Combinatorics rows in ascending row number, from 3 to 228, with gaps between the
// runs. The Permutations and Combinations boxes are 190 by 440 each and hold a 60-pixel "P" or "C"
// and an "Equals" label. Their n, k and result fields are page children placed over the box areas.
// The Counting Permutations controls are all page children. The n and k fields, factorialsource,
// basefield and exponentfield each bind a text-change handler. The result fields
// permutationresult, combinationresult, countingpermutationsresult, factorialresult and
// expbasefield bind none.
std::vector<platform::Row> combinatoricsRows() {
  // PushButton1 sits inside GroupBox1, while the other four help buttons are placed on the page.
  // The counting tool's list binds five events. PushButton11 works with the permutationrows field
  // beside it, and PushButton3 is labelled "Delete All Rows". The three canvases show the pictures
  // named "permutationsgraphic", "combinationsgraphic" and "specialpermutationsgraphic".
  return {
      Row(3, Kind::GroupBox, "GroupBox1", 41, 53, 190, 440, "Permutations").onPage(kPage),
      Row(4, Kind::StaticText, "StaticText1", 116, 90, 36, 50, "P")
          .in("GroupBox1")
          .alignLeft()
          .fontPixels(60),
      Row(5, Kind::StaticText, "StaticText2", 59, 427, 114, 20, "Equals")
          .in("GroupBox1")
          .alignCenter(),
      helpButton(6, "PushButton1", 182, 456, PushButton1_Action).in("GroupBox1"),
      Row(7, Kind::GroupBox, "GroupBox2", 245, 53, 190, 440, "Combinations").onPage(kPage),
      Row(8, Kind::StaticText, "StaticText3", 319, 90, 36, 50, "C")
          .in("GroupBox2")
          .alignLeft()
          .fontPixels(60),
      Row(9, Kind::StaticText, "StaticText4", 263, 430, 114, 20, "Equals")
          .in("GroupBox2")
          .alignCenter(),

      Row(90, Kind::GroupBox, "GroupBox16", 449, 53, 190, 440, "Counting Permutations")
          .onPage(kPage),
      Row(91, Kind::StaticText, "StaticText5", 467, 431, 114, 20, "Equals")
          .onPage(kPage)
          .alignCenter(),
      Row(92, Kind::ListBox, "permutationlist", 467, 115, 157, 123)
          .onPage(kPage)
          .columns(1)
          .widths("50 107")
          .cellBackgroundPaint(permutationlist_CellBackgroundPaint)
          .open(permutationlist_Open)
          .cellClick(permutationlist_CellClick)
          .cellTextChange(permutationlist_CellTextChange)
          .mouseDown(permutationlist_MouseDown),

      Row(105, Kind::PushButton, "PushButton11", 467, 82, 60, 20, "Create")
          .onPage(kPage)
          .action(PushButton11_Action),
      Row(106, Kind::StaticText, "StaticText54", 588, 82, 100, 20, "items")
          .onPage(kPage)
          .alignLeft(),
      Row(107, Kind::StaticText, "StaticText55", 469, 276, 74, 20, "n(total)=").onPage(kPage),
      Row(108, Kind::PushButton, "PushButton3", 467, 245, 157, 20, "Delete All Rows")
          .onPage(kPage)
          .action(PushButton3_Action),
      Row(109, Kind::GroupBox, "GroupBox21", 654, 53, 330, 84, "Factorial").onPage(kPage),
      Row(110, Kind::StaticText, "StaticText56", 767, 94, 29, 20, "! = ").onPage(kPage).alignLeft(),
      Row(111, Kind::GroupBox, "GroupBox23", 654, 152, 330, 111, "Exponent Law").onPage(kPage),
      Row(112, Kind::StaticText, "StaticText58", 768, 212, 29, 20, "=").onPage(kPage).alignLeft(),

      helpButton(115, "PushButton2", 389, 458, PushButton2_Action).onPage(kPage),
      helpButton(116, "PushButton14", 593, 455, PushButton14_Action).onPage(kPage),
      helpButton(117, "PushButton15", 933, 93, PushButton15_Action).onPage(kPage),
      helpButton(118, "PushButton16", 933, 213, PushButton16_Action).onPage(kPage),
      Row(119, Kind::Canvas, "Canvas1", 59, 307, 154, 118)
          .onPage(kPage)
          .backdrop(platform::pictureNamed("permutationsgraphic")),
      Row(120, Kind::Canvas, "Canvas2", 263, 307, 154, 118)
          .onPage(kPage)
          .backdrop(platform::pictureNamed("combinationsgraphic")),
      Row(121, Kind::Canvas, "Canvas3", 470, 307, 154, 118)
          .onPage(kPage)
          .backdrop(platform::pictureNamed("specialpermutationsgraphic")),

      Row(215, Kind::EditField, "permutationn", 59, 114, 47, 26)
          .onPage(kPage)
          .textChange(permutationn_TextChange),
      Row(216, Kind::EditField, "permutationk", 159, 114, 49, 26)
          .onPage(kPage)
          .textChange(permutationk_TextChange),
      Row(217, Kind::EditField, "permutationresult", 59, 455, 114, 22).onPage(kPage),
      Row(218, Kind::EditField, "combinationn", 266, 114, 47, 26)
          .onPage(kPage)
          .textChange(combinationn_TextChange),
      Row(219, Kind::EditField, "combinationk", 363, 114, 49, 26)
          .onPage(kPage)
          .textChange(combinationk_TextChange),
      Row(220, Kind::EditField, "combinationresult", 263, 455, 114, 22).onPage(kPage),
      Row(221, Kind::EditField, "permutationrows", 536, 82, 39, 22).onPage(kPage),
      Row(222, Kind::EditField, "permnumber", 553, 275, 68, 22).onPage(kPage),
      Row(223, Kind::EditField, "countingpermutationsresult", 467, 455, 114, 22).onPage(kPage),
      Row(224, Kind::EditField, "factorialsource", 680, 92, 80, 22)
          .onPage(kPage)
          .textChange(factorialsource_TextChange),
      Row(225, Kind::EditField, "factorialresult", 792, 92, 129, 22).onPage(kPage),
      Row(226, Kind::EditField, "basefield", 685, 212, 43, 22)
          .onPage(kPage)
          .textChange(basefield_TextChange),
      Row(227, Kind::EditField, "exponentfield", 731, 188, 29, 22)
          .onPage(kPage)
          .textChange(exponentfield_TextChange),
      Row(228, Kind::EditField, "expbasefield", 798, 212, 123, 22).onPage(kPage),
  };
}

}  // namespace mainwindow_design
