// The "Expected Values" tab in the real main window: rows made with Create, values typed into the
// list's cells as a user does, results, colours and messages.
#include <gtest/gtest.h>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "mainwindow/referencewindows.h"
#include "platform/services.h"

namespace {

class ExpectedTab : public mwtest::SharedMainWindowTest {
 protected:
  static void SetUpTestSuite() { openOnTab(4); }

  // Each test starts by pushing PushButton7, which the clear test below shows empties the list and
  // the four results but keeps the sum. SetUp then empties the sum and the count itself and clears
  // platform::recorder(), since all tests share one window and would otherwise see what the
  // previous test left.
  void SetUp() override {
    w().button("PushButton7").push();
    w().edit("probfield").setText("");
    w().edit("rowintexpected").setText("");
    platform::recorder().clear();
  }

  static platform::ListBox& list() { return w().list("expectedlist"); }

  // Writes the row count into rowintexpected and pushes PushButton6 (Create). A count the window
  // refuses, such as "101" in the clear test, leaves the list with no rows.
  static void create(const char* count) {
    w().edit("rowintexpected").setText(count);
    w().button("PushButton6").push();
  }

  static void typeInto(int row, int column, const QString& typed) {
    mwtest::typeIntoCell(list(), row, column, typed);
  }

  // Creates exactly rows.size() rows, then types each pair's first string into column 1 (value)
  // and its second into column 2 (probability). An empty string skips that cell, which is how a
  // case gives a value without a probability.
  static void typeRows(const std::vector<std::pair<QString, QString>>& rows) {
    create(std::to_string(rows.size()).c_str());
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      if (!rows[r].first.isEmpty()) typeInto(r, 1, rows[r].first);
      if (!rows[r].second.isEmpty()) typeInto(r, 2, rows[r].second);
    }
  }
};

TEST_F(ExpectedTab, TypedRowsGiveTheFiveResults) {
  struct Case {
    const char* name;
    std::vector<std::pair<QString, QString>> rows;
    const char *e, *e2, *sd, *var, *sum;
    Rgb sumColour;
  };
  // For two halves, E = 1·0.5 + 2·0.5 = 1.5, E² = 1·0.5 + 4·0.5 = 2.5, variance = 2.5 − 1.5² =
  // 0.25 and spread 0.5. When E² − E·E is negative, both variance and spread show "nan":
  // probability above one gives 200 − 400, and the sum of 1.2 gives 1.2 − 1.44. The sum turns red
  // only above 1; exactly 1 and negative sums stay black.
  const Case cases[] = {
      {"two halves",
       {{"1", "0.5"}, {"2", "0.5"}},
       "1.500",
       "2.500",
       "0.500",
       "0.250",
       "1.000",
       kBlack},
      {"one certain value", {{"5", "1"}}, "5.000", "25.000", "0.000", "0.000", "1.000", kBlack},
      // The spread is zero; rounding in the sums must not turn it into not-a-number.
      {"five equal rows",
       {{"7", "0.2"}, {"7", "0.2"}, {"7", "0.2"}, {"7", "0.2"}, {"7", "0.2"}},
       "7.000",
       "49.000",
       "0.000",
       "0.000",
       "1.000",
       kBlack},
      {"probability above one", {{"10", "2"}}, "20.000", "200.000", "nan", "nan", "2.000", kRed},
      {"value without probability, probability without value",
       {{"3", ""}, {"", "0.25"}},
       "0.000",
       "0.000",
       "0.000",
       "0.000",
       "0.250",
       kBlack},
      {"negative sum stays black",
       {{"1", "-0.5"}},
       "-0.500",
       "-0.500",
       "nan",
       "nan",
       "-0.500",
       kBlack},
      {"sum of 1.2 is red",
       {{"1", "0.6"}, {"1", "0.6"}},
       "1.200",
       "1.200",
       "nan",
       "nan",
       "1.200",
       kRed},
  };
  for (const Case& c : cases) {
    // All cases run inside one test, so the trace names the case that failed.
    SCOPED_TRACE(c.name);
    typeRows(c.rows);
    EXPECT_EQ(text("expectedvaluefield"), c.e);
    EXPECT_EQ(text("expectedvaluefieldsquared"), c.e2);
    EXPECT_EQ(text("expectedstd"), c.sd);
    EXPECT_EQ(text("expectedvariance"), c.var);
    EXPECT_EQ(text("probfield"), c.sum);
    EXPECT_EQ(w().edit("probfield").textColour(), c.sumColour);
  }
}

TEST_F(ExpectedTab, EveryKeystrokeRecomputesAndTheItemColumnIsEditableToo) {
  typeRows({{"2", "0.5"}});
  EXPECT_EQ(text("expectedvaluefield"), "1.000");
  // One more digit: the results follow while the cell is still being edited.
  QTest::keyClicks(qobject_cast<QLineEdit*>(list().indexWidget(list().model()->index(0, 2))), "5");
  EXPECT_EQ(list().cell(0, 2), "0.55");
  EXPECT_EQ(text("expectedvaluefield"), "1.100");
  EXPECT_EQ(text("probfield"), "0.550");

  // The label column opens for editing; a new label recomputes the same results.
  w().edit("expectedstd").setText("typed by hand");
  typeInto(0, 0, "first");
  EXPECT_EQ(list().cell(0, 0), "first");
  EXPECT_TRUE(list().cellEditable(0, 0));
  EXPECT_EQ(text("expectedvaluefield"), "1.100");
  EXPECT_EQ(text("expectedstd"), "0.995");
}

TEST_F(ExpectedTab, ClearAndCreateEmptyFourResultsAndKeepTheSumWithItsColour) {
  typeRows({{"10", "2"}});
  ASSERT_EQ(w().edit("probfield").textColour(), kRed);

  w().button("PushButton7").push();
  EXPECT_EQ(list().rowCount(), 0);
  for (const char* f :
       {"expectedvaluefield", "expectedvaluefieldsquared", "expectedvariance", "expectedstd"})
    EXPECT_EQ(text(f), "") << f;
  // The sum of 2 from the row typed above survives the clear, together with its red colour.
  EXPECT_EQ(text("probfield"), "2.000");
  EXPECT_EQ(w().edit("probfield").textColour(), kRed);

  // A refused count clears in the same way before it complains.
  typeRows({{"1", "0.5"}});
  create("101");
  EXPECT_EQ(list().rowCount(), 0);
  EXPECT_EQ(text("expectedvaluefield"), "");
  // The sum still shows the 0.5 of the row typed before the refused count.
  EXPECT_EQ(text("probfield"), "0.500");
}

// The colour follows the field's text however it is written, here by keystrokes. "7e2" is read as
// 700 and turns red, while "abc" stays black.
TEST_F(ExpectedTab, ProbabilitySumFieldColoursWhateverWritesIt) {
  struct Case {
    const char* typed;
    Rgb colour;
  };
  const Case cases[] = {{"1.001", kRed}, {"1", kBlack},   {"1.000", kBlack},
                        {"-3", kBlack},  {"abc", kBlack}, {"7e2", kRed}};
  platform::EditField& field = w().edit("probfield");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Empties the field first so each case's keystrokes do not append to the previous case's text.
    field.clear();
    QTest::keyClicks(&field, c.typed);
    EXPECT_EQ(field.textColour(), c.colour);
  }
}

TEST_F(ExpectedTab, HelpButtonNamesTheMethodAndStaysOnTheTab) {
  // PushButton19 shows the expectedexplanation window and names the formula, while TabPanel1 stays
  // on index 4.
  w().button("PushButton19").push();
  EXPECT_TRUE(expectedexplanation()->isVisible());
  EXPECT_EQ(w().label("formulaname").textUtf8(), "Expected Method");
  EXPECT_EQ(w().tabPanel("TabPanel1").value(), 4);
}

}  // namespace
