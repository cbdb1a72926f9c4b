// The main window as a whole: every control in its place in the creation order, on its page, and
// within the area where it can be seen (except the few controls kept off the window on purpose).
#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mainwindow/mainwindow.h"
#include "platform/design.h"

namespace {

// Creation number n is kCreationOrder[n - 1].
const std::vector<std::string> kCreationOrder = {
    "RoundRectangle5",
    "TabPanel1",
    "GroupBox1",
    "StaticText1",
    "StaticText2",
    "PushButton1",
    "GroupBox2",
    "StaticText3",
    "StaticText4",
    "GroupBox7",
    "StaticText10",
    "binomialapprox",
    "GroupBox10",
    "StaticText15",
    "StaticText16",
    "StaticText17",
    "StaticText18",
    "datalist",
    "PushButton5",
    "StaticText20",
    "GroupBox12",
    "StaticText21",
    "StaticText22",
    "StaticText23",
    "StaticText24",
    "StaticText25",
    "StaticText26",
    "StaticText27",
    "StaticText28",
    "StaticText29",
    "StaticText37",
    "comparevaluecheck",
    "comparetothis",
    "PushButton4",
    "expectedlist",
    "PushButton6",
    "StaticText30",
    "PushButton7",
    "StaticText33",
    "StaticText34",
    "GroupBox13",
    "StaticText32",
    "StaticText31",
    "StaticText36",
    "GroupBox14",
    "Canvas9",
    "marginpop",
    "StaticText69",
    "StaticText70",
    "PushButton22",
    "StaticText71",
    "marginn",
    "margincustom",
    "marginresult",
    "StaticText38",
    "GroupBox15",
    "StaticText66",
    "intervalone",
    "StaticText67",
    "intervaltwo",
    "StaticText68",
    "conpop",
    "StaticText40",
    "PushButton26",
    "Canvas12",
    "RoundRectangle7",
    "StaticText64",
    "StaticText63",
    "StaticText65",
    "intervalsigma",
    "intervaln",
    "intervalaverage",
    "StaticText108",
    "RoundRectangle8",
    "StaticText89",
    "StaticText90",
    "StaticText91",
    "intervalpercentk",
    "intervalpercentn",
    "intervalpercentn1",
    "StaticText109",
    "RoundRectangle9",
    "intervalz",
    "PushButton9",
    "StaticText62",
    "PushButton8",
    "PopupMenu5",
    "StaticText99",
    "StaticText110",
    "GroupBox16",
    "StaticText5",
    "permutationlist",
    "GroupBox17",
    "geop",
    "StaticText41",
    "georesult",
    "StaticText43",
    "GroupBox19",
    "negp",
    "StaticText42",
    "negresult",
    "StaticText45",
    "StaticText47",
    "negr",
    "PushButton11",
    "StaticText54",
    "StaticText55",
    "PushButton3",
    "GroupBox21",
    "StaticText56",
    "GroupBox23",
    "StaticText58",
    "GroupBox24",
    "PushButton13",
    "PushButton2",
    "PushButton14",
    "PushButton15",
    "PushButton16",
    "Canvas1",
    "Canvas2",
    "Canvas3",
    "Canvas4",
    "Canvas5",
    "Canvas6",
    "Canvas7",
    "PushButton17",
    "PushButton18",
    "Canvas8",
    "PushButton19",
    "PushButton20",
    "PushButton21",
    "StaticText72",
    "probrel4",
    "PushButton23",
    "RadioButton1",
    "RadioButton2",
    "RadioButton3",
    "GroupBox26",
    "StaticText59",
    "StaticText60",
    "StaticText73",
    "StaticText61",
    "StaticText74",
    "StaticText75",
    "StaticText76",
    "StaticText77",
    "Canvas10",
    "StaticText78",
    "PushButton24",
    "GroupBox27",
    "StaticText79",
    "StaticText80",
    "StaticText81",
    "StaticText82",
    "StaticText83",
    "StaticText84",
    "StaticText85",
    "StaticText86",
    "bayespop",
    "StaticText87",
    "StaticText88",
    "PushButton25",
    "Canvas11",
    "StaticText92",
    "hypo",
    "hypotestpop",
    "StaticText94",
    "StaticText93",
    "hypo1",
    "StaticText96",
    "hypopop",
    "StaticText97",
    "hypo11",
    "hzvalue",
    "PopupMenu4",
    "GroupBox31",
    "explanationtext",
    "PushButton27",
    "StaticText98",
    "GroupBox32",
    "hcalctext",
    "Canvas13",
    "PushButton28",
    "PushButton29",
    "GroupBox33",
    "zvalnum",
    "munot2",
    "munot1",
    "GroupBox34",
    "RoundRectangle1",
    "StaticText12",
    "StaticText13",
    "StaticText101",
    "StaticText11",
    "RoundRectangle2",
    "StaticText9",
    "binomialpop",
    "StaticText102",
    "RoundRectangle3",
    "StaticText104",
    "StaticText14",
    "hyperpop",
    "RoundRectangle4",
    "StaticText105",
    "geokprime",
    "geok",
    "geopop",
    "StaticText106",
    "RoundRectangle6",
    "StaticText57",
    "negkprime",
    "negk",
    "negpop",
    "StaticText107",
    "permutationn",
    "permutationk",
    "permutationresult",
    "combinationn",
    "combinationk",
    "combinationresult",
    "permutationrows",
    "permnumber",
    "countingpermutationsresult",
    "factorialsource",
    "factorialresult",
    "basefield",
    "exponentfield",
    "expbasefield",
    "binomialn",
    "binomialp",
    "binomiallamda",
    "binomialk",
    "binomialkprime",
    "binomialresult",
    "hyperwhite",
    "hyperred",
    "hypern",
    "hyperk",
    "hyperkprime",
    "hyperresult",
    "probrel1",
    "probrel2",
    "probrel3",
    "con1",
    "prob1",
    "con2",
    "prob2",
    "con3",
    "prob3",
    "con4",
    "prob4",
    "probresult",
    "bayescon1",
    "bayesprob1",
    "bayescon2",
    "bayesprob2",
    "bayescon3",
    "bayesprob3",
    "bayescon4",
    "bayesprob4",
    "bayesresult",
    "rowintexpected",
    "probfield",
    "expectedvaluefield",
    "expectedvaluefieldsquared",
    "expectedvariance",
    "expectedstd",
    "rowint",
    "datapoints",
    "xisumfield",
    "averagefield",
    "xi2sumfield",
    "averagefieldx2",
    "sumsum",
    "sumsum2",
    "variance",
    "standarddev",
    "sxdisplay",
    "hnought",
    "hone",
    "hypoyavg",
    "hen",
    "hsigma",
    "EditField36",
    "StaticText49",
    "StaticText50",
    "EditField38",
    "GroupBox25",
    "formulaname",
    "formulaexplanation",
    "PopupMenu3",
    "StaticText39",
    "GroupBox29",
    "bellcurve",
    "soundbox2",
};

// The creation numbers of each tab page, as closed ranges; every other control has no page.
struct PageRange {
  int page, first, last;
};
const PageRange kPageRanges[] = {
    {1, 3, 9},     {1, 90, 92},   {1, 105, 112}, {1, 115, 121}, {1, 215, 228}, {2, 10, 17},
    {2, 113, 113}, {2, 122, 123}, {2, 126, 128}, {2, 132, 149}, {2, 190, 202}, {2, 229, 252},
    {3, 150, 163}, {3, 253, 261}, {4, 93, 104},  {4, 124, 125}, {4, 130, 131}, {4, 203, 214},
    {5, 35, 44},   {5, 129, 129}, {5, 262, 267}, {6, 45, 89},   {7, 18, 34},   {7, 184, 184},
    {7, 268, 278}, {8, 114, 114}, {8, 164, 183}, {8, 185, 189}, {8, 279, 283},
};

int pageOf(int number) {
  for (const PageRange& r : kPageRanges)
    if (number >= r.first && number <= r.last) return r.page;
  return 0;
}

// Placed beyond the window's content on purpose: never seen.
const std::set<std::string> kOffArea = {
    "RoundRectangle5", "EditField36",  "StaticText49", "StaticText50", "EditField38",
    "PopupMenu3",      "StaticText39", "GroupBox29",   "bellcurve",    "soundbox2"};

// A widget's rectangle in the window's content coordinates.
QRect inContent(const forms::mainwindow& w, QWidget* widget) {
  return QRect(widget->mapTo(w.content(), QPoint(0, 0)), widget->size());
}

}  // namespace

TEST(MainWindowDesign, CreationOrderGivesEveryNumberItsName) {
  ASSERT_EQ(kCreationOrder.size(), 295u);
  const platform::Design design = forms::mainwindow::designRows();
  const std::vector<const platform::Row*>& rows = design.rows();
  ASSERT_EQ(rows.size(), kCreationOrder.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->number, static_cast<int>(i + 1));
    EXPECT_EQ(rows[i]->name, kCreationOrder[i]) << "creation number " << i + 1;
  }

  // The window creates its controls in that order.
  const forms::mainwindow* w = mainwindow();
  ASSERT_EQ(w->controls().size(), kCreationOrder.size());
  for (std::size_t i = 0; i < kCreationOrder.size(); ++i)
    EXPECT_EQ(w->controls()[i]->name(), kCreationOrder[i]) << "control " << i + 1;
}

TEST(MainWindowDesign, EveryControlBelongsToItsPage) {
  const forms::mainwindow* w = mainwindow();
  platform::TabPanel& tabs = w->tabPanel("TabPanel1");
  for (std::size_t i = 0; i < kCreationOrder.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    const std::string& name = kCreationOrder[i];
    QWidget* widget = w->control(name).widget();
    const int page = pageOf(number);
    if (page > 0) {
      EXPECT_TRUE(tabs.page(page - 1)->isAncestorOf(widget))
          << name << " (" << number << ") belongs to page " << page;
    } else if (name != "TabPanel1") {
      EXPECT_FALSE(tabs.isAncestorOf(widget)) << name << " (" << number << ") is on no page";
    }
  }
}

TEST(MainWindowDesign, EveryControlLiesWithinItsPageAndItsBox) {
  const forms::mainwindow* w = mainwindow();
  platform::TabPanel& tabs = w->tabPanel("TabPanel1");
  const QRect content = w->content()->rect();
  for (std::size_t i = 0; i < kCreationOrder.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    const std::string& name = kCreationOrder[i];
    QWidget* widget = w->control(name).widget();
    const QRect r = inContent(*w, widget);
    if (kOffArea.count(name)) {
      EXPECT_FALSE(r.intersects(content)) << name << " stays off the window";
      continue;
    }
    const int page = pageOf(number);
    const QRect area = page > 0 ? inContent(*w, tabs.page(page - 1)) : content;
    EXPECT_TRUE(area.contains(r)) << name << " (" << number << ") at " << r.x() << "," << r.y()
                                  << " " << r.width() << "x" << r.height() << " leaves its area";
    // A box clips its children: a child must lie within the box.
    EXPECT_TRUE(inContent(*w, widget->parentWidget()).contains(r))
        << name << " (" << number << ") is cut by "
        << widget->parentWidget()->objectName().toStdString();
  }
}
