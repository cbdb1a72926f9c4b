// The formula help panel: the "?" buttons of the first six tabs name their formula below the
// tab panel, and the texts stay until another button is pressed.
#include <gtest/gtest.h>
#include <QTest>

#include "main_window_fixture.h"
#include "mainwindow/referencewindows.h"

namespace {

// Fixture over the main window test that reads the help panel's two labels, "formulaname" and
// "formulaexplanation", by name.
class HelpPanel : public mwtest::MainWindowTest {
 protected:
  // Deletes the expected-values explanation window that a press of PushButton19 opens, so a later
  // test does not find it still open; deleting a null pointer is a no-op when no test opened it.
  void TearDown() override {
    delete expectedexplanation();
    MainWindowTest::TearDown();
  }
  QString name() { return win->label("formulaname").text(); }
  QString explanation() { return win->label("formulaexplanation").text(); }
};

// Switching to tab 7 presses no button, so the design texts remain.
TEST_F(HelpPanel, ShowsItsDesignTextsUntilTheFirstPress) {
  EXPECT_EQ(name(), "No Equation Selected");
  EXPECT_EQ(explanation(),
            "Click on \"More Info\" to learn more about the equation or routine you're using.");
  win->tabPanel("TabPanel1").setValue(7);
  EXPECT_EQ(name(), "No Equation Selected");
}

// Each case selects its button's tab before pressing it, then checks the name exactly and only the
// start of the explanation, since the explanations are long.
TEST_F(HelpPanel, EachButtonNamesItsFormula) {
  // The button on its tab, the name it shows and the start of its explanation.
  const struct {
    int tab;
    const char* button;
    const char* name;
    const char* start;
  } cases[] = {
      {0, "PushButton1", "Permutations", "The number of permutations of length k"},
      {0, "PushButton2", "Combinations", "The number of ways to form combinations"},
      {0, "PushButton14", "Counting Permutations", "The number of ways to arrange n objects"},
      {0, "PushButton15", "Factorial", "The number of ways to permute distinct objects"},
      {0, "PushButton16", "Exponent Law", "Fast exponent calculator.  For example,   2^4"},
      {1, "PushButton18", "Hypergeometric", "Suppose an urn contains r red chips"},
      {1, "PushButton23", "Probability Relation", "This relation details the relationship"},
      {1, "PushButton24", "Conditional Probability", "Conditional probability is the"},
      {2, "PushButton25", "Bayes' Theorem", "From probability theory, this equation"},
      {3, "PushButton20", "Geometric Distribution", "The geometric distribution, like"},
      {3, "PushButton21", "Negative Binomial Distribution", "The negative binomial distribution"},
      {5, "PushButton22", "Margin of Error", "The margin of error associated with"},
      {5, "PushButton26", "Confidence Interval", "Given a certain confidence level"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    win->tabPanel("TabPanel1").setValue(c.tab);
    press(c.button);
    EXPECT_EQ(name(), c.name);
    // On failure the whole explanation is printed, to show where it departs from the expected
    // start.
    EXPECT_TRUE(explanation().startsWith(c.start))
        << c.button << ": " << explanation().toStdString();
  }
  // The texts outlive a change of tab.
  win->tabPanel("TabPanel1").setValue(7);
  // The last case pressed was PushButton26, so its name stays in the panel after the switch to tab
  // 7.
  EXPECT_EQ(name(), "Confidence Interval");
}

// The double blank after "95%" and the three blanks before "2^4" must come through unchanged, and
// the margin of error text has no trailing period.
TEST_F(HelpPanel, TextsKeepTheirBlanksAndEndings) {
  win->tabPanel("TabPanel1").setValue(5);
  press("PushButton22");
  EXPECT_TRUE(explanation().contains("typically 95%  If a 1000 people"));
  EXPECT_TRUE(explanation().endsWith("entire population"));
  win->tabPanel("TabPanel1").setValue(0);
  press("PushButton16");
  EXPECT_EQ(explanation(), "Fast exponent calculator.  For example,   2^4 = 2 x 2 x 2 x 2 = 16.");
}

// The name depends on the "binomialapprox" box as it is at the press: ticking the box alone leaves
// the panel as it was, and only the next press of PushButton17 shows the approximation.
TEST_F(HelpPanel, BinomialPairFollowsTheBoxAtThePress) {
  win->tabPanel("TabPanel1").setValue(1);
  press("PushButton17");
  EXPECT_EQ(name(), "Binomial Probability");
  EXPECT_TRUE(explanation().startsWith("Used for two possible outcomes"));
  QTest::mouseClick(&win->checkBox("binomialapprox"), Qt::LeftButton);
  ASSERT_TRUE(win->checkBox("binomialapprox").value());
  EXPECT_EQ(name(), "Binomial Probability");  // unchanged until the next press
  press("PushButton17");
  EXPECT_EQ(name(), "Binomial Approximation");
  EXPECT_TRUE(explanation().startsWith(QString::fromUtf8("As n\u2192\u221e and p\u21920")));
}

// A second press of PushButton19 reuses the open window, and it stays visible.
TEST_F(HelpPanel, ExpectedButtonShowsItsWindowOnceAndWritesThePanel) {
  win->tabPanel("TabPanel1").setValue(4);
  press("PushButton19");
  forms::expectedexplanation* first = expectedexplanation();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(name(), "Expected Method");
  press("PushButton19");
  EXPECT_EQ(expectedexplanation(), first);  // no second window
  EXPECT_TRUE(first->isVisible());
}

// PushButton1's name is set first, so the check at the end shows that PushButton29 left it in
// place; the data window is deleted here because TearDown removes only the explanation window.
TEST_F(HelpPanel, DataAnalysisButtonLeavesThePanelAlone) {
  win->tabPanel("TabPanel1").setValue(0);
  press("PushButton1");
  win->tabPanel("TabPanel1").setValue(6);
  press("PushButton29");
  EXPECT_TRUE(datawindow()->isVisible());
  EXPECT_EQ(name(), "Permutations");
  delete datawindow();
}

}  // namespace
