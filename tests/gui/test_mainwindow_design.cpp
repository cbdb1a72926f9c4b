// The main window as a whole: its design's creation numbers, every tab file's controls on that
// tab's page, and every control within the area where it can be seen (except the few controls
// kept off the window on purpose). That each control is its own row (kind, name, place, text,
// creation order) is checked for every window at once, in test_app_windows.cpp.
#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mainwindow/mainwindow.h"
#include "mainwindow/tabs.h"
#include "platform/design.h"
#include "window_helpers.h"

namespace {

const platform::Design& design() {
  static const platform::Design d = forms::mainwindow::designRows();
  return d;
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

// The rows are numbered 1 to 295 without a gap. A few well-known controls at their creation
// numbers, places and captions, as the layout was checked control by control: a design edit
// that moves one of them, or swaps two rows, shows here.
TEST(MainWindowDesign, CreationNumbersRunFromOneWithoutAGapAndKnownControlsKeepTheirPlaces) {
  const std::vector<const platform::Row*>& rows = design().rows();
  ASSERT_EQ(rows.size(), 295u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]->name);
    EXPECT_EQ(rows[i]->number, static_cast<int>(i + 1));
  }

  struct Known {
    int number;
    const char* name;
    QRect place;
    const char* caption;
  };
  const Known known[] = {
      {1, "RoundRectangle5", {229, 714, 201, 153}, ""},
      {2, "TabPanel1", {20, 14, 984, 502}, nullptr},
      {3, "GroupBox1", {41, 53, 190, 440}, "Permutations"},
      {18, "datalist", {48, 120, 643, 338}, ""},
      {34, "PushButton4", {430, 86, 254, 20}, "Clear All Data and Calculations"},
      {36, "PushButton6", {70, 85, 80, 20}, "Create"},
      {90, "GroupBox16", {449, 53, 190, 440}, "Counting Permutations"},
      {105, "PushButton11", {467, 82, 60, 20}, "Create"},
      {164, "StaticText92", {38, 173, 165, 20}, "Ho: μ ="},
      {289, "formulaname", {39, 544, 204, 20}, "No Equation Selected"},
      {295, "soundbox2", {1664, -59, 100, 20}, "Untitled"},
  };
  for (const Known& k : known) {
    SCOPED_TRACE(k.name);
    const platform::Row& row = *rows[k.number - 1];
    EXPECT_EQ(row.name, k.name) << "creation number " << k.number;
    EXPECT_EQ(QRect(row.left, row.top, row.width, row.height), k.place);
    if (k.caption) {
      EXPECT_EQ(row.text, k.caption);
    }
  }
}

// Each tab's file places its rows on its own page (directly or in a box of it); the frame and
// the help panel place theirs on none, but for the tab panel itself.
TEST(MainWindowDesign, EveryTabFilePutsItsControlsOnItsOwnPage) {
  using namespace mainwindow_design;
  struct Part {
    const char* file;
    platform::RowsFunction rows;
    int page;  // 1-8; 0: none
  };
  const Part parts[] = {
      {"frame", frameRows, 0},
      {"combinatorics", combinatoricsRows, 1},
      {"probability (1)", probability1Rows, 2},
      {"probability (2)", probability2Rows, 3},
      {"probability (time)", probabilityTimeRows, 4},
      {"expected values", expectedRows, 5},
      {"confidence intervals", intervalsRows, 6},
      {"data analysis", dataAnalysisRows, 7},
      {"hypothesis testing", hypothesisRows, 8},
      {"help panel", helpPanelRows, 0},
  };
  const forms::mainwindow* w = mainwindow();
  platform::TabPanel& tabs = w->tabPanel("TabPanel1");
  std::size_t rowsSeen = 0;
  for (const Part& part : parts) {
    for (const platform::Row& row : part.rows()) {
      SCOPED_TRACE(std::string(part.file) + ": " + row.name);
      ++rowsSeen;
      QWidget* widget = w->control(row.name).widget();
      if (row.name == "TabPanel1") continue;
      for (int page = 1; page <= tabs.count(); ++page) {
        EXPECT_EQ(tabs.page(page - 1)->isAncestorOf(widget), page == part.page)
            << "on page " << page;
      }
      if (part.page == 0) {
        EXPECT_FALSE(tabs.isAncestorOf(widget)) << "on no page";
      }
    }
  }
  EXPECT_EQ(rowsSeen, design().rows().size()) << "every row comes from one of these files";
}

TEST(MainWindowDesign, EveryControlLiesWithinItsPageAndItsBox) {
  const forms::mainwindow* w = mainwindow();
  platform::TabPanel& tabs = w->tabPanel("TabPanel1");
  const QRect content = w->content()->rect();
  for (const platform::Row* row : design().rows()) {
    const std::string& name = row->name;
    SCOPED_TRACE(name + " (" + std::to_string(row->number) + ")");
    QWidget* widget = w->control(name).widget();
    const QRect r = inContent(*w, widget);
    // Off the window exactly when it is kept off on purpose.
    if (kOffArea.count(name)) {
      EXPECT_FALSE(r.intersects(content)) << "stays off the window";
      continue;
    }
    QRect area = content;
    for (int p = 0; p < tabs.count(); ++p)
      if (tabs.page(p)->isAncestorOf(widget)) area = inContent(*w, tabs.page(p));
    EXPECT_TRUE(area.contains(r)) << "at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                  << r.height() << " leaves its area";
    // A box clips its children: a child must lie within the box.
    EXPECT_TRUE(inContent(*w, widget->parentWidget()).contains(r))
        << "cut by " << widget->parentWidget()->objectName().toStdString();
  }
}
