// The "Probability (Time)" tab through the real main window: the geometric and negative binomial
// distributions, typed into as the user does.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "calculators/probfields.h"
#include "main_window_fixture.h"
#include "numbers/numbertext.h"
#include "platform/design.h"
#include "platform/resourcefiles.h"

namespace {

class ProbabilityTimeTab : public mwtest::MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
    // Page 3 of TabPanel1 is the time tab.
    win->tabPanel("TabPanel1").setValue(3);
  }
};

// The sum selectors' opening state is checked in test_mainwindow_sharedrules.cpp.
TEST_F(ProbabilityTimeTab, OpensWithEveryFieldEmptyAndItsPictures) {
  EXPECT_EQ(win->canvas("Canvas6").backdrop().toImage(),
            platform::pictureNamed("geometricgraphic")().pixmap().toImage());
  EXPECT_EQ(win->canvas("Canvas7").backdrop().toImage(),
            platform::pictureNamed("negativebinomialgraphic")().pixmap().toImage());
  EXPECT_FALSE(win->canvas("Canvas6").backdrop().isNull());
  // Each input and result field of both distributions starts empty, black and enabled.
  for (const char* name : {"geop", "geok", "geokprime", "georesult", "negp", "negr", "negk",
                           "negkprime", "negresult"}) {
    EXPECT_EQ(text(name), "") << name;
    EXPECT_EQ(colour(name), kBlack) << name;
    EXPECT_TRUE(field(name).isEnabled()) << name;
  }
  EXPECT_EQ(field("georesult").editClass(), "redclass");
  EXPECT_EQ(field("negresult").editClass(), "redclass");
  EXPECT_EQ(win->label("StaticText47").textUtf8(), "rth sucess on kth trial:");
}

// p is the success probability, k the trial, and k' the upper end when row 1 sums. Row 0 gives the
// single term (1 − p)^(k−1)·p.
struct GeoCase {
  const char *p, *k, *kprime;
  int row;
  double expected;
  Rgb colour;
};

TEST_F(ProbabilityTimeTab, GeometricFirstSuccessOnTrialK) {
  // Case check: p = 0.5, k = 3 gives 0.5²·0.5 = 0.125. k' = 3.5 sums trials 1 to 4, giving 1 −
  // 1/16 = 0.9375. k = 2.5 gives 0.25^1.5 · 0.75 = 0.09375.
  const std::vector<GeoCase> cases = {
      {"0.5", "3", "", 0, 0.125, kBlack},
      {"0.5", "1", "3", 1, 0.875, kBlack},
      {"0.5", "1", "3.5", 1, 0.9375, kBlack},  // the last whole trial below k' + 1
      {"0.5", "4", "3", 1, 0.0, kBlack},
      {"0.5", "2", "", 1, 0.0, kBlack},
      // No first success before trial 1.
      {"0.5", "0", "", 1, 0.0, kBlack},
      {"0.5", "0", "", 0, 0.0, kBlack},
      {"0.5", "-2", "2", 1, 0.75, kBlack},
      {"2", "2", "", 0, -2.0, kRed},
      {"0.75", "2.5", "", 0, 0.09375, kBlack},             // a fractional k is used as it is
      {"0.75", "2.5", "3", 1, 0.1875 + 0.046875, kBlack},  // the sum starts from the whole k
  };
  // The selector and k' are set first. The last typed field, k, therefore recomputes with the
  // whole case in place.
  for (const GeoCase& c : cases) {
    SCOPED_TRACE(c.p);
    win->popup("geopop").setListIndex(c.row);
    type("geokprime", c.kprime);
    type("geop", c.p);
    type("geok", c.k);
    EXPECT_NEAR(value("georesult"), c.expected, 1e-12) << c.p << " " << c.k << " " << c.kprime;
    EXPECT_EQ(colour("georesult"), c.colour) << c.p << " " << c.k;
  }
}

TEST_F(ProbabilityTimeTab, ProbabilityAboveOneIsRedAndStillUsed) {
  type("geok", "2");
  // k = 2, p = 1.5: (1 − 1.5)·1.5 = −0.75, red. p = 0.5 then gives 0.5·0.5 = 0.25.
  type("geop", "1.5");
  EXPECT_EQ(colour("geop"), kRed);
  EXPECT_EQ(text("georesult"), "-0.75");
  EXPECT_EQ(colour("georesult"), kRed);
  type("geop", "0.5");
  EXPECT_EQ(colour("geop"), kBlack);
  EXPECT_EQ(text("georesult"), "0.25");

  type("negr", "1");
  type("negk", "1");
  // r = 1, k = 1: C(0,0)·p·(1 − p)^0 = −0.5. The geometric field's colour is not touched.
  type("negp", "-0.5");
  EXPECT_EQ(colour("negp"), kRed);
  EXPECT_EQ(text("negresult"), "-0.5");
  EXPECT_EQ(colour("negresult"), kRed);
  EXPECT_EQ(colour("geop"), kBlack);
}

struct NegCase {
  const char *p, *r, *k, *kprime;
  int row;
  // Kept as text so that calc::probabilityColour can derive the expected colour from the same
  // string.
  const char* expected;
};

TEST_F(ProbabilityTimeTab, NegativeBinomialRthSuccessOnTrialK) {
  // Case check: p = 0.5, r = 3, k = 5 gives C(4,2)·0.5^5 = 6/32 = 0.1875. The sum over k = 2..4
  // with r = 2 is 0.25 + 0.25 + 0.1875 = 0.6875.
  const std::vector<NegCase> cases = {
      {"0.5", "3", "5", "", 0, "0.1875"},
      {"0.3", "2", "2", "", 0, "0.09"},
      {"0.3", "1", "4", "", 0, "0.1029"},  // r = 1: the geometric term
      {"0.5", "2", "2", "4", 1, "0.6875"},
      {"0.5", "2", "4", "2", 1, "0"},
      // The third success cannot come before the third trial.
      {"0.5", "3", "2", "", 0, "0"},
      {"0.5", "3", "1", "3", 1, "0.125"},
      // k! overflows, yet the term is ordinary: C(171, 9) / 2^172 and 1 / 2^172, from exact
      // rational arithmetic.
      {"0.5", "10", "172", "", 0, "4.64578050127997e-38"},
      {"0.5", "1", "172", "", 0, "1.67047794380762e-52"},
      // A spread of 3e22: from the mean up to past every count, mpmath's 0.4999999945636163.
      {"1e-15", "1e15", "1e30", "1e308", 1, "0.499999994563616"},
  };
  for (const NegCase& c : cases) {
    SCOPED_TRACE(c.r);
    win->popup("negpop").setListIndex(c.row);
    type("negkprime", c.kprime);
    type("negp", c.p);
    type("negr", c.r);
    type("negk", c.k);
    const double expected = numbers::val(c.expected);
    // The tolerance is relative, 1e-12 of the expected value, so tiny results such as 1e-52 are
    // still checked. An expected zero gets an absolute 1e-12 instead.
    const double tolerance = expected == 0.0 ? 1e-12 : 1e-12 * std::abs(expected);
    EXPECT_NEAR(value("negresult"), expected, tolerance) << c.r << " " << c.k << " " << c.kprime;
    EXPECT_EQ(colour("negresult"), calc::probabilityColour(c.expected)) << c.r << " " << c.k;
  }
}

// Row 0 hides k' but keeps its value, so it shows the single term 0.5 for k = 1. Returning to row
// 1 sums 1 to 2 again, giving 0.75.
TEST_F(ProbabilityTimeTab, HiddenUpperBoundIsUsedAgainBySumFrom) {
  win->popup("geopop").setListIndex(1);
  type("geop", "0.5");
  type("geok", "1");
  type("geokprime", "2");
  ASSERT_EQ(text("georesult"), "0.75");
  win->popup("geopop").setListIndex(0);
  EXPECT_EQ(text("georesult"), "0.5");
  win->popup("geopop").setListIndex(1);
  EXPECT_EQ(text("georesult"), "0.75");
}

TEST_F(ProbabilityTimeTab, TabKeyReachesTheUpperBoundBeforeK) {
  win->popup("geopop").setListIndex(1);
  win->popup("negpop").setListIndex(1);
  // The window is made active because keyboard focus is given only within the active window, so
  // hasFocus could not report the moves otherwise.
  win->activateWindow();
  QApplication::setActiveWindow(win);
  for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
           {"geokprime", "geok"}, {"geok", "geopop"}, {"negkprime", "negk"}, {"negk", "negpop"}}) {
    field(from).setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field(from).hasFocus()) << from;
    // Each Tab must go from k' to k and from k to its selector, on both distributions.
    QTest::keyClick(&field(from), Qt::Key_Tab);
    EXPECT_TRUE(win->control(to).widget()->hasFocus()) << from << " -> " << to;
  }
}

}  // namespace
