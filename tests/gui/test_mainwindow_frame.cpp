// The main window's frame: its design, accessor, donothing, the tab click and the controls that
// lie outside the visible area.
#include <QApplication>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "mainwindow/frame.h"
#include "mainwindow/mainwindow.h"
#include "platform/menubar.h"
#include "platform/services.h"
#include "platform/sound.h"
#include "test_platform_window.h"

using platform::Kind;
using platform::Row;

namespace {

// What a probe control saw while the main window was being built.
struct Seen {
  bool accessorGaveWindowBeingBuilt = false;
  int donothingInOpen = -1;
  int donothingInRaisedHandler = -1;
} seen;

// Probe rows after the last control of the design: an off-area field whose Open handler writes
// a second field, whose TextChange therefore runs inside the Open handler.
std::vector<Row> probeRows() {
  return {Row(1001, Kind::EditField, "probeopen", 3000, 3000, 10, 10).open([](platform::Window& w) {
            auto& m = static_cast<forms::mainwindow&>(w);
            seen.accessorGaveWindowBeingBuilt = (::mainwindow() == &m);
            seen.donothingInOpen = m.donothing;
            w.edit("probewrite").setText("x");
          }),
          Row(1002, Kind::EditField, "probewrite", 3000, 3100, 10, 10)
              .textChange([](platform::Window&) {
                seen.donothingInRaisedHandler = ::mainwindow()->donothing;
              })};
}

// The main window with the probe rows after its design's.
class ProbedMainWindow : public forms::mainwindow {
 public:
  ProbedMainWindow() : forms::mainwindow(designRows({probeRows})) {}
};

// The live main window, a probed one: a main window built before without the probes (by
// another test of this program) is replaced.
forms::mainwindow* probedMainWindow() {
  QPointer<forms::mainwindow>& slot = mainwindowSlot();
  if (slot && !dynamic_cast<ProbedMainWindow*>(slot.data())) delete slot.data();
  return platform::instance<forms::mainwindow, ProbedMainWindow>(slot);
}

}  // namespace

TEST(MainWindowFrame, WindowDesign) {
  forms::mainwindow* w = probedMainWindow();
  EXPECT_EQ(w->objectName(), "mainwindow");
  EXPECT_EQ(w->windowTitle(), "Quorvane");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->content()->size(), QSize(1024, 647));
  EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "not resizable";
  const Qt::WindowFlags f = w->windowFlags();
  EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(f & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
  // The menu bar sits above the content.
  QMenuBar* bar = MenuBar1();
  EXPECT_EQ(bar->parentWidget(), w);
  EXPECT_EQ(w->content()->y(), bar->height());
  EXPECT_EQ(w->height(), 647 + bar->height());
  EXPECT_EQ(probedMainWindow(), w) << "the accessor gives the same window twice";
}

TEST(MainWindowFrame, TabPanelOpensOnCombinatoricsWithEightTabs) {
  platform::TabPanel& t = probedMainWindow()->tabPanel("TabPanel1");
  const QStringList expected{"Combinatorics",      "Probability (1)",   "Probability (2)",
                             "Probability (Time)", "Expected Values",   "Confidence Intervals",
                             "Data Analysis",      "Hypothesis Testing"};
  QStringList names;
  for (int i = 0; i < t.count(); ++i) names << t.tabText(i);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(t.value(), 0);
  EXPECT_EQ(t.geometry(), QRect(20, 14, 984, 502));
  EXPECT_EQ(t.tabBar()->font().pixelSize(), 10);
}

TEST(MainWindowFrame, ConstructionSeesTheWindowBeingBuiltWithDonothingZero) {
  // A window built here, so that the probes see this construction and no later handler run.
  delete mainwindowSlot().data();
  seen = Seen{};
  forms::mainwindow* w = probedMainWindow();
  EXPECT_TRUE(seen.accessorGaveWindowBeingBuilt);
  EXPECT_EQ(seen.donothingInOpen, 0);
  EXPECT_EQ(seen.donothingInRaisedHandler, 0);
  EXPECT_EQ(w->donothing, 1) << "the window's open event arms it";
}

TEST(MainWindowFrame, QuietWritesHoldDonothingAtZeroAndArmItHoweverTheScopeEnds) {
  forms::mainwindow* w = probedMainWindow();
  // From any value before, 0 inside and 1 after: a return and an exception alike.
  for (std::int32_t before : {0, 1, 2}) {
    SCOPED_TRACE(before);
    w->donothing = before;
    {
      const forms::mainwindow::QuietWrites quiet(*w);
      EXPECT_EQ(w->donothing, 0);
    }
    EXPECT_EQ(w->donothing, 1) << "after a return";
    w->donothing = before;
    try {
      const forms::mainwindow::QuietWrites quiet(*w);
      throw std::runtime_error("a failing write");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(w->donothing, 1) << "after an exception";
  }
}

TEST(MainWindowFrame, TabChangeClicksOnlyWhileTheSoundSwitchIsOn) {
  forms::mainwindow* w = probedMainWindow();
  platform::TabPanel& t = w->tabPanel("TabPanel1");
  platform::CheckBox& sound = w->checkBox("soundbox2");
  QTabBar* bar = t.tabBar();
  w->edit("probewrite").setText("kept");

  struct Case {
    bool soundOn;
    int tab;
    int clicks;
  };
  const Case cases[] = {{false, 3, 0}, {true, 5, 1}, {true, 7, 1}, {false, 0, 0}, {true, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tab " << c.tab);
    sound.setValue(c.soundOn);
    platform::recorder().clear();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(c.tab).center());
    EXPECT_EQ(t.value(), c.tab);
    EXPECT_EQ(platform::recorder().sounds.size(), c.clicks);
    for (const QString& s : platform::recorder().sounds) {
      SCOPED_TRACE(s.toStdString());
      EXPECT_TRUE(s.endsWith("click.wav"));
    }
  }
  EXPECT_EQ(w->edit("probewrite").text(), "kept") << "a tab change writes no field";
  sound.setValue(false);
  t.setValue(0);
}

TEST(MainWindowFrame, ControlsOutsideTheContentNeverShowNorTakeFocus) {
  forms::mainwindow* w = probedMainWindow();
  const QRect area = w->content()->rect();
  for (const char* name :
       {"soundbox2", "RoundRectangle5", "EditField36", "StaticText49", "StaticText50",
        "EditField38", "PopupMenu3", "StaticText39", "GroupBox29", "bellcurve"}) {
    QWidget* c = w->control(name).widget();
    const QRect inContent(c->mapTo(w->content(), QPoint(0, 0)), c->size());
    EXPECT_FALSE(inContent.intersects(area)) << name;
    EXPECT_EQ(c->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_EQ(c->parentWidget(), w->content()) << name << " belongs to the window, on no page";
  }
  EXPECT_EQ(w->checkBox("soundbox2").caption(), "Untitled");
  EXPECT_TRUE(w->label("StaticText50").alignment() & Qt::AlignLeft);
  EXPECT_TRUE(w->label("StaticText49").alignment() & Qt::AlignRight);
  EXPECT_EQ(w->groupBox("GroupBox29").caption(), "Value");
}

TEST(MainWindowFrame, LeftoverPopupHasItsRowsWithTheFirstSelected) {
  platform::PopupMenu& p = probedMainWindow()->popup("PopupMenu3");
  QStringList rows;
  for (int i = 0; i < p.rowCount(); ++i) rows << p.rowText(i);
  EXPECT_EQ(rows, (QStringList{"95%", "90%", "85%", "80%", "Other"}));
  EXPECT_EQ(p.listIndex(), 0);
}

TEST(MainWindowFrame, BellCurveHeights) {
  struct Case {
    int x, y;
  };
  // 200 * exp(-z^2/2) / sqrt(2 * 3.14159f), z = x / 100, truncated.
  const Case cases[] = {{0, 79}, {100, 48}, {-100, 48}, {-299, 0}, {50, 70}, {200, 10}, {532, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x = " << c.x);
    EXPECT_EQ(mainwindow_handlers::bellcurveY(c.x), c.y);
  }

  // The canvas draws a small outline at each point.
  platform::Canvas& canvas = probedMainWindow()->canvas("bellcurve");
  const QImage img = canvas.grab().toImage();
  auto darkNear = [&img](int x, int y) {
    for (int dx = 0; dx <= 2; ++dx)
      for (int dy = 0; dy <= 2; ++dy)
        if (img.valid(x + dx, y + dy) && qGray(img.pixel(x + dx, y + dy)) < 100) return true;
    return false;
  };
  EXPECT_TRUE(darkNear(0, 79));
  EXPECT_TRUE(darkNear(300, 0));
  EXPECT_FALSE(darkNear(0, 150));
}

TEST(MainWindowFrame, SayHello) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"", "Hello "}, {"World", "Hello World"}, {" x ", "Hello  x "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(forms::mainwindow::SayHello(c.in), QString(c.out));
  }
}

TEST(MainWindowFrame, TabKeyWalksAPageInCreationOrder) {
  forms::mainwindow* w = probedMainWindow();
  w->tabPanel("TabPanel1").setValue(0);
  w->raise();
  w->activateWindow();
  w->edit("factorialsource").setFocus();
  QStringList visited;
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(w->focusWidget(), nullptr);
    visited << w->focusWidget()->objectName();
    QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(visited, (QStringList{"factorialsource", "factorialresult", "basefield"}));
}

// Once the window has painted, the click is made ready in idle time while the sound switch is
// on, so the first tab change does not wait for the sound module; with the switch off nothing
// is loaded.
TEST(MainWindowFrame, TheClickIsMadeReadyAfterTheFirstPaintWhileTheSoundIsOn) {
  QStringList prepared;
  platform::services().prepareSound = [&prepared](platform::Sound& s) { prepared << s.path(); };
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    prepared.clear();
    delete mainwindowSlot().data();
    forms::mainwindow* w = probedMainWindow();
    w->checkBox("soundbox2").setValue(soundOn);
    EXPECT_TRUE(prepared.isEmpty()) << "nothing before the first paint";
    if (soundOn) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !prepared.isEmpty(); }, 3000));
      ASSERT_EQ(prepared.size(), 1);
      EXPECT_TRUE(prepared[0].endsWith("click.wav"));
    } else {
      QTest::qWait(1300);  // past the latest moment the window's first paint is waited for
      EXPECT_TRUE(prepared.isEmpty());
    }
  }
  platform::services().prepareSound = [](platform::Sound&) {};
}
