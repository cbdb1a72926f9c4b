// The "Confidence Intervals" tab in the real main window: margin of error and confidence interval
// typed into as a user does, their pick lists, the Value/Percent switch and the k/n field.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include <string>

#include "main_window_fixture.h"
#include "mainwindow/referencewindows.h"
#include "platform/resourcefiles.h"

namespace {

constexpr int kIntervalsTab = 5;

class IntervalsTab : public mwtest::SharedMainWindowTest {
 protected:
  static void SetUpTestSuite() { openOnTab(kIntervalsTab); }

  // Every test starts from the opening choices with empty inputs.
  void SetUp() override {
    if (started_) {
      w().popup("conpop").setListIndex(0);
      w().popup("marginpop").setListIndex(1);
      w().popup("PopupMenu5").setListIndex(1);
      w().edit("margincustom").setText("1.96");
      w().edit("intervalz").setText("1.96");
      for (const char* f : {"marginn", "intervalsigma", "intervaln", "intervalaverage",
                            "intervalpercentk", "intervalpercentn", "intervalpercentn1"})
        w().edit(f).setText("");
      // Emptied inputs compute too; each test starts from the empty results of the open window.
      for (const char* f : {"marginresult", "intervalone", "intervaltwo"}) w().edit(f).setText("");
    }
    started_ = true;
  }

  static bool shows(const QPixmap& shown, platform::Picture* picture) {
    return mwtest::samePicture(shown, picture);
  }

  // The interval's value form (σ, n and ȳ open) or its percent form (k, n and n′ open), with
  // the form's picture.
  static void expectForm(bool percent) {
    for (const char* f : {"intervalsigma", "intervaln", "intervalaverage"}) {
      SCOPED_TRACE(f);
      EXPECT_EQ(w().edit(f).isEnabled(), !percent);
    }
    for (const char* f : {"intervalpercentk", "intervalpercentn", "intervalpercentn1"}) {
      SCOPED_TRACE(f);
      EXPECT_EQ(w().edit(f).isEnabled(), percent);
    }
    EXPECT_TRUE(shows(w().canvas("Canvas12").backdrop(),
                      percent ? platform::picture("confidenceintervalpgraphic")
                              : platform::picture("confidenceintervalgraphic")));
  }

  static bool started_;
};

bool IntervalsTab::started_ = false;

TEST_F(IntervalsTab, OpensAtNinetyFivePercentWithTheValueForm) {
  reopenOnTab(kIntervalsTab);
  for (const char* popup : {"marginpop", "PopupMenu5"}) {
    SCOPED_TRACE(popup);
    platform::PopupMenu& p = w().popup(popup);
    ASSERT_EQ(p.rowCount(), 5);
    EXPECT_EQ(p.rowText(0), "99%");
    EXPECT_EQ(p.rowText(3), "80%");
    EXPECT_EQ(p.rowText(4), "Other");
    EXPECT_EQ(p.text(), "95%") << popup;
  }
  EXPECT_EQ(text("margincustom"), "1.96");
  EXPECT_EQ(text("intervalz"), "1.96");
  ASSERT_EQ(w().popup("conpop").rowCount(), 2);
  EXPECT_EQ(picked("conpop"), "Value");
  EXPECT_EQ(w().popup("conpop").rowText(1), "Percent");
  expectForm(false);
  EXPECT_TRUE(shows(w().canvas("Canvas9").backdrop(), platform::picture("margingraphic")));
  EXPECT_EQ(w().donothing, 1);
  // The window's open sequence empties the results that the pick lists computed on empty inputs.
  if (forms::mainwindow::windowEvents().open) {
    for (const char* f : {"marginresult", "intervalone", "intervaltwo"}) {
      SCOPED_TRACE(f);
      EXPECT_EQ(text(f), "");
    }
  }
}

TEST_F(IntervalsTab, MarginOfErrorFollowsEveryKeystrokeAndPick) {
  struct Case {
    const char* n;
    int level;
    const char* z;
    const char* result;
  };
  const Case cases[] = {
      {"1000", 1, "1.96", "3.099%"}, {"400", 1, "1.96", "4.9%"},    {"900", 3, "1.28", "2.133%"},
      {"2500", 3, "1.28", "1.28%"},  {"1000", 0, "2.57", "4.064%"}, {"100", 2, "1.64", "8.2%"},
      {"", 1, "1.96", "inf%"},       {"0", 1, "1.96", "inf%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    pick("marginpop", c.level);
    type("marginn", c.n);
    EXPECT_EQ(text("margincustom"), c.z);
    EXPECT_EQ(text("marginresult"), c.result);
  }
  // Picking another level with n in place rewrites z and the result at once.
  type("marginn", "1000");
  pick("marginpop", 1);
  EXPECT_EQ(text("marginresult"), "3.099%");
  pick("marginpop", 0);
  EXPECT_EQ(text("margincustom"), "2.57");
  EXPECT_EQ(text("marginresult"), "4.064%");
}

TEST_F(IntervalsTab, TypedZOverridesTheLevelWhichStaysShown) {
  type("marginn", "400");
  type("margincustom", "2");
  EXPECT_EQ(text("marginresult"), "5.0%");
  EXPECT_EQ(picked("marginpop"), "95%");

  type("intervalsigma", "10");
  type("intervaln", "25");
  type("intervalaverage", "50");
  type("intervalz", "2");
  EXPECT_EQ(text("intervalone"), "46.000");
  EXPECT_EQ(text("intervaltwo"), "54.000");
  EXPECT_EQ(picked("PopupMenu5"), "95%");
}

TEST_F(IntervalsTab, OtherEmptiesTheZFieldAndPutsTheCursorInIt) {
  type("marginn", "400");
  pick("marginpop", 4);
  EXPECT_EQ(text("margincustom"), "");
  EXPECT_EQ(QApplication::focusWidget(), &w().edit("margincustom"));
  EXPECT_EQ(text("marginresult"), "0.0%");
  QTest::keyClicks(QApplication::focusWidget(), "1.96");
  EXPECT_EQ(text("marginresult"), "4.9%");

  type("intervalsigma", "10");
  type("intervaln", "25");
  type("intervalaverage", "50");
  pick("PopupMenu5", 4);
  EXPECT_EQ(text("intervalz"), "");
  EXPECT_EQ(QApplication::focusWidget(), &w().edit("intervalz"));
  // z = 0: both bounds are the average.
  EXPECT_EQ(text("intervalone"), "50.000");
  EXPECT_EQ(text("intervaltwo"), "50.000");
  QTest::keyClicks(QApplication::focusWidget(), "2");
  EXPECT_EQ(text("intervalone"), "46.000");
  EXPECT_EQ(picked("PopupMenu5"), "Other");
}

// Every pick is a write into the z field, and every write there rewrites the bounds, also when
// the field already holds the picked value (here after bounds typed over by hand).
TEST_F(IntervalsTab, PickOfTheValueAlreadyInTheZFieldStillRewritesTheBounds) {
  type("intervalsigma", "10");
  type("intervaln", "25");
  type("intervalaverage", "50");
  pick("PopupMenu5", 4);
  type("intervalz", "2.57");
  ASSERT_EQ(text("intervalone"), "44.860");
  type("intervalone", "1");
  type("intervaltwo", "2");
  pick("PopupMenu5", 0);  // "99%" writes "2.57", the text already there
  EXPECT_EQ(text("intervalz"), "2.57");
  EXPECT_EQ(text("intervalone"), "44.860");
  EXPECT_EQ(text("intervaltwo"), "55.140");

  // "Other" on an empty field: the bounds follow z = 0.
  pick("PopupMenu5", 1);
  type("intervalz", "");
  type("intervalone", "1");
  pick("PopupMenu5", 4);
  EXPECT_EQ(text("intervalone"), "50.000");
  EXPECT_EQ(QApplication::focusWidget(), &w().edit("intervalz"));
}

TEST_F(IntervalsTab, ValueIntervalAtEachLevel) {
  type("intervalsigma", "10");
  type("intervaln", "25");
  type("intervalaverage", "50");
  EXPECT_EQ(text("intervalone"), "46.080");
  EXPECT_EQ(text("intervaltwo"), "53.920");
  struct Case {
    int level;
    const char* z;
    const char* lower;
    const char* upper;
  };
  const Case cases[] = {{0, "2.57", "44.860", "55.140"},
                        {2, "1.64", "46.720", "53.280"},
                        {3, "1.28", "47.440", "52.560"},
                        {1, "1.96", "46.080", "53.920"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    pick("PopupMenu5", c.level);
    EXPECT_EQ(text("intervalz"), c.z);
    EXPECT_EQ(text("intervalone"), c.lower);
    EXPECT_EQ(text("intervaltwo"), c.upper);
  }
  // No sample size: a division by zero that nothing guards.
  type("intervaln", "");
  EXPECT_EQ(text("intervalone"), "-inf");
  EXPECT_EQ(text("intervaltwo"), "inf");
}

TEST_F(IntervalsTab, PercentSwitchesBoxesAndPictureAndValueRestoresThem) {
  pick("conpop", 1);
  expectForm(true);
  // Labels and boxes keep their design state.
  EXPECT_TRUE(w().label("StaticText64").isEnabled());

  // A greyed-out field takes no keystrokes.
  QTest::keyClicks(&w().edit("intervalsigma"), "7");
  EXPECT_EQ(text("intervalsigma"), "");

  pick("conpop", 0);
  expectForm(false);
}

TEST_F(IntervalsTab, KOverNIsWrittenAsASingleAndFeedsThePercentInterval) {
  pick("conpop", 1);
  struct Case {
    const char* k;
    const char* n;
    const char* ratio;
    const char* lower;
    const char* upper;
  };
  const Case cases[] = {
      {"40", "100", "0.4", "0.304", "0.496"},
      // The ratio in single precision, not 0.333333333333333.
      {"1", "3", "0.3333333", "-0.200", "0.867"},
      {"0", "0", "nan", "nan", "nan"},
      {"5", "0", "inf", "nan", "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.k) + "/" + c.n);
    type("intervalpercentk", c.k);
    type("intervalpercentn", c.n);
    EXPECT_EQ(text("intervalpercentn1"), c.ratio);
    EXPECT_EQ(text("intervalone"), c.lower);
    EXPECT_EQ(text("intervaltwo"), c.upper);
    EXPECT_EQ(w().donothing, 1);
  }

  // The interval reads the ratio as its field shows it: 1/3 in single precision differs from the
  // double in the third decimal once z is large.
  type("intervalpercentk", "1");
  type("intervalpercentn", "3");
  type("intervalz", "1000000");
  EXPECT_EQ(text("intervalone"), "-272165.187");
  EXPECT_EQ(text("intervaltwo"), "272165.854");
}

TEST_F(IntervalsTab, TypedRatioRecomputesUntilKOrNOverwritesIt) {
  pick("conpop", 1);
  type("intervalpercentk", "40");
  type("intervalpercentn", "100");
  type("intervalpercentn1", "0.5");
  EXPECT_EQ(text("intervalone"), "0.402");
  EXPECT_EQ(text("intervaltwo"), "0.598");
  type("intervalpercentk", "30");
  EXPECT_EQ(text("intervalpercentn1"), "0.3");
  EXPECT_EQ(text("intervalone"), "0.210");
  EXPECT_EQ(text("intervaltwo"), "0.390");
}

TEST_F(IntervalsTab, RatioFieldRecomputesOnlyWhileDonothingIsExactlyOne) {
  pick("conpop", 1);
  type("intervalpercentn", "100");
  type("intervalpercentn1", "0.5");
  ASSERT_EQ(text("intervalone"), "0.402");
  for (int guard : {0, 2, -1}) {
    SCOPED_TRACE(guard);
    w().donothing = guard;
    type("intervalpercentn1", "0.4");
    w().donothing = 1;
    EXPECT_EQ(text("intervalone"), "0.402");
    type("intervalpercentn1", "0.5");
  }
  type("intervalpercentn1", "0.4");
  EXPECT_EQ(text("intervalone"), "0.304");
}

TEST_F(IntervalsTab, SwitchingTypeShowsTheBoundsOfTheTypeShown) {
  type("intervalsigma", "10");
  type("intervaln", "25");
  type("intervalaverage", "50");
  pick("conpop", 1);
  type("intervalpercentk", "40");
  type("intervalpercentn", "100");
  ASSERT_EQ(text("intervalone"), "0.304");

  pick("conpop", 0);
  EXPECT_EQ(text("intervalone"), "46.080");
  EXPECT_EQ(text("intervaltwo"), "53.920");
  pick("conpop", 1);
  EXPECT_EQ(text("intervalone"), "0.304");
  EXPECT_EQ(text("intervaltwo"), "0.496");
  // The other box keeps its inputs.
  EXPECT_EQ(text("intervalsigma"), "10");
}

TEST_F(IntervalsTab, LookUpButtonsShowTheTablesAndTheNormalTableFillsZ) {
  forms::normaltable* before = normaltable();
  before->setVisible(false);
  w().button("PushButton8").push();
  EXPECT_EQ(normaltable(), before);
  EXPECT_TRUE(normaltable()->isVisible());

  ttable()->setVisible(false);
  w().button("PushButton9").push();
  EXPECT_TRUE(ttable()->isVisible());

  type("intervalsigma", "10");
  type("intervaln", "25");
  type("intervalaverage", "50");
  normaltable()->edit("EditField1").setText("2");
  EXPECT_EQ(text("intervalz"), "2");
  EXPECT_EQ(text("intervalone"), "46.000");
  EXPECT_EQ(picked("PopupMenu5"), "95%");
  normaltable()->setVisible(false);
  ttable()->setVisible(false);
  w_->activateWindow();
}

TEST_F(IntervalsTab, HelpButtonsNameTheirFormulaAndChangeNothingElse) {
  type("marginn", "400");
  w().button("PushButton22").push();
  EXPECT_EQ(w().label("formulaname").textUtf8(), "Margin of Error");
  w().button("PushButton26").push();
  EXPECT_EQ(w().label("formulaname").textUtf8(), "Confidence Interval");
  EXPECT_EQ(text("marginresult"), "4.9%");
  EXPECT_EQ(text("marginn"), "400");
}

}  // namespace
