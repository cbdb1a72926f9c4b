// Every window built from its own design rows. The reference windows and the About window:
// opening through the accessors and the menu, hiding with "Close Window" and coming back as they
// were, a fresh window after the close box, and the normal table's z value landing in the main
// window's field of the tab in front.
#include "app/aboutwindow.h"
#include "app/application.h"
#include "app/preferences.h"
#include "app/updatecheck.h"
#include "mainwindow/helppanel.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/referencewindows.h"
#include "platform/menubar.h"
#include "platform/resourcefiles.h"
#include "platform/services.h"
#include "quickcalcwindow/quickcalcwindow.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/picture.h"
#include "window_helpers.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

using facts::kBlack;

namespace {

using guitest::bringToFront;
using guitest::closeWithBox;

// Closes whatever the accessor currently returns through the close box and then asks again. The
// tests rely on that second call building a new window, so each test starts from the design's
// state and not from one left by an earlier test.
template <class W>
W* freshWindow(W* (*accessor)()) {
  closeWithBox(accessor());
  return accessor();
}

// Counts top-level widgets whose object name equals the class name. A hidden window still counts,
// so tests can tell hiding, which keeps the single window, from closing, which removes it.
int liveWindowsNamed(const char* className) {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(className)) ++n;
  return n;
}

// Geometry in the content area's coordinates, whatever the control's parent is.
QRect placed(platform::Window& w, QWidget* c) {
  // mapTo walks up the parent chain to the content area, so a control inside a box or a panel page
  // is measured in the same frame as the design row's left and top. This needs the content area to
  // be an ancestor of the control.
  return QRect(c->mapTo(w.content(), QPoint(0, 0)), c->size());
}
// Same as above, looking the control up by its design name first.
QRect placed(platform::Window& w, const char* name) { return placed(w, w.control(name).widget()); }

// The widget a row's control belongs in: its container (a box, or a page of a panel), a page of
// the window's tab panel, or the content area.
QWidget* designParent(platform::Window& w, const platform::Row& row) {
  // A named container takes precedence over the row's page. containerPage counts from 1, so a row
  // with containerPage 1 belongs on page(0) of its tab or page panel. Any other container kind is
  // itself the parent.
  if (!row.container.empty()) {
    platform::Control& c = w.control(row.container);
    switch (c.kind()) {
      case platform::Kind::TabPanel:
        return static_cast<platform::TabPanel&>(c).page(row.containerPage - 1);
      case platform::Kind::PagePanel:
        return static_cast<platform::PagePanel&>(c).page(row.containerPage - 1);
      default:
        return c.widget();
    }
  }
  // Without a container, a positive page means a page of the first tab panel found in control
  // order, again counted from 1. With no tab panel, or a page of 0, the control sits directly on
  // the content area.
  if (row.page > 0)
    for (platform::Control* c : w.controls())
      if (c->kind() == platform::Kind::TabPanel)
        return static_cast<platform::TabPanel*>(c)->page(row.page - 1);
  return w.content();
}

// The text a control shows of its design row: caption, label, field text or tab names; a null
// string for the kinds that show none of it.
QString shownText(platform::Control& c) {
  using K = platform::Kind;
  // A multiline field reports the same EditField kind, so dynamic_cast tells it apart before the
  // plain static_cast. Tab names are joined with a carriage return (0x0D), the same separator
  // designText produces, so the two can be compared as strings.
  switch (c.kind()) {
    case K::StaticText:
      return static_cast<platform::StaticText&>(c).text();
    case K::EditField:
      if (auto* m = dynamic_cast<platform::MultilineEditField*>(&c)) return m->text();
      return static_cast<platform::EditField&>(c).text();
    case K::PushButton:
    case K::BevelButton:
      return static_cast<platform::PushButton&>(c).caption();
    case K::CheckBox:
      return static_cast<platform::CheckBox&>(c).caption();
    case K::RadioButton:
      return static_cast<platform::RadioButton&>(c).caption();
    case K::GroupBox:
      return static_cast<platform::GroupBox&>(c).caption();
    case K::TabPanel: {
      auto& t = static_cast<platform::TabPanel&>(c);
      QStringList names;
      for (int i = 0; i < t.count(); ++i) names << t.tabText(i);
      return names.join(QChar(0x0D));
    }
    default:
      return QString();
  }
}

// The row's text as its control shows it (tab names: one per line, empty lines dropped).
QString designText(const platform::Row& row) {
  // Tab panel rows may use CRLF, LF or CR between names. CRLF is folded to a single CR before LF
  // is converted, and empty parts are dropped. For example, "One\r\nTwo\n\nThree" becomes
  // "One\rTwo\r\rThree" and then "One\rTwo\rThree".
  QString text = QString::fromStdString(row.text);
  if (row.kind == platform::Kind::TabPanel) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QChar('\n'), QChar(0x0D));
    return text.split(QChar(0x0D), Qt::SkipEmptyParts).join(QChar(0x0D));
  }
  return text;
}

// The font a control draws its text in (a tab panel's is its tabs').
QFont textFont(platform::Control& c) {
  // A tab panel's text is drawn in its tab labels, so the tab bar's font is the one that must
  // match the row.
  if (c.kind() == platform::Kind::TabPanel)
    return static_cast<platform::TabPanel&>(c).tabBar()->font();
  return c.widget()->font();
}

// These kinds draw no row text, so the text and font checks are skipped for them.
bool showsText(platform::Kind k) {
  using K = platform::Kind;
  return k != K::Canvas && k != K::RoundRectangle && k != K::PagePanel && k != K::ContextualMenu;
}

// A fixed size is recognised by equal minimum and maximum sizes. The flags check asks for a close
// and a minimise button but no maximise button, which is what a non-resizable window should offer.
void expectFrame(platform::Window& w, const char* className, const char* title, QSize size) {
  EXPECT_EQ(w.objectName(), QString::fromLatin1(className));
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8(title));
  EXPECT_EQ(w.content()->size(), size);
  EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "not resizable";
  EXPECT_TRUE(w.isVisible()) << "creating the window shows it";
  const Qt::WindowFlags flags = w.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

// A window whose size never changes offers no maximise button; the update window, which the user
// may resize, keeps its own.
TEST(AppWindows, NoFixedSizeWindowOffersAMaximiseButton) {
  // Each entry pairs a trace name with the accessor that opens the window. The name "update
  // window" is also the key for the single resizable case.
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
      {"main window", [] { return mainwindow(); }},
      {"About", [] { return aboutwindow(); }},
      {"Preferences", [] { return preferenceswindow(); }},
      {"normal table", [] { return normaltable(); }},
      {"t table", [] { return ttable(); }},
      {"expected values explanation", [] { return expectedexplanation(); }},
      {"data explanation", [] { return datawindow(); }},
      {"QuickCalc", [] { return quickcalcwindow(); }},
      {"update window", [] { return updatewindow(); }},
  };
  for (const auto& [what, open] : windows) {
    SCOPED_TRACE(what);
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    // Only the update window may differ in minimum and maximum size. For every window, the
    // maximise button is present exactly when the size is not fixed.
    const bool fixed = w->minimumSize() == w->maximumSize();
    EXPECT_EQ(fixed, std::string(what) != "update window");
    EXPECT_EQ(bool(w->windowFlags() & Qt::WindowMaximizeButtonHint), !fixed);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
  }
}

// The main window's control texts as its design gives them, before any "Open" event (the popups'
// first picks write some fields' starting values): a probe row numbered 0, created and opened
// first, reads them.
std::map<std::string, QString>& textsBeforeOpen() {
  // Filled by the probe row's open handler. It is cleared before each window is built, so a
  // main-window reading never answers for another window's control.
  static std::map<std::string, QString> texts;
  return texts;
}

std::vector<platform::Row> textProbeRows() {
  // The probe is a 1x1 canvas placed off the content area at (-100, -100), so it draws nothing
  // visible. Its open handler walks every control that exists at that moment and stores each one's
  // shown text under its name.
  return {platform::Row(0, platform::Kind::Canvas, "textprobe", -100, -100, 1, 1)
              .open([](platform::Window& w) {
                for (platform::Control* c : w.controls())
                  textsBeforeOpen()[c->name()] = shownText(*c);
              })};
}

const platform::Design& probedMainDesign() {
  // Built once, with the probe rows added, and kept for the test's comparison. That is why the
  // main window's expected count is the design's rows plus one.
  static const platform::Design design = forms::mainwindow::designRows({textProbeRows});
  return design;
}

class TextProbedMainWindow : public forms::mainwindow {
 public:
  // Passes the same extra rows to the base constructor, so the window it builds has exactly the
  // rows of probedMainDesign.
  TextProbedMainWindow() : forms::mainwindow(designRows({textProbeRows})) {}
};

// Every window, built afresh, is its design: one control per row in creation order, each of the
// row's kind and name, at the row's place in the window, in the row's page or box, showing the
// row's text in the row's font size. The counts pin the designs' sizes.
struct DesignedWindow {
  // Trace label naming the window under test.
  const char* what;
  // Returns a newly built window, so no earlier test's state leaks into the comparison.
  std::function<platform::Window*()> fresh;
  // Expected number of design rows, which is also the number of controls.
  std::size_t controls;
};

const std::vector<DesignedWindow>& designedWindows() {
  static const std::vector<DesignedWindow> all = {
      {"main window",
       [] {
         // The main window is not closed through its box here. The one in its slot is deleted, and
         // instance is given the slot together with the probed subclass, so the window built
         // carries the probe.
         delete mainwindowSlot().data();
         return platform::instance<forms::mainwindow, TextProbedMainWindow>(mainwindowSlot());
       },
       295 + 1},  // and the probe
      {"normal table", [] { return freshWindow(&normaltable); }, 7},
      {"t table", [] { return freshWindow(&ttable); }, 1},
      {"expected values explanation", [] { return freshWindow(&expectedexplanation); }, 3},
      {"data explanation", [] { return freshWindow(&datawindow); }, 0},
      {"About", [] { return freshWindow(&aboutwindow); }, 3},
      {"update window", [] { return freshWindow(&updatewindow); }, 4},
      {"Preferences", [] { return freshWindow(&preferenceswindow); }, 2},
      {"QuickCalc", [] { return freshWindow(&quickcalcwindow); }, 40},
  };
  return all;
}

TEST(AppWindows, EveryWindowIsBuiltFromItsOwnDesignRows) {
  for (const DesignedWindow& d : designedWindows()) {
    SCOPED_TRACE(d.what);
    // Only the main window has a probe. After clearing, every other window falls back to reading
    // its controls' current text.
    textsBeforeOpen().clear();
    platform::Window& w = *d.fresh();
    const platform::Design& design =
        w.className() == "mainwindow" ? probedMainDesign() : w.rowsDesign();
    const std::vector<const platform::Row*>& rows = design.rows();
    EXPECT_EQ(rows.size(), d.controls);
    // This is an ASSERT because the loop below indexes both lists in step; a size mismatch would
    // read past the end of one of them.
    ASSERT_EQ(w.controls().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const platform::Row& row = *rows[i];
      platform::Control& c = *w.controls()[i];
      SCOPED_TRACE("creation number " + std::to_string(row.number) + ": " + row.name);
      if (i > 0) {
        // Row numbers must rise strictly. With that order, index i of the rows and index i of the
        // controls describe the same creation step.
        EXPECT_LT(rows[i - 1]->number, row.number) << "rows out of creation order";
      }
      // On a name mismatch every later check would compare unrelated controls, so the window's
      // remaining checks are abandoned.
      ASSERT_EQ(c.name(), row.name) << "created out of creation order";
      EXPECT_EQ(&w.control(row.name), &c);
      EXPECT_EQ(c.kind(), row.kind);
      EXPECT_EQ(c.widget()->objectName(), QString::fromStdString(row.name));
      // A contextual menu has no fixed place or parent in the window.
      if (row.kind == platform::Kind::ContextualMenu) continue;  // placed where it pops up
      EXPECT_EQ(placed(w, c.widget()), QRect(row.left, row.top, row.width, row.height));
      EXPECT_EQ(c.widget()->parentWidget(), designParent(w, row));
      if (!showsText(row.kind)) continue;
      const auto before = textsBeforeOpen().find(row.name);
      // A text recorded by the probe wins over the current one, because open handlers such as the
      // popups' first picks may already have rewritten some fields.
      const QString text = before != textsBeforeOpen().end() ? before->second : shownText(c);
      EXPECT_EQ(text.toStdString(), designText(row).toStdString());
      const QFont font = textFont(c);
      // A font size of 0 or less in the row means the design gives no size, so only boldness is
      // checked then.
      if (row.fontPixelSize > 0) {
        EXPECT_EQ(font.pixelSize(), row.fontPixelSize);
      }
      EXPECT_EQ(font.bold(), row.bold);
    }
  }
  delete mainwindowSlot().data();  // the probed one
}

// Returns an invalid QSize for a missing picture. An image's size is never negative, so the
// backdrop comparisons fail instead of matching two empty sizes.
QSize pictureSize(platform::Picture* p) { return p ? p->image.size() : QSize(); }

// ---------------------------------------------------------------------------------------------
// Normal-distribution table

forms::mainwindow& mainWindow() { return *::mainwindow(); }

// Tab indexes count from 0; the case comments below name the tab each index selects.
void showTab(int tab) { mainWindow().tabPanel("TabPanel1").setValue(tab); }

TEST(NormalTable, IsBuiltFromItsDesignOnTheNegativePage) {
  forms::normaltable* w = freshWindow(&normaltable);
  expectFrame(*w, "normaltable", "Normal Distribution Table", QSize(723, 604));
  EXPECT_EQ(w->label("StaticText1").text(), "Enter Z-Value:");
  EXPECT_EQ(w->button("PushButton2").caption(), "Close");
  platform::PagePanel& pages = w->pagePanel("PagePanel1");
  // Two pages, with the negative-values page, index 0, in front when the window is created.
  EXPECT_EQ(pages.pageCount(), 2);
  EXPECT_EQ(pages.value(), 0);
  EXPECT_EQ(w->canvas("Canvas1").parentWidget(), pages.page(0));
  EXPECT_EQ(w->canvas("Canvas2").parentWidget(), pages.page(1));
  // Both pictures are asked for at creation, though only the negative page shows.
  EXPECT_EQ(w->canvas("Canvas1").backdrop().size(),
            pictureSize(platform::picture("tablenegative")));
  EXPECT_EQ(w->canvas("Canvas2").backdrop().size(),
            pictureSize(platform::picture("tablepositive")));
  EXPECT_FALSE(w->canvas("Canvas1").backdrop().isNull());
  // Each canvas's visibility follows the page in front, so only Canvas1 shows at first.
  EXPECT_TRUE(w->canvas("Canvas1").isVisibleTo(w));
  EXPECT_FALSE(w->canvas("Canvas2").isVisibleTo(w));
  EXPECT_EQ(w->canvas("Canvas1").focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(w->label("StaticText1").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  // PushButton2 is the one the Return key presses; the toggle button is not.
  EXPECT_TRUE(w->button("PushButton2").pressedByReturn());
  EXPECT_FALSE(w->button("PushButton1").pressedByReturn());
}

TEST(NormalTable, ToggleShowsTheOtherPageAndNamesTheHiddenOne) {
  // presses is how many times the toggle is pushed; page and caption are what must follow.
  struct Case {
    int presses;
    int page;
    const char* caption;
  };
  // Odd counts leave page 1 in front and even counts page 0. The caption always names the page
  // that is hidden; for example, one press shows page 1 and offers "Show Negative Values".
  const std::vector<Case> cases = {
      {1, 1, "Show Negative Values"},
      {2, 0, "Show Positive Values"},
      {3, 1, "Show Negative Values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses);
    // Every case starts from a new window on page 0, so the press counts are absolute.
    forms::normaltable* w = freshWindow(&normaltable);
    for (int i = 0; i < c.presses; ++i) w->button("PushButton1").push();
    EXPECT_EQ(w->pagePanel("PagePanel1").value(), c.page);
    EXPECT_EQ(w->button("PushButton1").caption(), QString::fromLatin1(c.caption));
    EXPECT_EQ(w->canvas("Canvas2").isVisibleTo(w), c.page == 1);
  }
}

// Records every text written into a main-window field.
struct FieldLog {
  // guard is the connection's context object. When the FieldLog is destroyed, guard goes with it
  // and Qt drops the connection, so the lambda never touches a dead this. Members are built before
  // the constructor body runs, so guard already exists when the connection is made.
  explicit FieldLog(const char* name) {
    QObject::connect(&mainWindow().edit(name), &QLineEdit::textChanged, &guard,
                     [this](const QString& t) { texts << t; });
  }
  QObject guard;
  QStringList texts;
};

TEST(NormalTable, EveryKeystrokeGoesToTheFieldOfTheTabInFront) {
  struct Case {
    int tab;
    const char* target;
    const char* untouched;
  };
  // Only tab 7 sends the table's z to hzvalue. Every other tab listed sends it to intervalz.
  const std::vector<Case> cases = {
      {0, "intervalz", "hzvalue"},  // Combinatorics
      {3, "intervalz", "hzvalue"},  // Probability (Time)
      {5, "intervalz", "hzvalue"},  // Confidence Intervals
      {6, "intervalz", "hzvalue"},  // Data Analysis
      {7, "hzvalue", "intervalz"},  // Hypothesis Testing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    // Both fields are preset before the logs are attached, so these writes are not recorded and
    // "0.5" shows whether the untouched field stayed as it was.
    mainWindow().edit("intervalz").setText("0.5");
    mainWindow().edit("hzvalue").setText("0.5");
    showTab(c.tab);
    forms::normaltable* w = freshWindow(&normaltable);
    FieldLog target(c.target), other(c.untouched);
    QTest::keyClicks(&w->edit("EditField1"), "1.96");
    // Each keystroke copies the table's whole text, so four keys give four growing texts.
    EXPECT_EQ(target.texts, QStringList({"1", "1.", "1.9", "1.96"}));
    EXPECT_TRUE(other.texts.isEmpty());
    EXPECT_EQ(mainWindow().edit(c.untouched).text(), "0.5");
    // Copied as it stands, not a number included; an emptied field empties the target.
    w->edit("EditField1").setText(" abc");
    EXPECT_EQ(mainWindow().edit(c.target).text(), " abc");
    // The table's field holds as much as any line edit.
    const QString longText(32767, QChar('7'));
    w->edit("EditField1").setText(longText);
    EXPECT_EQ(w->edit("EditField1").text(), longText);
    w->edit("EditField1").selectAll();
    QTest::keyClick(&w->edit("EditField1"), Qt::Key_Backspace);
    // Deleting the whole selection leaves the table field empty, and that empty text is copied
    // too.
    EXPECT_EQ(mainWindow().edit(c.target).text(), "");
  }
}

TEST(NormalTable, ConfidenceIntervalFollowsEachKeystrokeEvenOnAnotherTab) {
  forms::mainwindow& m = mainWindow();
  // With sigma 1, n 1 and average 10, the expected bounds below are 10 plus the typed z: "1" gives
  // 11 and "1.96" gives 11.96.
  m.edit("intervalz").setText("");
  m.edit("intervalsigma").setText("1");
  m.edit("intervaln").setText("1");
  m.edit("intervalaverage").setText("10");
  showTab(0);  // Combinatorics: the interval tool is on a hidden tab
  forms::normaltable* w = freshWindow(&normaltable);
  QStringList upper;
  QObject guard;
  // This connection is made after the tool's own one, and Qt calls slots in connection order. So
  // intervaltwo is read only after the tool has recomputed it for the new z.
  QObject::connect(&m.edit("intervalz"), &QLineEdit::textChanged, &guard,
                   [&] { upper << m.edit("intervaltwo").text(); });
  // The tool's own handler runs first: each entry is the bound for that keystroke's z.
  QTest::keyClicks(&w->edit("EditField1"), "1.96");
  // One textChanged per keystroke; "1." reads as z 1 and so repeats 11.
  ASSERT_EQ(upper.size(), 4);
  const std::vector<double> expected = {11, 11, 11.9, 11.96};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(upper[i].toDouble(), expected[i], 1e-9) << upper[i].toStdString();
}

TEST(NormalTable, HypothesisResultsWaitForTheCheckButton) {
  forms::mainwindow& m = mainWindow();
  // Sentinel texts. Typing in the table must not recompute the hypothesis results.
  m.label("zvalnum").setText("z = 9");
  m.label("hcalctext").setText("before");
  showTab(7);
  forms::normaltable* w = freshWindow(&normaltable);
  QTest::keyClicks(&w->edit("EditField1"), "2.5");
  EXPECT_EQ(m.edit("hzvalue").text(), "2.5");
  EXPECT_EQ(m.label("zvalnum").text(), "z = 9");
  EXPECT_EQ(m.label("hcalctext").text(), "before");
}

TEST(NormalTable, SwitchingTabsBetweenKeystrokesSendsTheNextTextElsewhere) {
  mainWindow().edit("intervalz").setText("");
  mainWindow().edit("hzvalue").setText("");
  showTab(5);
  forms::normaltable* w = freshWindow(&normaltable);
  // With tab 5 in front, the first key lands in intervalz as "2". The table field then holds "25"
  // after the second key, and since the whole text is copied, hzvalue gets "25" while intervalz
  // keeps "2".
  QTest::keyClick(&w->edit("EditField1"), Qt::Key_2);
  showTab(7);
  QTest::keyClick(&w->edit("EditField1"), Qt::Key_5);
  EXPECT_EQ(mainWindow().edit("intervalz").text(), "2");
  EXPECT_EQ(mainWindow().edit("hzvalue").text(), "25");
}

// The ways of hiding the table; each keeps the window and its state.
struct HideWay {
  // Trace label.
  const char* name;
  // Hides the given window by one route. Each route must keep the window alive with its state.
  std::function<void(QWidget*)> hide;
};

std::vector<HideWay> hideWays(const char* closeButton) {
  // Choosing Close Window works on the window in front, hence bringToFront first.
  std::vector<HideWay> ways = {
      {"Close Window",
       [](QWidget* w) {
         bringToFront(w);
         platform::chooseMenuItem(QStringLiteral("FileCloseWindow"));
       }},
  };
  // Only windows with a close button of their own get the second way; a null name leaves just the
  // menu item.
  if (closeButton)
    ways.push_back({"Close button", [closeButton](QWidget* w) {
                      // The accessor hands over a plain QWidget, so it is cast back to reach the
                      // design's buttons by name.
                      static_cast<platform::Window*>(w)->button(closeButton).push();
                    }});
  return ways;
}

TEST(NormalTable, HidingKeepsPageCaptionAndTextAndTheCloseBoxStartsAfresh) {
  // Tab 5 routes the table's text to intervalz. The test checks only the table's own state.
  showTab(5);
  for (const HideWay& way : hideWays("PushButton2")) {
    SCOPED_TRACE(way.name);
    forms::normaltable* w = freshWindow(&normaltable);
    w->button("PushButton1").push();
    w->edit("EditField1").setText("1.64");
    way.hide(w);
    EXPECT_FALSE(w->isVisible());
    // This is an ASSERT because the visibility and state checks that follow would otherwise be
    // made on a stale pointer.
    ASSERT_EQ(normaltable(), w) << "the hidden window is the live one";
    normaltable()->setVisible(true);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pagePanel("PagePanel1").value(), 1);
    EXPECT_EQ(w->button("PushButton1").caption(), "Show Negative Values");
    EXPECT_EQ(w->edit("EditField1").text(), "1.64");
    // Opening it while it is visible changes nothing either.
    normaltable()->setVisible(true);
    EXPECT_EQ(w->pagePanel("PagePanel1").value(), 1);
    // Showing it again must not create a second window.
    EXPECT_EQ(liveWindowsNamed("normaltable"), 1);
  }
  // Only the close box discards the window. The next accessor call then builds one with the
  // design's first page, caption and empty field.
  closeWithBox(normaltable());
  EXPECT_EQ(liveWindowsNamed("normaltable"), 0);
  forms::normaltable* fresh = normaltable();
  EXPECT_TRUE(fresh->isVisible());
  EXPECT_EQ(fresh->pagePanel("PagePanel1").value(), 0);
  EXPECT_EQ(fresh->button("PushButton1").caption(), "Show Positive Values");
  EXPECT_EQ(fresh->edit("EditField1").text(), "");
}

TEST(NormalTable, ReturnPressesClose) {
  forms::normaltable* w = freshWindow(&normaltable);
  bringToFront(w);
  // Focus sits on the toggle, yet Return still triggers PushButton2, which hides the window
  // instead of closing it; the same window is returned afterwards.
  w->button("PushButton1").setFocus();
  QTest::keyClick(w, Qt::Key_Return);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(normaltable(), w);
}

// ---------------------------------------------------------------------------------------------
// Student t table and the explanation windows

TEST(TTable, PictureFillsTheWholeWindow) {
  forms::ttable* w = freshWindow(&ttable);
  expectFrame(*w, "ttable", "Student T-Table", QSize(936, 563));
  // The canvas fills the content area, from its origin to its full size.
  EXPECT_EQ(placed(*w, "Canvas1"), w->content()->rect());
  EXPECT_FALSE(w->canvas("Canvas1").backdrop().isNull());
  EXPECT_EQ(w->canvas("Canvas1").backdrop().size(),
            pictureSize(platform::picture("studentttable")));
  EXPECT_EQ(w->canvas("Canvas1").focusPolicy(), Qt::NoFocus);
}

TEST(ExpectedExplanation, PictureAboveTheExplanationInItsBox) {
  forms::expectedexplanation* w = freshWindow(&expectedexplanation);
  expectFrame(*w, "expectedexplanation", "Expected Method Equations", QSize(477, 428));
  // The help panel's explanation of the method, ending in a line break.
  EXPECT_EQ(w->label("StaticText1").text(),
            QString::fromUtf8(mainwindow_handlers::kExpectedMethodExplanation) + QChar(0x0D));
  EXPECT_EQ(w->label("StaticText1").parentWidget(), &w->groupBox("GroupBox1"));
  EXPECT_TRUE(w->label("StaticText1").wordWrap());
  EXPECT_EQ(w->label("StaticText1").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(w->label("StaticText1").textColour(), kBlack);
  EXPECT_EQ(w->canvas("Canvas1").backdrop().size(),
            pictureSize(platform::picture("expectedgraphic")));
  EXPECT_FALSE(w->canvas("Canvas1").backdrop().isNull());
}

TEST(DataWindow, ShowsItsPictureAsTheWindowBackgroundWithoutControls) {
  forms::datawindow* w = freshWindow(&datawindow);
  expectFrame(*w, "datawindow", "Data Analysis", QSize(364, 303));
  // The window draws its picture without a single control.
  EXPECT_TRUE(w->controls().empty());
  platform::Picture* picture = platform::picture("dataanaylsisgraphic");
  ASSERT_NE(picture, nullptr);
  const QImage expected = picture->drawable().convertToFormat(QImage::Format_RGB32);
  const QImage shown = w->content()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Only the overlap of the two images is compared. Asserting it is non-empty keeps a zero-size
  // grab from passing with no pixels checked.
  const QSize common = expected.size().boundedTo(shown.size());
  ASSERT_FALSE(common.isEmpty());
  int differing = 0;
  // Every seventh pixel in each direction is sampled, which is enough to catch a missing or
  // shifted background.
  for (int y = 0; y < common.height(); y += 7)
    for (int x = 0; x < common.width(); x += 7)
      if (shown.pixel(x, y) != expected.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}

// On a device of pixel ratio 2 (a HiDPI screen) the program's own pictures are drawn from their
// renderings at twice the size, pixel for pixel; at 1 from the pictures themselves. The t table
// shows a canvas's path and the odd file name, the data window a window background's.
TEST(PicturesAtPixelRatio, TwoDrawsTheAt2xFileAndOneThePicture) {
  struct Case {
    const char* what;
    std::function<QWidget*()> widget;
    // File name relative to the resources folder.
    const char* file;
    // Passed to QImageReader as the format. It is needed where the file's suffix does not name a
    // format; null lets the reader work it out.
    const char* format;
  };
  const Case cases[] = {
      {"t table", [] { return &freshWindow(&ttable)->canvas("Canvas1"); }, "student-t-table.png_1",
       "PNG"},
      {"normal table", [] { return &freshWindow(&normaltable)->canvas("Canvas1"); },
       "tablenegative.png", nullptr},
      {"data window", [] { return freshWindow(&datawindow)->content(); }, "dataanaylsisgraphic.png",
       nullptr},
  };
  const QDir resources(platform::resourcesFolder());
  for (const Case& c : cases) {
    QWidget* widget = c.widget();
    for (const qreal ratio : {1.0, 2.0}) {
      SCOPED_TRACE(std::string(c.what) + (ratio > 1 ? " at 2" : " at 1"));
      const QString path = resources.filePath(c.file);
      // At ratio 2 the file named by sharperPathOf is read, and at ratio 1 the file itself.
      QImageReader reader(ratio > 1 ? platform::sharperPathOf(path) : path, c.format);
      const QImage expected = reader.read().convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(expected.isNull()) << reader.fileName().toStdString();
      // The expected image must be the widget's size scaled by the ratio; for example, a 100x50
      // widget needs a 200x100 image at ratio 2.
      ASSERT_EQ(expected.size(), widget->size() * ratio);

      QImage drawn(widget->size() * ratio, QImage::Format_RGB32);
      // With the ratio set, render paints in logical coordinates, and each logical pixel covers
      // ratio x ratio image pixels. Every image pixel is then compared.
      drawn.setDevicePixelRatio(ratio);
      widget->render(&drawn);
      int differing = 0;
      for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
          if (drawn.pixel(x, y) != expected.pixel(x, y)) ++differing;
      EXPECT_EQ(differing, 0);
    }
  }
}

struct ReferenceWindow {
  const char* className;
  std::function<platform::Window*()> open;
  // False only for the expected-method window, which leaves Close Window to other handlers and
  // stays visible.
  bool hidesOnCloseWindow;
};

const std::vector<ReferenceWindow>& referenceWindows() {
  static const std::vector<ReferenceWindow> all = {
      {"normaltable", [] { return normaltable(); }, true},
      {"ttable", [] { return ttable(); }, true},
      {"expectedexplanation", [] { return expectedexplanation(); }, false},
      {"datawindow", [] { return datawindow(); }, true},
      {"aboutwindow", [] { return aboutwindow(); }, true},
  };
  return all;
}

TEST(ReferenceWindows, CloseWindowHidesAllButTheExpectedMethodWindow) {
  for (const ReferenceWindow& r : referenceWindows()) {
    SCOPED_TRACE(r.className);
    // Closing through the box first makes the next open return a new window, so each check starts
    // from creation.
    closeWithBox(r.open());
    platform::Window* w = r.open();
    bringToFront(w);
    // The window's own handler for the menu item is what hides it. Its presence must match the
    // flag.
    EXPECT_EQ(platform::hasMenuHandler(QStringLiteral("FileCloseWindow"), w), r.hidesOnCloseWindow);
    platform::chooseMenuItem(QStringLiteral("FileCloseWindow"));
    EXPECT_EQ(w->isVisible(), !r.hidesOnCloseWindow);
    // Hiding, or ignoring the command, must keep the same window instance.
    ASSERT_EQ(r.open(), w) << "hiding keeps the window";
    // Shown again so later tests find it visible.
    w->setVisible(true);
    EXPECT_TRUE(w->isVisible());
  }
}

TEST(ReferenceWindows, ControlWShortcutReachesTheWindowInFront) {
  // Ctrl+W works through the main window's menu bar, so the main window must be shown.
  mainWindow().setVisible(true);  // it carries the menu bar with the shortcuts
  for (const ReferenceWindow& r : referenceWindows()) {
    SCOPED_TRACE(r.className);
    platform::Window* w = r.open();
    bringToFront(w);
    // The shortcut must act only on the window in front, not on the main window behind it.
    QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(w->isVisible(), !r.hidesOnCloseWindow);
    EXPECT_TRUE(mainWindow().isVisible()) << "only the window in front is hidden";
  }
}

TEST(ReferenceWindows, OpeningWhileOpenHiddenOrClosedEndsWithOneVisibleWindow) {
  // Three starting states. A closed window makes the accessor build a new one, while an open or
  // hidden one is reused.
  const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> states = {
      {"open", [](QWidget*) {}},
      {"hidden", [](QWidget* w) { w->setVisible(false); }},
      {"closed", [](QWidget* w) { closeWithBox(w); }},
  };
  for (const ReferenceWindow& r : referenceWindows()) {
    for (const auto& [state, reach] : states) {
      SCOPED_TRACE(std::string(r.className) + " " + state);
      reach(r.open());
      r.open()->setVisible(true);
      // Whatever the state, exactly one window of the class is left, and it is visible.
      EXPECT_EQ(liveWindowsNamed(r.className), 1);
      EXPECT_TRUE(r.open()->isVisible());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// About window

QPlainTextEdit& aboutText(platform::Window& w) {
  // Looks the field up by object name as a QPlainTextEdit. It throws instead of returning null;
  // googletest reports an exception escaping a test as a failure.
  auto* t = w.findChild<QPlainTextEdit*>(QStringLiteral("EditField1"));
  if (!t) throw std::runtime_error("no EditField1");
  return *t;
}

TEST(AboutWindow, IsBuiltFromItsDesign) {
  forms::aboutwindow* w = freshWindow(&aboutwindow);
  expectFrame(*w, "aboutwindow", "About", QSize(645, 439));
  EXPECT_EQ(w->button("PushButton1").caption(), "Mail Support");
  EXPECT_EQ(w->button("PushButton2").caption(), "Visit the Website");
  QPlainTextEdit& text = aboutText(*w);
  EXPECT_EQ(&text, w->control("EditField1").widget());
  EXPECT_TRUE(text.isReadOnly());
  EXPECT_EQ(text.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(text.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(text.palette().color(QPalette::Text), QColor(51, 51, 51));
  EXPECT_EQ(text.palette().color(QPalette::Base), QColor(204, 204, 204));
  // 10 pixels, as every control's text size is given in pixels.
  EXPECT_EQ(text.font().pixelSize(), 10);
  // The About picture lies behind everything.
  platform::Picture* picture = platform::picture("aboutbox");
  ASSERT_NE(picture, nullptr);
  const QImage shown = w->content()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage expected = picture->drawable().convertToFormat(QImage::Format_RGB32);
  // Two sample points are enough to show the picture drawn behind the controls at its own
  // position.
  EXPECT_EQ(shown.pixel(5, 5), expected.pixel(5, 5));
  EXPECT_EQ(shown.pixel(300, 100), expected.pixel(300, 100));
}

TEST(AboutWindow, TextHoldsVersionHistoryAndThreeQuotationsFarBelow) {
  forms::aboutwindow* w = freshWindow(&aboutwindow);
  // The design's text is kept in the "designText" property with carriage returns between lines and
  // no line feeds.
  const QString design = aboutText(*w).property("designText").toString();
  EXPECT_FALSE(design.contains(QChar('\n')));
  EXPECT_FALSE(design.endsWith(QChar(0x0D))) << "no break after the last line";
  const QStringList lines = design.split(QChar(0x0D));
  ASSERT_EQ(lines.size(), 49);
  const std::vector<std::pair<int, QString>> fixed = {
      {1, "Version 1.2"},
      {3, "Quorvane - A tool to do Statistics."},
      {5, "1/15/2009 (v1.2)"},
      {7, QString::fromUtf8("\u2022 Utility Update")},
      {9, "9/15/2008 (v1.1)"},
      {11, QString::fromUtf8("\u2022 Recompiled for improved performance & responsiveness")},
      {13, "2/5/2008 (v1.0)"},
      {15, QString::fromUtf8("\u2022 Initial Release")},
  };
  for (const auto& [line, text] : fixed) {
    SCOPED_TRACE(line);
    EXPECT_EQ(lines[line - 1], text);
  }
  std::vector<int> empty = {2, 4, 6, 8, 10, 12, 14, 46, 48};
  for (int line = 16; line <= 44; ++line) empty.push_back(line);
  for (int line : empty) {
    SCOPED_TRACE(line);
    EXPECT_EQ(lines[line - 1], "");
  }
  for (int line : {45, 47, 49}) {
    SCOPED_TRACE(line);
    const QString q = lines[line - 1];
    EXPECT_TRUE(q.startsWith('"'));
    // The quotation closes with a quote mark followed by " ~ ". end above 1 means at least one
    // character lies inside the quotes, and a size beyond end + 4 means text follows the
    // four-character separator.
    const int end = q.indexOf(QStringLiteral("\" ~ "));
    ASSERT_GT(end, 1);
    EXPECT_GT(q.size(), end + 4) << "a source follows the tilde";
  }
  EXPECT_TRUE(lines[44].contains(QStringLiteral("statistics"), Qt::CaseInsensitive));
  EXPECT_TRUE(lines[48].contains(QStringLiteral("Probability"), Qt::CaseInsensitive));
  // Shown with real line breaks, the same 49 lines.
  EXPECT_EQ(aboutText(*w).toPlainText().split('\n'), lines);
}

TEST(AboutWindow, TextCannotBeEditedButScrollsToTheQuotations) {
  forms::aboutwindow* w = freshWindow(&aboutwindow);
  bringToFront(w);
  QPlainTextEdit& text = aboutText(*w);
  const QString before = text.toPlainText();
  text.setFocus();
  QTest::keyClicks(&text, "xyz");
  QTest::keyClick(&text, Qt::Key_Backspace);
  QTest::keyClick(&text, Qt::Key_Return);
  // The field is read-only: typed characters, Backspace and Return leave its text unchanged.
  EXPECT_EQ(text.toPlainText(), before);
  // The field opens on the first lines; the quotations lie below its fold.
  QScrollBar* bar = text.verticalScrollBar();
  EXPECT_EQ(bar->value(), 0);
  // A point near the viewport's top-left corner lies in the first visible block, which gives the
  // block at the top of the view.
  EXPECT_EQ(text.cursorForPosition(QPoint(2, 2)).blockNumber(), 0);
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  // After scrolling to the end, the top block is past the first 15 lines, the version history.
  EXPECT_GT(text.cursorForPosition(QPoint(2, 2)).blockNumber(), 15) << "scrolled past the history";
  QTextCursor last(text.document()->lastBlock());
  // The last quotation, the final block, lies wholly inside the visible area at the bottom.
  EXPECT_TRUE(text.viewport()->rect().contains(text.cursorRect(last)));
}

TEST(AboutWindow, ButtonsHandTheWebsiteAndSupportAddressesToTheSystemAndStayOpen) {
  struct Case {
    const char* button;
    const char* url;
  };
  const std::vector<Case> cases = {
      {"PushButton1", "mailto:support@quorvane.example"},
      {"PushButton2", "http://www.quorvane.example/"},
  };
  forms::aboutwindow* w = freshWindow(&aboutwindow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Cleared before each push, so the recorder must hold exactly the one URL the button hands to
    // the system.
    platform::recorder().clear();
    w->button(c.button).push();
    EXPECT_EQ(platform::recorder().urls, QStringList({c.url}));
    EXPECT_TRUE(w->isVisible());
    // The buttons neither hide the window nor replace it.
    EXPECT_EQ(aboutwindow(), w);
  }
}

// ---------------------------------------------------------------------------------------------
// The menu commands that open these windows

TEST(ReferenceWindows, MenuCommandsBringBackTheSameWindowOrAFreshOne) {
  struct Case {
    const char* item;
    const char* className;
    std::function<platform::Window*()> open;
  };
  const std::vector<Case> cases = {
      {"FileNormalTable", "normaltable", [] { return normaltable(); }},
      {"FeaturesStudentTTable", "ttable", [] { return ttable(); }},
      {"FileAboutQuorvane", "aboutwindow", [] { return aboutwindow(); }},
  };
  mainWindow().setVisible(true);
  // The menu items below are reached through these handlers, so they are bound here again.
  shell::ApplicationAddMenuHandlers();  // start-up's binding; binding again replaces it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    platform::Window* w = c.open();
    bringToFront(w);
    // All three windows hide on Close Window, so this ASSERT guards the checks on the hidden
    // window that follow.
    platform::chooseMenuItem(QStringLiteral("FileCloseWindow"));
    ASSERT_FALSE(w->isVisible());
    // The main window is brought to the front so the menu command comes from it, not from the
    // hidden window.
    bringToFront(&mainWindow());
    platform::chooseMenuItem(QString::fromLatin1(c.item));
    EXPECT_TRUE(w->isVisible()) << "the hidden window comes back";
    EXPECT_EQ(c.open(), w);
    // After the close box, the same menu command must create one new, visible window.
    closeWithBox(w);
    platform::chooseMenuItem(QString::fromLatin1(c.item));
    EXPECT_EQ(liveWindowsNamed(c.className), 1);
    EXPECT_TRUE(c.open()->isVisible());
  }
}

}  // namespace
