// The "Probability (2)" tab through the real main window: Bayes' theorem from typed
// probabilities and the posterior picked in "Find:".
#include <gtest/gtest.h>
#include <QTest>

#include <array>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace {

class BayesTab : public mwtest::MainWindowTest {
 protected:
  // Page 2 of TabPanel1 is the Bayes tab.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
    win->tabPanel("TabPanel1").setValue(2);
  }

  // The "Find:" selector picks which posterior P(Ai|B) is computed. StaticText88 is the caption
  // beside the result and names the picked row.
  platform::PopupMenu& find() { return win->popup("bayespop"); }
  std::string label() { return win->label("StaticText88").textUtf8(); }

  // P(B|A1..4) into bayescon1..4, P(A1..4) into bayesprob1..4.
  void typeAll(const std::array<QString, 4>& given, const std::array<QString, 4>& priors) {
    // Row i of the tab pairs bayesconi with bayesprobi. Each pair is typed in turn, so the result
    // is recomputed after every field.
    static const std::array<const char*, 4> kGiven{"bayescon1", "bayescon2", "bayescon3",
                                                   "bayescon4"};
    static const std::array<const char*, 4> kPriors{"bayesprob1", "bayesprob2", "bayesprob3",
                                                    "bayesprob4"};
    for (std::size_t i = 0; i < 4; ++i) {
      type(kGiven[i], given[i]);
      type(kPriors[i], priors[i]);
    }
  }
};

// Every input field, in the order of the rows on screen.
const std::array<const char*, 8> kInputs{"bayescon1", "bayesprob1", "bayescon2", "bayesprob2",
                                         "bayescon3", "bayesprob3", "bayescon4", "bayesprob4"};

TEST_F(BayesTab, OpensOnTheFirstPosteriorWithEmptyFields) {
  ASSERT_EQ(find().rowCount(), 4);
  EXPECT_EQ(find().rowText(0), "P(A1|B)");
  EXPECT_EQ(find().rowText(1), "P(A2|B)");
  EXPECT_EQ(find().rowText(2), "P(A3|B)");
  EXPECT_EQ(find().rowText(3), "P(A4|B)");
  EXPECT_EQ(find().listIndex(), 0);
  EXPECT_EQ(label(), "P(A1|B):");
  EXPECT_EQ(win->label("StaticText79").textUtf8(), "P(B|A1):");
  for (const char* name : kInputs) {
    SCOPED_TRACE(name);
    EXPECT_EQ(text(name), "");
  }
  EXPECT_FALSE(win->canvas("Canvas11").backdrop().isNull());
  EXPECT_EQ(field("bayesresult").editClass(), "redclass");
}

// Row 0 again at the end checks that returning to a row already shown recomputes the same value.
TEST_F(BayesTab, PosteriorOfEachPickedRow) {
  typeAll({"0.5", "0.4", "0.3", "0.2"}, {"0.25", "0.25", "0.25", "0.25"});
  // The denominator is 0.35: 5/14, 2/7, 3/14 and 1/7.
  const std::vector<std::pair<int, std::string>> expected = {{0, "0.357142857142857"},
                                                             {1, "0.285714285714286"},
                                                             {2, "0.214285714285714"},
                                                             {3, "0.142857142857143"},
                                                             {0, "0.357142857142857"}};
  for (const auto& [row, result] : expected) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    find().setListIndex(row);
    EXPECT_EQ(text("bayesresult"), result);
    EXPECT_EQ(label(), "P(A" + std::to_string(row + 1) + "|B):");
    EXPECT_EQ(field("bayesresult").textColour(), kBlack);
  }
}

TEST_F(BayesTab, PickingWritesTheResultBeforeTheLabelAndTypingKeepsTheLabel) {
  typeAll({"0.5", "0.4", "0.3", "0.2"}, {"0.25", "0.25", "0.25", "0.25"});
  std::vector<std::pair<std::string, std::string>> seen;  // (result, label) at each result write
  // Each write of the result stores the result together with the caption at that moment. The last
  // write must carry row 2's value under row 0's caption, which shows that the result is written
  // before the caption changes.
  QObject::connect(&field("bayesresult"), &QLineEdit::textChanged,
                   [&] { seen.emplace_back(text("bayesresult"), label()); });
  find().setListIndex(2);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), std::make_pair(std::string("0.214285714285714"), std::string("P(A1|B):")));
  EXPECT_EQ(label(), "P(A3|B):");

  // A new prior recomputes the row already picked; the label stays.
  type("bayesprob2", "0.5");  // D = 0.125 + 0.2 + 0.075 + 0.05 = 0.45
  EXPECT_EQ(text("bayesresult"), "0.166666666666667");
  EXPECT_EQ(label(), "P(A3|B):");
}

// D = 0.3 · 1, so row 0 gives 0.3/0.3 = 1, and row 1 has a zero numerator and gives 0.
TEST_F(BayesTab, OnlyTheFirstRowFilled) {
  typeAll({"0.3", "", "", ""}, {"1", "", "", ""});
  EXPECT_EQ(text("bayesresult"), "1");
  EXPECT_EQ(field("bayesresult").textColour(), kBlack);
  find().setListIndex(1);
  EXPECT_EQ(text("bayesresult"), "0");
}

// Products of a condition and a prior below the normal range: the posteriors are still true.
TEST_F(BayesTab, ProductsBelowTheNormalRangeGiveTruePosteriors) {
  // In a double, 1e-200 · 1e-200 rounds to 0, so a plain quotient would be 0/0. The posterior must
  // still come out as 1.
  typeAll({"1e-200", "", "", ""}, {"1e-200", "", "", ""});
  EXPECT_EQ(text("bayesresult"), "1");
  EXPECT_EQ(field("bayesresult").textColour(), kBlack);
  // The two products lie far below the normal range. Their ratio still gives 0.6/(0.3 + 0.6) = 2/3
  // for row 1.
  typeAll({"0.3", "0.6", "", ""}, {"1e-318", "1e-318", "", ""});
  find().setListIndex(1);
  EXPECT_EQ(text("bayesresult"), "0.666666666666667");
}

TEST_F(BayesTab, AllInputsEmptiedGivesNotANumber) {
  // Filling a field and then emptying it leaves every input at 0, so the quotient is 0/0 and reads
  // "nan" in black.
  type("bayescon1", "0.3");
  type("bayescon1", "");
  EXPECT_EQ(text("bayesresult"), "nan");
  EXPECT_EQ(field("bayesresult").textColour(), kBlack);
}

TEST_F(BayesTab, ProbabilitiesOutsideZeroToOneAreRedAndStillUsed) {
  typeAll({"2", "-0.5", "", ""}, {"1", "1", "", ""});
  EXPECT_EQ(field("bayescon1").textColour(), kRed);
  EXPECT_EQ(field("bayescon2").textColour(), kRed);
  EXPECT_EQ(field("bayesprob1").textColour(), kBlack);
  EXPECT_EQ(field("bayesprob2").textColour(), kBlack);
  // D = 2 - 0.5 = 1.5.
  EXPECT_EQ(text("bayesresult"), "1.33333333333333");
  EXPECT_EQ(field("bayesresult").textColour(), kRed);
  find().setListIndex(1);
  EXPECT_EQ(text("bayesresult"), "-0.333333333333333");
  EXPECT_EQ(field("bayesresult").textColour(), kRed);

  // Back inside [0, 1]: only the edited field turns black.
  type("bayescon1", "1");
  EXPECT_EQ(field("bayescon1").textColour(), kBlack);
  EXPECT_EQ(field("bayescon2").textColour(), kRed);
}

TEST_F(BayesTab, NoRowChosenGivesZeroAndKeepsTheLabel) {
  typeAll({"0.5", "0.4", "0.3", "0.2"}, {"0.25", "0.25", "0.25", "0.25"});
  find().setListIndex(3);
  // Index −1 leaves no row picked. The result becomes 0, and the caption keeps the last picked
  // row.
  find().setListIndex(-1);
  EXPECT_EQ(text("bayesresult"), "0");
  EXPECT_EQ(label(), "P(A4|B):");
}

TEST_F(BayesTab, HelpButtonNamesBayesTheorem) {
  type("bayescon1", "0.3");
  type("bayesprob1", "1");
  // The help button names the formula and leaves the selector and the result as they were.
  win->button("PushButton25").click();
  EXPECT_EQ(win->label("formulaname").textUtf8(), "Bayes' Theorem");
  EXPECT_EQ(find().listIndex(), 0);
  EXPECT_EQ(text("bayesresult"), "1");
  EXPECT_EQ(win->button("PushButton25").toolTip(), "Click here for more information");
}

}  // namespace
