// Building a window from its design: order of creation, binding and open events, placement in
// window coordinates, lookups, stacking of boxes, focus order and key routing, and what the
// build leaves until it is wanted.
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/menubar.h"
#include "test_platform_window.h"

using facts::kBlack;
using facts::kBlue;
using facts::kRed;

using platform::Kind;
using platform::Row;
using platform::Window;

namespace {

// Shared log of what handlers ran. Build::SetUp clears it before each test, and the death test
// counts on it staying empty when a handler stops partway.
QStringList log_;
void note(const QString& s) { log_ << s; }

// Rows from two "files" of one window, out of order.
std::vector<Row> laterRows() {
  // Creation numbers 3 then 1 in one list, so Design has to sort rows by number rather than keep
  // the order it received them in.
  return {Row(3, Kind::EditField, "third", 0, 0, 10, 10),
          Row(1, Kind::EditField, "first", 0, 0, 10, 10)};
}
// Holds number 2, which must land between the two rows of laterRows even though this list is
// passed second.
std::vector<Row> earlierRows() { return {Row(2, Kind::EditField, "second", 0, 0, 10, 10)}; }

// Two rows share creation number 1, which Design refuses with std::logic_error.
std::vector<Row> clashRows() {
  return {Row(1, Kind::EditField, "a", 0, 0, 10, 10), Row(1, Kind::EditField, "b", 0, 0, 10, 10)};
}
// Distinct numbers but a repeated name; also refused, so names are unique as well as numbers.
std::vector<Row> sameNameRows() {
  return {Row(1, Kind::EditField, "a", 0, 0, 10, 10), Row(2, Kind::EditField, "a", 0, 0, 10, 10)};
}

}  // namespace

// Clears the shared log so each test's expected log lists only its own notes.
class Build : public ::testing::Test {
 protected:
  void SetUp() override { log_.clear(); }
};

TEST_F(Build, RowsFromSeveralFilesSortByCreationNumber) {
  // Two row functions gathered into one design: the result is ordered 1, 2, 3 ("first", "second",
  // "third") whatever the order of the functions.
  const platform::Design design("gathertest", {laterRows, earlierRows});
  const std::vector<const Row*>& rows = design.rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->name, "first");
  EXPECT_EQ(rows[1]->name, "second");
  EXPECT_EQ(rows[2]->name, "third");
  EXPECT_THROW(platform::Design("clashtest", {clashRows}), std::logic_error);
  EXPECT_THROW(platform::Design("samenametest", {sameNameRows}), std::logic_error);
  // Passing earlierRows twice yields number 2 twice across files, so clashes are caught between
  // files and not only within one.
  EXPECT_THROW(platform::Design("clashtest", {earlierRows, laterRows, earlierRows}),
               std::logic_error);
  // Moved, the rows stay where they are.
  platform::Design moved("gathertest", {laterRows, earlierRows});
  // Address of a row taken before the move; the check below shows moving the Design leaves row
  // objects where they are.
  const Row* second = moved.rows()[1];
  const platform::Design there = std::move(moved);
  EXPECT_EQ(there.rows()[1], second);
  EXPECT_EQ(second->name, "second");
  // Kept: the same design at every call.
  auto gathered = [] { return &platform::gatheredDesign<laterRows, earlierRows>("gathertest"); };
  const platform::Design& once = *gathered();
  EXPECT_EQ(&once, gathered());
  ASSERT_EQ(once.rows().size(), 3u);
  EXPECT_EQ(once.rows()[1]->name, "second");
}

TEST_F(Build, DesignFirstThenBindingThenOpenEventsInCreationOrderThenWindowOpen) {
  // Each Open handler also looks up a control created after it: all exist by then.
  auto open = [](const char* name) {
    // Each Open handler reads "last", which has a higher creation number; seeing "design text"
    // shows every control exists and has its design text before any Open handler runs.
    return [name](Window& w) { note(QString("open ") + name + " sees " + w.edit("last").text()); };
  };
  // Listed out of number order on purpose: b (2) comes before a (1), yet Open runs for a first.
  std::vector<Row> rows = {
      Row(2, Kind::PopupMenu, "b", 10, 40, 80, 20).open(open("b")).change([](Window&) {
        note("change b");
      }),
      Row(1, Kind::CheckBox, "a", 10, 10, 80, 20, "A")
          .makeChecked()
          .open(open("a"))
          .action([](Window&) { note("action a"); }),
      Row(3, Kind::EditField, "last", 10, 70, 80, 22, "design text").textChange([](Window&) {
        note("textchange last");
      }),
  };
  TestWindow w(rows);
  // The window lives on the stack, so Qt must not delete it when it closes.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.onOpen = [](Window& w) { note("window open, visible " + QString::number(w.isVisible())); };
  // No "change b", "action a" or "textchange last" is expected: applying makeChecked and the
  // design text during the build fires none of those handlers.
  w.build();
  EXPECT_EQ(log_, (QStringList{"open a sees design text", "open b sees design text",
                               "window open, visible 1"}));
  std::vector<std::string> order;
  // controls() is in creation order, not in the order the rows were given.
  for (platform::Control* c : w.controls()) order.push_back(c->name());
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "last"}));
}

TEST_F(Build, WindowCoordinatesAreTranslatedIntoTheParent) {
  // "One\rTwo" gives the tab panel two tabs; the window's content is 600 by 500.
  auto w = buildWindow({Row(1, Kind::TabPanel, "tabs", 20, 14, 560, 400, "One\rTwo"),
                        Row(2, Kind::GroupBox, "box", 40, 60, 300, 200, "Box").onPage(1),
                        Row(3, Kind::EditField, "inBox", 60, 100, 80, 22).in("box"),
                        Row(4, Kind::RoundRectangle, "rect", 360, 60, 200, 100).onPage(2),
                        Row(5, Kind::StaticText, "inRect", 370, 80, 80, 20, "x").in("rect"),
                        Row(6, Kind::EditField, "onPage", 100, 300, 80, 22).onPage(2),
                        Row(7, Kind::PagePanel, "pp", 10, 430, 200, 60).pages(2),
                        Row(8, Kind::PushButton, "inPage", 30, 440, 80, 20, "p").in("pp", 2),
                        Row(9, Kind::EditField, "onWindow", 300, 450, 80, 22)},
                       600, 500);
  struct Case {
    const char* name;
    const char* parent;  // objectName of the expected parent
  };
  // Pages are numbered from 1 in object names, e.g. onPage(2) lands in "tabs_page2"; rows with no
  // container go to "testwindow_content".
  const Case cases[] = {{"inBox", "box"},
                        {"inRect", "rect"},
                        {"onPage", "tabs_page2"},
                        {"inPage", "pp_page2"},
                        {"onWindow", "testwindow_content"},
                        {"box", "tabs_page1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* widget = w->control(c.name).widget();
    EXPECT_EQ(widget->parentWidget()->objectName(), c.parent) << c.name;
  }
  // Every control sits at its design position in the window's content.
  std::vector<Row> rows = {Row(2, Kind::GroupBox, "box", 40, 60, 300, 200),
                           Row(3, Kind::EditField, "inBox", 60, 100, 80, 22),
                           Row(4, Kind::RoundRectangle, "rect", 360, 60, 200, 100),
                           Row(5, Kind::StaticText, "inRect", 370, 80, 80, 20),
                           Row(6, Kind::EditField, "onPage", 100, 300, 80, 22),
                           Row(8, Kind::PushButton, "inPage", 30, 440, 80, 20),
                           Row(9, Kind::EditField, "onWindow", 300, 450, 80, 22)};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QWidget* widget = w->control(r.name).widget();
    // Design coordinates are window coordinates even when nested: inBox at (60, 100) inside box at
    // (40, 60) sits at (20, 40) within the box and maps back to (60, 100).
    EXPECT_EQ(widget->mapTo(w->content(), QPoint(0, 0)), QPoint(r.left, r.top)) << r.name;
    EXPECT_EQ(widget->size(), QSize(r.width, r.height)) << r.name;
  }
}

TEST_F(Build, LookupsByNameAndKindRaiseTheMissingObjectError) {
  auto w = buildWindow({Row(1, Kind::EditField, "field", 0, 0, 10, 10),
                        Row(2, Kind::BevelButton, "bevel", 0, 20, 10, 10)});
  EXPECT_EQ(w->edit("field").objectName(), "field");
  // The widget's objectName is the row name, so plain Qt lookup by name finds the same object.
  EXPECT_EQ(w->findChild<QWidget*>("bevel"), &w->bevel("bevel"));
  EXPECT_THROW(w->edit("nothing"), platform::MissingObject);
  // A name that exists under another kind still raises MissingObject; lookups check kind as well
  // as name.
  EXPECT_THROW(w->popup("field"), platform::MissingObject);
  EXPECT_THROW(w->bevel("field"), platform::MissingObject);
  EXPECT_TRUE(w->has("field"));
  EXPECT_FALSE(w->has("nothing"));
  // A row whose container does not exist cannot be built.
  TestWindow bad({Row(1, Kind::EditField, "lost", 0, 0, 10, 10).in("nobox")});
  bad.setAttribute(Qt::WA_DeleteOnClose, false);
  // The missing container is found by build(), not by the constructor.
  EXPECT_THROW(bad.build(), platform::MissingObject);
}

TEST_F(Build, RowsPlacedWhereNoControlCanGoAreRefused) {
  struct Case {
    const char* what;
    std::vector<Row> rows;
    // Distinguishes the two failures: a missing page is a missing object, while a non-container
    // used as one is a design error.
    bool missing;  // the missing-object error, else a design error
  };
  const Case cases[] = {
      {"in a field",
       {Row(1, Kind::EditField, "field", 0, 0, 80, 22),
        Row(2, Kind::EditField, "lost", 0, 40, 80, 22).in("field")},
       false},
      {"on a page of a window without tabs",
       {Row(1, Kind::EditField, "lost", 0, 0, 80, 22).onPage(1)},
       true},
      {"on a page panel's third of two pages",
       {Row(1, Kind::PagePanel, "pp", 0, 0, 200, 60).pages(2),
        Row(2, Kind::EditField, "lost", 10, 10, 80, 22).in("pp", 3)},
       true},
      {"on a tab panel's third of two tabs",
       {Row(1, Kind::TabPanel, "tabs", 0, 0, 200, 100, "One\rTwo"),
        Row(2, Kind::EditField, "lost", 10, 40, 80, 22).onPage(3)},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWindow bad(c.rows);
    bad.setAttribute(Qt::WA_DeleteOnClose, false);
    if (c.missing)
      EXPECT_THROW(bad.build(), platform::MissingObject);
    else
      EXPECT_THROW(bad.build(), std::logic_error);
  }
}

// The missing-object error in a handler the user's click runs goes to the application's
// catch-all, which ends the run; it does not come back up into whoever delivered the click.
TEST(BuildDeathTest, MissingObjectInAClickHandlerEndsTheRun) {
  // The threadsafe style runs the child as a fresh run of the test program instead of forking the
  // current process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto w =
            buildWindow({Row(1, Kind::PushButton, "b", 10, 10, 80, 24, "Go").action([](Window& w) {
              // Throws MissingObject, so the note below never runs and log_ stays empty.
              w.edit("nosuchfield").setText("1");
              note("went on");
            })});
        bool escaped = false;
        try {
          // The error must not come back out of the click, must be recorded by the application's
          // catch-all, and must stop the handler; only all three give exit code 0.
          QTest::mouseClick(&w->button("b"), Qt::LeftButton);
        } catch (...) {
          escaped = true;
        }
        std::_Exit(!escaped && shell::unhandledErrorSeen() && log_.isEmpty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Build, BoxesLieBehindTheControlsInTheirAreaAndTakeNoClicks) {
  // The check box is created BEFORE the group box and the rounded rectangle that cover it.
  auto w = buildWindow(
      {Row(1, Kind::CheckBox, "early", 30, 30, 120, 20, "Early").action([](Window&) {
         note("early");
       }),
       Row(2, Kind::GroupBox, "box", 10, 10, 300, 200, "Box"),
       Row(3, Kind::RoundRectangle, "rect", 20, 20, 200, 100),
       Row(4, Kind::CheckBox, "child", 40, 150, 120, 20, "Child").in("box").action([](Window&) {
         note("child");
       })});
  QWidget* content = w->content();
  // Point (35, 40) lies inside the group box and the rectangle too, yet the early check box is
  // found there: boxes are placed behind it.
  EXPECT_EQ(content->childAt(35, 40), &w->checkBox("early"));
  // A click inside the check box reaches its handler even though later boxes cover it.
  QTest::mouseClick(&w->checkBox("early"), Qt::LeftButton, {}, QPoint(5, 10));
  QTest::mouseClick(&w->checkBox("child"), Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_EQ(log_, (QStringList{"early", "child"}));
  // The rounded rectangle lies above the larger group box, both below the check box.
  const QObjectList& kids = content->children();
  // Child order is stacking order, later on top: the smaller rectangle sits above the group box,
  // and both sit below a control created before them.
  EXPECT_LT(kids.indexOf(&w->groupBox("box")), kids.indexOf(&w->roundRect("rect")));
  EXPECT_LT(kids.indexOf(&w->roundRect("rect")), kids.indexOf(&w->checkBox("early")));
}

TEST_F(Build, TabKeyFollowsCreationOrderAndSkipsControlsOffTheArea) {
  auto w = buildWindow({Row(1, Kind::EditField, "one", 10, 10, 80, 22),
                        Row(2, Kind::EditField, "hiddenAway", 1500, -50, 80, 22),
                        Row(3, Kind::StaticText, "label", 10, 40, 80, 20, "x"),
                        Row(4, Kind::EditField, "three", 200, 10, 80, 22),
                        Row(5, Kind::CheckBox, "offBelow", 10, 900, 80, 20, "Untitled"),
                        Row(6, Kind::EditField, "noStop", 10, 100, 80, 22).noTabStop(),
                        Row(7, Kind::PushButton, "four", 10, 70, 80, 20, "Go")});
  // Controls placed outside the window's area get no focus at all, so Tab never stops on them.
  EXPECT_EQ(w->edit("hiddenAway").focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(w->checkBox("offBelow").focusPolicy(), Qt::NoFocus);
  // noTabStop still lets a click focus the field; only the Tab key passes it by.
  EXPECT_EQ(w->edit("noStop").focusPolicy(), Qt::ClickFocus);

  w->edit("one").setFocus();
  QStringList visited;
  // Four Tabs from "one" go one, three, four, then wrap to one, skipping the static text, both
  // off-area controls and the no-stop field.
  for (int i = 0; i < 4; ++i) {
    visited << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(visited, (QStringList{"one", "three", "four", "one"}));
}

TEST_F(Build, KeysGoToTheFocusedControlThenTheWindow) {
  auto w = buildWindow(
      {Row(1, Kind::EditField, "display", 10, 10, 100, 22).keyDown([](Window&, const QString& k) {
         note("control " + k);
         // Returning true consumes the key; returning false lets it be typed and passed on to the
         // window.
         return k == "+";  // consumed: neither typed nor passed on
       }),
       Row(2, Kind::EditField, "plain", 10, 40, 100, 22),
       Row(3, Kind::PushButton, "equals", 10, 70, 80, 20, "Equals")
           .makeDefault()
           .action([](Window&) { note("equals"); })});
  platform::EditField& d = w->edit("display");
  d.setFocus();
  // "7" is logged, typed and passed on; "+" is logged and consumed, so the text is "7" and the
  // window sees only "7".
  QTest::keyClicks(&d, "7+");
  EXPECT_EQ(d.text(), "7");
  EXPECT_EQ(log_, (QStringList{"control 7", "control +"}));
  EXPECT_EQ(w->windowKeys, (QStringList{"7"})) << "the window saw only the key the control passed";

  // When the window's handler consumes a key, the focused field never types it.
  w->consumeWindowKeys = true;
  QTest::keyClicks(&w->edit("plain"), "5");
  EXPECT_EQ(w->edit("plain").text(), "") << "the window's handler consumed it";
  w->consumeWindowKeys = false;

  log_.clear();
  w->windowKeys.clear();
  w->edit("plain").setFocus();
  // Return in an ordinary field presses the default button, and the window's handler still sees
  // the key once.
  QTest::keyClick(&w->edit("plain"), Qt::Key_Return);
  EXPECT_EQ(log_, (QStringList{"equals"})) << "Return presses the default button";
  EXPECT_EQ(w->windowKeys.size(), 1) << "the window's handler ran once for the key";
}

namespace {

// A window whose Open handler asks the accessor for its own class.
struct Reentrant : TestWindow {
  Reentrant()
      : TestWindow({Row(1, Kind::EditField, "f", 0, 0, 10, 10).open([](Window& self) {
          // Asks the accessor for this class during construction; it must hand back the window
          // being built instead of starting a second one.
          note(platform::instance(slot()) == &self ? "same" : "other");
        })}) {}
  // Function-local slot. QPointer clears itself when the window is deleted, which lets instance()
  // build a fresh window.
  static QPointer<Reentrant>& slot() {
    static QPointer<Reentrant> s;
    return s;
  }
};

}  // namespace

TEST_F(Build, AccessorReturnsTheWindowBeingBuilt) {
  Reentrant* r = platform::instance(Reentrant::slot());
  EXPECT_EQ(log_, (QStringList{"same"})) << "during construction: the window being built";
  EXPECT_EQ(platform::instance(Reentrant::slot()), r) << "called twice: the same window";
  // One log entry after two calls: the second call found the live window and did not build.
  EXPECT_EQ(log_.size(), 1) << "and not built again";

  // The close box deletes the window; the accessor then builds a fresh one.
  QPointer<Reentrant> old = r;
  r->close();
  // close() only schedules deletion; delivering the deferred-delete events is what actually
  // destroys the window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
  // The slot is null now, so the accessor builds anew and its Open handler logs a second "same".
  Reentrant* again = platform::instance(Reentrant::slot());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(log_, (QStringList{"same", "same"}));
  // Deleting by hand clears the slot's QPointer, leaving no window for later tests.
  delete again;
}

namespace {

std::vector<Row> formRows() { return {Row(1, Kind::EditField, "kept", 10, 10, 100, 22)}; }

// One form class per way of answering "Close Window": each class has a slot of its own.
template <platform::CloseWindow Close>
struct TestForm : platform::Form<TestForm<Close>> {
  // Each CloseWindow value is its own template instance, so each gets its own accessor slot and
  // tests do not share windows.
  TestForm()
      : platform::Form<TestForm<Close>>(
            "testform", platform::gatheredDesign<formRows>,
            {.title = QStringLiteral("Form"), .width = 220, .height = 90, .resizable = true},
            Close) {}
};

// Opens the form's window through its accessor, in front, and chooses "Close Window" there.
template <platform::CloseWindow Close>
void formAnswersCloseWindow(bool binds, bool hides) {
  using F = TestForm<Close>;
  // existing() only reports the slot; unlike instance() it never builds.
  ASSERT_EQ(F::existing(), nullptr) << "nothing is built before the accessor asks";
  F* w = F::instance();
  EXPECT_EQ(F::existing(), w);
  EXPECT_EQ(F::instance(), w) << "the live window, not a second one";
  EXPECT_EQ(w->objectName(), "testform");
  EXPECT_EQ(w->className(), "testform");
  EXPECT_EQ(w->windowTitle(), "Form");
  // The design's width and height size the content area, not the whole window frame.
  EXPECT_EQ(w->content()->size(), QSize(220, 90));
  EXPECT_TRUE(w->isVisible()) << "the accessor's new window shows";
  w->edit("kept").setText(QStringLiteral("7"));

  // The window is made active so that the chosen menu item is routed to it.
  QApplication::setActiveWindow(w);
  w->activateWindow();
  (void)QTest::qWaitForWindowActive(w, 1000);
  EXPECT_EQ(platform::hasMenuHandler(QStringLiteral("FileCloseWindow"), w), binds);
  platform::chooseMenuItem(QStringLiteral("FileCloseWindow"));
  // Hides leaves it hidden; StaysOpen and Unbound both keep it visible.
  EXPECT_EQ(w->isVisible(), !hides);
  // A hidden window keeps its slot and its field text, so reopening shows "7" again.
  ASSERT_EQ(F::instance(), w) << "hidden, the window is still the live one";
  EXPECT_EQ(w->edit("kept").text(), "7");

  // The close box deletes it; the next window is built from the same gathered rows.
  const platform::Design* rows = &w->rowsDesign();
  w->setVisible(true);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(F::existing(), nullptr);
  F* again = F::instance();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(&again->rowsDesign(), rows);
  EXPECT_EQ(again->edit("kept").text(), "") << "a fresh window";
  // Deleting the form clears its slot, so existing() is null again.
  delete again;
  EXPECT_EQ(F::existing(), nullptr);
}

}  // namespace

TEST_F(Build, AFormKeepsItsAccessorSlotAndAnswersCloseWindowAsItSays) {
  {
    SCOPED_TRACE("hides");
    // Arguments are (binds, hides): Hides binds the item and hides, StaysOpen binds it and stays,
    // Unbound neither binds nor hides.
    formAnswersCloseWindow<platform::CloseWindow::Hides>(true, true);
  }
  {
    SCOPED_TRACE("stays open");
    formAnswersCloseWindow<platform::CloseWindow::StaysOpen>(true, false);
  }
  {
    SCOPED_TRACE("unbound");
    formAnswersCloseWindow<platform::CloseWindow::Unbound>(false, false);
  }
}

// A control gets a font or palette of its own only where the design's differs from what it
// already shows: its parent's font, the style's colours. A pop-up menu's popup is made when it
// is first wanted, not by the build.
TEST_F(Build, FontsAndColoursOnlyWhereTheDesignDiffers) {
  auto w = buildWindow({
      Row(1, Kind::GroupBox, "box", 10, 10, 200, 120, "Box").makeBold(),
      Row(2, Kind::StaticText, "inner", 20, 40, 100, 20, "inner").in("box"),
      Row(3, Kind::StaticText, "big", 20, 70, 100, 30, "big").in("box").fontPixels(20),
      Row(4, Kind::StaticText, "plain", 220, 10, 100, 20, "plain"),
      Row(5, Kind::StaticText, "blue", 220, 40, 100, 20, "blue").textColour(kBlue),
      Row(6, Kind::EditField, "field", 220, 70, 100, 22),
      Row(7, Kind::EditField, "red", 220, 100, 100, 22).textColour(kRed),
      Row(8, Kind::PopupMenu, "pop", 220, 130, 100, 20),
  });
  const QFont app = QApplication::font();
  QWidget& plain = w->label("plain");
  // WA_SetFont and WA_SetPalette stay unset when the design asks nothing special, so the control
  // keeps following its parent and the style.
  EXPECT_FALSE(plain.testAttribute(Qt::WA_SetFont));
  EXPECT_FALSE(plain.testAttribute(Qt::WA_SetPalette));
  EXPECT_EQ(plain.font(), app);
  EXPECT_EQ(w->label("plain").textColour(), kBlack);
  EXPECT_FALSE(w->edit("field").testAttribute(Qt::WA_SetPalette));
  EXPECT_EQ(w->edit("field").textColour(), kBlack);

  EXPECT_TRUE(w->groupBox("box").font().bold());
  // The box's bold stays out of its children.
  EXPECT_FALSE(w->label("inner").font().bold());
  EXPECT_EQ(w->label("big").font().pixelSize(), 20);
  // A pixel size of its own does not bring in the box's bold either.
  EXPECT_FALSE(w->label("big").font().bold());
  EXPECT_EQ(w->label("blue").textColour(), kBlue);
  EXPECT_EQ(w->edit("red").textColour(), kRed);

  // Counts the internal container Qt's combo box creates for its popup, which exists only once
  // something wants the popup.
  auto popups = [&] {
    int n = 0;
    for (QObject* o : w->popup("pop").findChildren<QWidget*>())
      if (QByteArray(o->metaObject()->className()) == "QComboBoxPrivateContainer") ++n;
    return n;
  };
  EXPECT_EQ(popups(), 0) << "the popup waits until it is wanted";
  w->popup("pop").addRow("a");
  w->popup("pop").setListIndex(0);
  // Adding a row and choosing it do not create the popup; only asking for its view does.
  EXPECT_EQ(popups(), 0);
  (void)w->popup("pop").view();
  EXPECT_EQ(popups(), 1) << "and is there once wanted";
}

// A long text set out of sight is fitted when it comes into sight: words broken inside, with a
// scroll bar; numbers drawn smaller or rounded.
TEST_F(Build, AHiddenLongTextIsFittedWhenItComesIntoSight) {
  // The page panel opens on its first page, so both texts on page 2 start hidden.
  auto w = buildWindow(
      {Row(1, Kind::PagePanel, "pages", 0, 0, 300, 200).pages(2),
       Row(2, Kind::StaticText, "t", 10, 10, 120, 40).in("pages", 2).makeMultiline().alignLeft(),
       Row(3, Kind::StaticText, "n", 10, 60, 120, 40).in("pages", 2).makeMultiline().alignLeft()});
  // Words scroll; numbers are drawn smaller or rounded.
  platform::StaticText& t = w->label("t");
  platform::StaticText& n = w->label("n");
  ASSERT_FALSE(t.isVisible());
  t.setText(QString("x = ") + QString(400, 'w') + " and thus the text goes on and on");
  n.setText(QString("x = ") + QString(400, '9') + " and thus the text goes on and on");
  // While hidden the text is only stored: no scroll bar is made and no fitting is measured.
  EXPECT_EQ(t.findChild<QScrollBar*>(), nullptr) << "nothing measured while out of sight";
  EXPECT_FALSE(n.shownText().fitted) << "nothing measured while out of sight";
  // setValue counts from 0, so 1 shows the page that in("pages", 2) named.
  w->pagePanel("pages").setValue(1);
  ASSERT_TRUE(t.isVisible());
  auto* bar = t.findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_GT(bar->maximum(), 0);
  // Fitting changes the long number while the trailing words are kept intact.
  EXPECT_TRUE(n.shownText().fitted);
  EXPECT_TRUE(n.shownText().text.endsWith(" and thus the text goes on and on"));
}
