// The Tab key in every window and on every tab of the main window: forward and back, it walks
// the design's tab stops in creation order (the tab panel, edit fields, lists, pop-up menus,
// push buttons, check boxes and radio buttons that show and are enabled), and nothing else.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/aboutwindow.h"
#include "app/preferences.h"
#include "app/updatecheck.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/referencewindows.h"
#include "platform/design.h"
#include "platform/window.h"
#include "quickcalcwindow/quickcalcwindow.h"
#include "test_platform_window.h"
#include "window_helpers.h"

namespace {

using platform::Kind;

bool takesTabStop(const platform::Row& row) {
  switch (row.kind) {
    case Kind::TabPanel:
    case Kind::EditField:
    case Kind::ListBox:
    case Kind::PopupMenu:
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
      break;
    default:
      return false;
  }
  if (row.tabStop && !*row.tabStop) return false;
  if (row.editClass) return row.editClass->tabStop;
  return true;
}

// The design's tab stops of the window as it is now: its rows in creation order that take a
// tab stop, lie in the window's area, and whose control shows (on the page in front) and is
// enabled.
QStringList designOrder(platform::Window& w) {
  // The main window drops its design once built: the same rows, made again.
  static const platform::Design mainDesign = forms::mainwindow::designRows();
  const platform::Design& design = w.className() == "mainwindow" ? mainDesign : w.rowsDesign();
  QStringList out;
  for (const platform::Row* r : design.rows()) {
    const platform::Row& row = *r;
    if (!takesTabStop(row)) continue;
    if (!QRect(row.left, row.top, row.width, row.height).intersects(w.content()->rect())) continue;
    QWidget* widget = w.control(row.name).widget();
    if (!widget->isVisibleTo(&w) || !widget->isEnabled()) continue;
    out << QString::fromStdString(row.name);
  }
  return out;
}

using guitest::focusName;

QWidget* focusTarget(platform::Window& w, const QString& name) {
  platform::Control& c = w.control(name.toStdString());
  if (c.kind() == Kind::TabPanel) return static_cast<platform::TabPanel&>(c).tabBar();
  return c.widget();
}

// Tab (or Shift+Tab) from the first stop, as many times as there are stops: the names the focus
// visits, ending back on the first.
QStringList walk(platform::Window& w, const QStringList& stops, bool forward) {
  QStringList seen;
  if (stops.isEmpty()) return seen;
  focusTarget(w, stops.first())->setFocus(Qt::OtherFocusReason);
  for (int i = 0; i < stops.size(); ++i) {
    QWidget* f = QApplication::focusWidget();
    if (!f) break;
    if (forward)
      QTest::keyClick(f, Qt::Key_Tab);
    else
      QTest::keyClick(f, Qt::Key_Backtab, Qt::ShiftModifier);
    seen << focusName(w);
  }
  return seen;
}

// Forward, the stops after the first and then the first again; back, the same reversed.
void expectWalks(platform::Window& w, const std::string& what) {
  SCOPED_TRACE(what);
  const QStringList stops = designOrder(w);
  QStringList forward = stops.mid(1);
  if (!stops.isEmpty()) forward << stops.first();
  EXPECT_EQ(walk(w, stops, true), forward);
  QStringList back;
  for (auto it = stops.rbegin(); it != stops.rend(); ++it) back << *it;
  EXPECT_EQ(walk(w, stops, false), back);
}

class TabOrder : public ::testing::Test {
 protected:
  static forms::mainwindow& main() {
    forms::mainwindow* w = mainwindow();
    guitest::bringToFront(w);
    return *w;
  }
  static void onTab(forms::mainwindow& w, int tab) {
    w.tabPanel("TabPanel1").setValue(tab);
    QApplication::processEvents();
  }
};

// Every page: the tab panel, then the page's stops in creation order, the same rule on all
// eight, whatever box a control is drawn in; nothing of another page, no canvas, no static text.
TEST_F(TabOrder, EveryTabOfTheMainWindowWalksItsStopsInCreationOrder) {
  forms::mainwindow& w = main();
  for (int tab = 0; tab < 8; ++tab) {
    onTab(w, tab);
    const QStringList stops = designOrder(w);
    ASSERT_GE(stops.size(), 3) << "tab " << tab;
    EXPECT_EQ(stops.first(), "TabPanel1");
    expectWalks(w, "tab " + std::to_string(tab));
  }
  // The controls the Combinatorics tab used to pass over are on its walk.
  onTab(w, 0);
  const QStringList combinatorics = designOrder(w);
  for (const char* name : {"PushButton1", "permutationlist", "PushButton11", "PushButton3",
                           "PushButton2", "PushButton14", "PushButton15", "PushButton16"})
    EXPECT_TRUE(combinatorics.contains(name)) << name;
  EXPECT_FALSE(combinatorics.contains("Canvas1"));
}

// Controls that show or become enabled later join the walk at their place; a list whose cells
// were edited (its editors come and go) keeps its place.
TEST_F(TabOrder, ShownEnabledAndEditedControlsKeepTheWalk) {
  forms::mainwindow& w = main();
  onTab(w, 3);
  w.popup("geopop").setListIndex(1);
  w.popup("negpop").setListIndex(1);
  ASSERT_TRUE(designOrder(w).contains("geokprime"));
  expectWalks(w, "Probability (Time), Sum from");
  w.popup("geopop").setListIndex(0);
  w.popup("negpop").setListIndex(0);
  EXPECT_FALSE(designOrder(w).contains("geokprime"));
  expectWalks(w, "Probability (Time), Just k");

  onTab(w, 5);
  w.popup("conpop").setListIndex(1);
  ASSERT_TRUE(designOrder(w).contains("intervalpercentk"));
  expectWalks(w, "Confidence Intervals, Percent");
  w.popup("conpop").setListIndex(0);

  onTab(w, 6);
  w.edit("rowint").setText("3");
  w.button("PushButton5").push();
  platform::ListBox& list = w.list("datalist");
  for (int r = 0; r < 3; ++r) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(r, 1)).center());
    QLineEdit* editor = qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(r, 1)));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "5");
    if (r < 2) QTest::keyClick(editor, Qt::Key_Return);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(focusName(w), "PushButton5") << "Tab leaves the list from its open editor";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  expectWalks(w, "Data Analysis after cell edits");
  w.button("PushButton4").push();
}

// A field that takes the focus by a click only (a probability result) sits in the walk where
// its creation puts it: Tab goes on to the next stop, Shift+Tab back to the one before.
TEST_F(TabOrder, AFieldWithoutTabStopSitsAtItsCreationPlace) {
  forms::mainwindow& w = main();
  onTab(w, 1);
  platform::EditField& result = w.edit("binomialresult");
  EXPECT_FALSE(designOrder(w).contains("binomialresult"));
  for (const auto& [key, to] :
       {std::pair{Qt::Key_Tab, "hyperwhite"}, std::pair{Qt::Key_Backtab, "binomialk"}}) {
    result.setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(result.hasFocus());
    QTest::keyClick(&result, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(focusName(w), to);
  }
}

// The other windows: the same rule, QuickCalc's bevel buttons and the canvases never on it.
TEST_F(TabOrder, EveryOtherWindowWalksItsStopsInCreationOrder) {
  struct Case {
    const char* name;
    std::function<platform::Window*()> open;
    QStringList stops;
  };
  const std::vector<Case> cases = {
      {"quickcalcwindow",
       [] { return quickcalcwindow(); },
       {"maindisplay", "PushButton1", "PushButton22", "PushButton23", "PushButton24",
        "PushButton25", "PushButton26", "PushButton27", "PushButton28", "PushButton29",
        "PushButton30", "PushButton31"}},
      {"aboutwindow", [] { return aboutwindow(); }, {"EditField1", "PushButton1", "PushButton2"}},
      {"preferenceswindow", [] { return preferenceswindow(); }, {"soundbox", "updatecheck"}},
      {"updatewindow",
       [] { return updatewindow(); },
       {"PushButton1", "EditFieldversiondes", "PushButton2"}},
      {"normaltable", [] { return normaltable(); }, {"PushButton1", "EditField1", "PushButton2"}},
      {"ttable", [] { return ttable(); }, {}},
      {"expectedexplanation", [] { return expectedexplanation(); }, {}},
      {"datawindow", [] { return datawindow(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Window* w = c.open();
    ASSERT_NE(w, nullptr);
    guitest::bringToFront(w);
    EXPECT_EQ(designOrder(*w), c.stops);
    expectWalks(*w, c.name);
    if (c.stops.isEmpty()) {
      QTest::keyClick(w, Qt::Key_Tab);
      EXPECT_EQ(focusName(*w), "") << c.name << ": nothing to reach";
    }
    w->hide();
  }
}

// A window starts with the focus on its first tab stop, so the first Tab goes on from there.
TEST_F(TabOrder, AWindowStartsOnItsFirstTabStop) {
  auto w = buildWindow({platform::Row(1, Kind::StaticText, "label", 10, 10, 80, 20, "x"),
                        platform::Row(2, Kind::EditField, "first", 10, 40, 80, 22),
                        platform::Row(3, Kind::EditField, "second", 10, 70, 80, 22)});
  EXPECT_EQ(focusName(*w), "first");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(focusName(*w), "second");
}

}  // namespace
