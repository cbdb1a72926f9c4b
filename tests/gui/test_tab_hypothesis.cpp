// The "Hypothesis Testing" tab in the real main window: type and direction with their labels,
// the critical value by level and direction, and the verdict of "Check if Ho is rejected".
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include <string>

#include "main_window_fixture.h"
#include "mainwindow/referencewindows.h"
#include "platform/resourcefiles.h"

namespace {

// The tab index the suite opens on once and the opening test reopens on.
constexpr int kHypothesisTab = 7;

// The exact texts expected in explanationtext, one per type (mean μ or proportion p) and
// direction. The two-sided texts end in a space that EXPECT_EQ compares too.
const char* const kMeanGreater =
    "To test Ho: μ = μo versus H1: μ > μo at the level of significance, reject Ho if z ≥ zα";
const char* const kMeanLess =
    "To test Ho: μ = μo versus H1: μ < μo at the level of significance, reject Ho if z ≤ -zα";
const char* const kMeanUnequal =
    "To test Ho: μ = μo versus H1: μ ≠ μo at the level of significance, reject Ho if z ≤ -zα/2 or "
    "z ≥ zα/2 ";
const char* const kProportionGreater =
    "To test Ho: p = po versus H1: p > po at the level of significance, reject Ho if z ≥ zα";
const char* const kProportionLess =
    "To test Ho: p = po versus H1: p < po at the level of significance, reject Ho if z ≤ -zα";
const char* const kProportionUnequal =
    "To test Ho: p = po versus H1: p ≠ po at the level of significance, reject Ho if z ≤ -zα/2 or "
    "z ≥ zα/2 ";

class HypothesisTab : public mwtest::SharedMainWindowTest {
 protected:
  static void SetUpTestSuite() { openOnTab(kHypothesisTab); }

  // On the first SetUp the window is fresh from SetUpTestSuite, so only later tests reset it. The
  // reset restores the opening state: type 0, the right-tailed test, level index 2 ("90%") with
  // its 1.28, and empty inputs.
  void SetUp() override {
    if (started_) {
      pick("hypopop", 0);
      pick("hypotestpop", 0);
      pick("PopupMenu4", 2);
      w().edit("hzvalue").setText("1.28");
      for (const char* f : {"hnought", "hone", "hypoyavg", "hen", "hsigma"})
        w().edit(f).setText("");
      // The verdict keeps its text until the next press; each test starts from the empty one.
      w().label("zvalnum").setText("");
      w().label("hcalctext").setText("");
    }
    started_ = true;
  }

  // PushButton27 is "Check if Ho is rejected". As OnlyTheButtonDecides shows, only this press
  // writes zvalnum and hcalctext.
  static void press() { mwtest::press(w().button("PushButton27")); }

  // True when Canvas13's backdrop matches the named picture resource.
  static bool shows(platform::Picture* picture) {
    return mwtest::samePicture(w().canvas("Canvas13").backdrop(), picture);
  }

  // Collects hypotestpop's rows in order, so a test can compare the whole rebuilt list at once.
  static QStringList testRows() {
    QStringList rows;
    for (int r = 0; r < w().popup("hypotestpop").rowCount(); ++r)
      rows << w().popup("hypotestpop").rowText(r);
    return rows;
  }

  // Shared by every test of the suite; false only before the first SetUp.
  static bool started_;
};

bool HypothesisTab::started_ = false;

TEST_F(HypothesisTab, OpensAsARightTailedTestOfAMeanAtNinetyPercent) {
  // Gives a new window so the opening state is checked without the reset SetUp applies.
  reopenOnTab(kHypothesisTab);
  EXPECT_EQ(picked("hypopop"), "Value");
  EXPECT_EQ(w().popup("hypopop").rowCount(), 2);
  // Three rows, not six: the test list opens before the type list rebuilds it.
  EXPECT_EQ(testRows(),
            QStringList({"Test if H1: μ > μo", "Test if H1: μ < μo", "Test if H1: μ ≠ μo"}));
  EXPECT_EQ(picked("hypotestpop"), "Test if H1: μ > μo");
  EXPECT_EQ(picked("PopupMenu4"), "90%");
  // Five levels: indexes 0 to 3 are the fixed levels checked in
  // LevelGivesOneOrTwoSidedCriticalValue, and index 4 is "Other".
  EXPECT_EQ(w().popup("PopupMenu4").rowCount(), 5);
  EXPECT_EQ(text("hzvalue"), "1.28");
  EXPECT_EQ(label("StaticText92"), "Ho: μo =");
  EXPECT_EQ(label("munot1"), "= μo");
  EXPECT_EQ(label("munot2"), "= μo");
  EXPECT_EQ(label("hypo"), "H1: μ > ");
  EXPECT_EQ(label("explanationtext"), kMeanGreater);
  EXPECT_EQ(label("hypo11"), "Z:");
  EXPECT_EQ(label("hypo1"), "σ:");
  EXPECT_EQ(label("StaticText98"), "y-avg:");
  EXPECT_TRUE(w().edit("hsigma").isVisible());
  EXPECT_TRUE(shows(platform::picture("zscoregraphic")));
  EXPECT_EQ(label("zvalnum"), "");
  EXPECT_EQ(label("hcalctext"), "");
}

TEST_F(HypothesisTab, TypeAndDirectionSetTheirLabels) {
  struct Case {
    int type, test;
    const char *ho, *munot, *sample, *hypo, *explanation, *zLabel;
    bool sigma;
  };
  // Type 0 is a mean and 1 a proportion; a proportion hides σ with its label and shows the percent
  // picture. Test 2 is two-sided and renames the critical value "Z(α/2):".
  const Case cases[] = {
      {0, 0, "Ho: μo =", "= μo", "y-avg:", "H1: μ > ", kMeanGreater, "Z:", true},
      {0, 1, "Ho: μo =", "= μo", "y-avg:", "H1: μ < ", kMeanLess, "Z:", true},
      {0, 2, "Ho: μo =", "= μo", "y-avg:", "H1: μ ≠ ", kMeanUnequal, "Z(α/2):", true},
      {1, 0, "Ho: po =", "= po", "k:", "H1: p > ", kProportionGreater, "Z:", false},
      {1, 1, "Ho: po =", "= po", "k:", "H1: p < ", kProportionLess, "Z:", false},
      {1, 2, "Ho: po =", "= po", "k:", "H1: p ≠ ", kProportionUnequal, "Z(α/2):", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.test));
    pick("hypopop", c.type);
    pick("hypotestpop", c.test);
    EXPECT_EQ(label("StaticText92"), c.ho);
    EXPECT_EQ(label("munot1"), c.munot);
    EXPECT_EQ(label("munot2"), c.munot);
    EXPECT_EQ(label("StaticText98"), c.sample);
    EXPECT_EQ(label("hypo"), c.hypo);
    EXPECT_EQ(label("explanationtext"), c.explanation);
    EXPECT_EQ(label("hypo11"), c.zLabel);
    EXPECT_EQ(w().edit("hsigma").isVisible(), c.sigma);
    EXPECT_EQ(w().label("hypo1").isVisible(), c.sigma);
    EXPECT_TRUE(shows(c.type == 0 ? platform::picture("zscoregraphic")
                                  : platform::picture("zscorepercentgraphic")));
  }
}

TEST_F(HypothesisTab, ChangingTypeRebuildsTheTestsAtTheFirstRow) {
  // σ is typed before the switch to a proportion hides its field, so the switch back can show it
  // kept the value.
  type("hsigma", "15");
  pick("hypopop", 1);
  EXPECT_EQ(testRows(),
            QStringList({"Test if H1: p > po", "Test if H1: p < po", "Test if H1: p ≠ po"}));
  EXPECT_EQ(picked("hypotestpop"), "Test if H1: p > po");
  pick("hypotestpop", 2);
  ASSERT_EQ(label("hypo11"), "Z(α/2):");

  pick("hypopop", 0);
  EXPECT_EQ(testRows(),
            QStringList({"Test if H1: μ > μo", "Test if H1: μ < μo", "Test if H1: μ ≠ μo"}));
  EXPECT_EQ(picked("hypotestpop"), "Test if H1: μ > μo");
  EXPECT_EQ(label("hypo"), "H1: μ > ");
  EXPECT_EQ(label("hypo11"), "Z:");
  EXPECT_EQ(label("hypo1"), "σ:");
  EXPECT_TRUE(w().edit("hsigma").isVisible());
  // The hidden σ kept its value.
  EXPECT_EQ(text("hsigma"), "15");
}

TEST_F(HypothesisTab, LevelGivesOneOrTwoSidedCriticalValue) {
  struct Case {
    int level;
    const char* oneSided;
    const char* twoSided;
  };
  // Each row maps a level index to its one-sided and two-sided critical value. The two-sided value
  // uses α/2, so index 1 gives 1.96 where one-sided gives 1.64.
  const Case cases[] = {
      {0, "2.32", "2.57"}, {1, "1.64", "1.96"}, {2, "1.28", "1.64"}, {3, "0.84", "1.28"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    for (int test : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "test " << test);
      pick("hypotestpop", test);
      pick("PopupMenu4", c.level);
      EXPECT_EQ(text("hzvalue"), test == 2 ? c.twoSided : c.oneSided);
    }
    // The value follows a later change of direction too, in both ways.
    pick("hypotestpop", 0);
    EXPECT_EQ(text("hzvalue"), c.oneSided);
    pick("hypotestpop", 2);
    EXPECT_EQ(text("hzvalue"), c.twoSided);
    pick("hypotestpop", 1);
    EXPECT_EQ(text("hzvalue"), c.oneSided);
  }
  // A change of type brings the test back to the right-tailed row and its value.
  pick("hypotestpop", 2);
  pick("PopupMenu4", 1);
  ASSERT_EQ(text("hzvalue"), "1.96");
  pick("hypopop", 1);
  EXPECT_EQ(text("hzvalue"), "1.64");
}

TEST_F(HypothesisTab, OtherLeavesTheCriticalValueToTheUser) {
  // "Other" empties hzvalue and puts the cursor there. Afterwards neither a change of direction
  // nor of type overwrites the typed value.
  pick("PopupMenu4", 4);
  EXPECT_EQ(text("hzvalue"), "");
  EXPECT_EQ(QApplication::focusWidget(), &w().edit("hzvalue"));
  QTest::keyClicks(QApplication::focusWidget(), "2.1");
  for (int test : {2, 1, 0}) {
    SCOPED_TRACE(test);
    pick("hypotestpop", test);
    EXPECT_EQ(text("hzvalue"), "2.1");
  }
  pick("hypopop", 1);
  EXPECT_EQ(text("hzvalue"), "2.1");
  pick("hypopop", 0);
  EXPECT_EQ(text("hzvalue"), "2.1");
  // Pressed with nothing typed, zc is 0.
  type("hzvalue", "");
  type("hnought", "0");
  type("hypoyavg", "0.5");
  type("hen", "1");
  type("hsigma", "0.5");
  press();
  // With zc = 0, z = (0.5 − 0)/(0.5/√1) = 1.0, and 1.0 ≥ 0.0 rejects Ho.
  EXPECT_EQ(label("hcalctext"), " z ≥ zα :  1.0 ≥ 0.0 and thus Ho is rejected");
}

TEST_F(HypothesisTab, VerdictForEachDirection) {
  struct Case {
    const char* name;
    int type, test;
    const char *hnought, *yavg, *n, *sigma, *zc;
    const char *z, *verdict;
  };
  // For the first case, z = (105 − 100)/(15/√36) = 5/2.5 = 2, which rejects Ho at 1.28. The
  // left-tailed case with the same inputs compares 2 ≥ −1.28 and does not reject. For proportions
  // σ is ignored: k = 60 of n = 100 gives 0.6, and z = (0.6 − 0.5)/√(0.5·0.5/100) = 0.1/0.05 = 2.
  // When po is 0 the denominator is 0, so z is inf. A nan z fails both comparisons and is never
  // rejected.
  const Case cases[] = {
      {"mean, right, rejected", 0, 0, "100", "105", "36", "15", "1.28", "z = 2",
       " z ≥ zα :  2.0 ≥ 1.28 and thus Ho is rejected"},
      {"mean, left, not rejected", 0, 1, "100", "105", "36", "15", "1.28", "z = 2",
       " z ≥ -zα :  2.0 ≥ -1.28 and thus Ho is NOT rejected"},
      {"mean, two-sided, rejected", 0, 2, "100", "105", "36", "15", "1.64", "z = 2",
       "If z ≤ -zα/2 or z ≥ -zα/2:  2.0 ≤ -1.64 or 2.0 ≥ 1.64 and thus Ho is rejected"},
      {"proportion, whatever sigma", 1, 0, "0.5", "60", "100", "99", "1.28", "z = 2",
       " z ≥ zα :  2.0 ≥ 1.28 and thus Ho is rejected"},
      {"proportion, left, rejected", 1, 1, "0.5", "40", "100", "", "1.64", "z = -2",
       " z ≤ -zα :  -2.0 ≤ -1.64 and thus Ho is rejected"},
      // At the critical value itself Ho is rejected; just short of it, it is not.
      {"right, equal", 0, 0, "0", "2", "1", "1", "2", "z = 2",
       " z ≥ zα :  2.0 ≥ 2.0 and thus Ho is rejected"},
      {"right, just below", 0, 0, "0", "1.6", "1", "1", "1.64", "z = 1.6",
       " z ≤ zα :  1.6 ≤ 1.64 and thus Ho is NOT rejected"},
      {"left, equal", 0, 1, "0", "-2", "1", "1", "2", "z = -2",
       " z ≤ -zα :  -2.0 ≤ -2.0 and thus Ho is rejected"},
      {"left, just above", 0, 1, "0", "-1.6", "1", "1", "1.64", "z = -1.6",
       " z ≥ -zα :  -1.6 ≥ -1.64 and thus Ho is NOT rejected"},
      {"two-sided, upper edge", 0, 2, "0", "1.96", "1", "1", "1.96", "z = 1.96",
       "If z ≤ -zα/2 or z ≥ -zα/2:  1.96 ≤ -1.96 or 1.96 ≥ 1.96 and thus Ho is rejected"},
      {"two-sided, lower edge", 0, 2, "0", "-1.96", "1", "1", "1.96", "z = -1.96",
       "If z ≤ -zα/2 or z ≥ -zα/2:  -1.96 ≤ -1.96 or -1.96 ≥ 1.96 and thus Ho is rejected"},
      {"two-sided, inside", 0, 2, "0", "-1.5", "1", "1", "1.96", "z = -1.5",
       "If z ≥ -zα/2 or z ≤ -zα/2:  -1.5 ≥ -1.96 or -1.5 ≤ 1.96 and thus Ho is NOT rejected"},
      // No spread: an infinite z is compared like any other; no number is never rejected.
      {"no spread, right", 0, 0, "0", "5", "1", "0", "1.28", "z = inf",
       " z ≥ zα :  inf ≥ 1.28 and thus Ho is rejected"},
      {"no spread, left", 0, 1, "0", "5", "1", "0", "1.28", "z = inf",
       " z ≥ -zα :  inf ≥ -1.28 and thus Ho is NOT rejected"},
      {"po of 0", 1, 0, "0", "5", "10", "", "1.28", "z = inf",
       " z ≥ zα :  inf ≥ 1.28 and thus Ho is rejected"},
      {"no spread, no difference", 0, 2, "5", "5", "1", "0", "1.64", "z = nan",
       "If z ≥ -zα/2 or z ≤ -zα/2:  nan ≥ -1.64 or nan ≤ 1.64 and thus Ho is NOT rejected"},
      // k close to n·po: z from the exact product of the typed digits (the rounded one gives
      // 1.10159656888592e-05).
      {"proportion, k next to n po", 1, 0, "0.4346", "146330369", "336701263", "", "1.645",
       "z = 1.10159659719454e-05", " z ≤ zα :  0.0 ≤ 1.645 and thus Ho is NOT rejected"},
      // 3 − 10·0.3 is 0 at the typed digits (7.66126672482719e-17 from the doubles).
      {"proportion, k at n po", 1, 0, "0.3", "3", "10", "", "1.28", "z = 0",
       " z ≤ zα :  0.0 ≤ 1.28 and thus Ho is NOT rejected"},
      {"huge z", 0, 2, "0", "1.5e300", "1", "1", "1.64", "z = 1.5e+300",
       "If z ≤ -zα/2 or z ≥ -zα/2:  1.5e+300 ≤ -1.64 or 1.5e+300 ≥ 1.64 and thus Ho is rejected"},
  };
  // Every input is typed in each case, including an empty σ, so no value carries over from the
  // previous case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pick("hypopop", c.type);
    pick("hypotestpop", c.test);
    type("hnought", c.hnought);
    type("hypoyavg", c.yavg);
    type("hen", c.n);
    type("hsigma", c.sigma);
    type("hzvalue", c.zc);
    press();
    EXPECT_EQ(label("zvalnum"), c.z);
    EXPECT_EQ(label("hcalctext"), c.verdict);
  }
}

TEST_F(HypothesisTab, NothingToDecideEmptiesTheVerdict) {
  struct Case {
    const char* name;
    int type;
    const char *hnought, *yavg, *n, *sigma;
    const char* z;
  };
  // In every case n is empty, zero or negative. The verdict is emptied whether z then shows 0 (n =
  // 0, σ = 1, where 1/(1/0) is 0) or nan.
  const Case cases[] = {
      {"every field empty", 0, "", "", "", "", "z = nan"},
      {"no sample", 0, "0", "1", "0", "1", "z = 0"},
      {"negative sample", 0, "0", "1", "-4", "1", "z = nan"},
      {"no sample, no spread", 0, "0", "1", "0", "0", "z = nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pick("hypopop", 0);
    type("hnought", "100");
    type("hypoyavg", "105");
    type("hen", "36");
    type("hsigma", "15");
    press();
    // First makes a verdict appear, so the later empty one is known to come from the second press.
    ASSERT_NE(label("hcalctext"), "");

    pick("hypopop", c.type);
    type("hnought", c.hnought);
    type("hypoyavg", c.yavg);
    type("hen", c.n);
    type("hsigma", c.sigma);
    press();
    EXPECT_EQ(label("zvalnum"), c.z);
    EXPECT_EQ(label("hcalctext"), "");
  }
}

// After a press, typed inputs and picks change neither z nor the verdict, even picks that rewrite
// hzvalue.
TEST_F(HypothesisTab, OnlyTheButtonDecides) {
  type("hnought", "100");
  type("hypoyavg", "105");
  type("hen", "36");
  type("hsigma", "15");
  press();
  const std::string verdict = label("hcalctext");
  ASSERT_EQ(label("zvalnum"), "z = 2");

  type("hypoyavg", "90");
  type("hzvalue", "3");
  pick("PopupMenu4", 0);
  pick("hypotestpop", 2);
  pick("hypopop", 1);
  EXPECT_EQ(label("zvalnum"), "z = 2");
  EXPECT_EQ(label("hcalctext"), verdict);
}

TEST_F(HypothesisTab, TableButtonsShowTheTablesAndTheNormalTableFillsTheCriticalValue) {
  // PushButton13 shows the same normaltable object rather than a new one; PushButton28 shows the
  // ttable.
  forms::normaltable* before = normaltable();
  before->setVisible(false);
  w().button("PushButton13").push();
  EXPECT_EQ(normaltable(), before);
  EXPECT_TRUE(normaltable()->isVisible());
  ttable()->setVisible(false);
  w().button("PushButton28").push();
  EXPECT_TRUE(ttable()->isVisible());

  const std::string intervalz = w().edit("intervalz").textUtf8();
  const std::string z = label("zvalnum");
  // A value typed in the normal table goes into this tab's hzvalue only: intervalz on the
  // intervals tab keeps its text, and z is not recomputed.
  normaltable()->edit("EditField1").setText("2.05");
  EXPECT_EQ(text("hzvalue"), "2.05");
  EXPECT_EQ(w().edit("intervalz").textUtf8(), intervalz);
  EXPECT_EQ(label("zvalnum"), z);
  // Hides both tables and brings the main window back to the front, so later tests start with it
  // active.
  normaltable()->setVisible(false);
  ttable()->setVisible(false);
  w_->activateWindow();
}

}  // namespace
