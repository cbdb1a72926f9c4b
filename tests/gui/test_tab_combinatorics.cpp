// The "Combinatorics" tab through the real main window: typing into its fields, pressing its
// buttons and editing its list as the user does.
#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

#include "main_window_fixture.h"
#include "platform/services.h"

namespace {

class CombinatoricsTab : public mwtest::MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
    ASSERT_EQ(win->tabPanel("TabPanel1").value(), 0);
  }

  platform::ListBox& list() { return win->list("permutationlist"); }

  void create(const QString& count) {
    type("permutationrows", count);
    win->button("PushButton11").click();
  }

  // Each edit ends with Return, which closes the cell.
  void editCell(int row, int column, const QString& keys) {
    mwtest::typeIntoCell(list(), row, column, keys, mwtest::CellEnd::Return);
  }
};

TEST_F(CombinatoricsTab, OpensEmptyWithItsLettersAndPictures) {
  for (const char* name :
       {"permutationn", "permutationk", "permutationresult", "combinationn", "combinationk",
        "combinationresult", "permutationrows", "permnumber", "countingpermutationsresult",
        "factorialsource", "factorialresult", "basefield", "exponentfield", "expbasefield"}) {
    EXPECT_EQ(text(name), "") << name;
    EXPECT_EQ(field(name).textColour(), kBlack) << name;
    EXPECT_TRUE(field(name).mask().empty()) << name;
  }
  EXPECT_EQ(win->label("StaticText1").text(), "P");
  EXPECT_EQ(win->label("StaticText3").text(), "C");
  for (const char* canvas : {"Canvas1", "Canvas2", "Canvas3"}) {
    SCOPED_TRACE(canvas);
    EXPECT_FALSE(win->canvas(canvas).backdrop().isNull());
  }
}

TEST_F(CombinatoricsTab, PermutationsAndCombinationsFromTypedCounts) {
  struct Case {
    const char* nField;
    const char* kField;
    const char* resultField;
    QString n, k;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"permutationn", "permutationk", "permutationresult", "5", "2", "20"},
      {"permutationn", "permutationk", "permutationresult", "5", "5", "120"},
      {"permutationn", "permutationk", "permutationresult", "5", "", "1"},
      {"permutationn", "permutationk", "permutationresult", "170", "1", "170"},
      // 131!, the exact product rounded (the routine's steps give 8.47158069087881e+221).
      {"permutationn", "permutationk", "permutationresult", "131", "131", "8.47158069087882e+221"},
      // No way to pick more than n, or fewer than none.
      {"permutationn", "permutationk", "permutationresult", "2", "5", "0"},
      {"permutationn", "permutationk", "permutationresult", "5", "-1", "0"},
      // A fractional count still runs through the factorial routine.
      {"permutationn", "permutationk", "permutationresult", "5", "2.5", "-128"},
      {"combinationn", "combinationk", "combinationresult", "5", "2", "10"},
      {"combinationn", "combinationk", "combinationresult", "52", "5", "2598960"},
      {"combinationn", "combinationk", "combinationresult", "", "", "1"},
      {"combinationn", "combinationk", "combinationresult", "4", "6", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nField);
    type(c.nField, c.n);
    type(c.kField, c.k);
    EXPECT_EQ(text(c.resultField), c.result)
        << c.nField << "=" << c.n.toStdString() << " k=" << c.k.toStdString();
  }
}

TEST_F(CombinatoricsTab, CountAbove170TurnsBlueAndEmptiesItsResult) {
  struct Tool {
    const char* countField;
    const char* resultField;
  };
  for (const Tool& t :
       {Tool{"permutationn", "permutationresult"}, Tool{"permutationk", "permutationresult"},
        Tool{"combinationn", "combinationresult"}, Tool{"combinationk", "combinationresult"},
        Tool{"factorialsource", "factorialresult"}}) {
    SCOPED_TRACE(t.countField);
    type(t.countField, "17");
    ASSERT_FALSE(text(t.resultField).empty());
    type(t.countField, "171");
    EXPECT_EQ(field(t.countField).textColour(), kBlue);
    EXPECT_EQ(text(t.resultField), "");
    // Back below the limit: black again, and the tool computes.
    QTest::keyClick(&field(t.countField), Qt::Key_Backspace);
    EXPECT_EQ(field(t.countField).textColour(), kBlack);
    EXPECT_FALSE(text(t.resultField).empty());
    type(t.countField, "170");
    EXPECT_EQ(field(t.countField).textColour(), kBlack);
    EXPECT_FALSE(text(t.resultField).empty());
    type(t.countField, "");
  }
  // 170.5 is above the limit too (the factorial field takes digits only).
  type("permutationn", "170.5");
  EXPECT_EQ(field("permutationn").textColour(), kBlue);
  EXPECT_EQ(text("permutationresult"), "");
}

TEST_F(CombinatoricsTab, BlueCountStaysBlueWhileTheOtherFieldComputes) {
  type("permutationn", "200");
  type("permutationk", "200");
  EXPECT_EQ(field("permutationn").textColour(), kBlue);
  EXPECT_EQ(field("permutationk").textColour(), kBlue);
  // k lowered: k turns black and the tool uses n's value as it stands.
  type("permutationk", "3");
  EXPECT_EQ(field("permutationk").textColour(), kBlack);
  EXPECT_EQ(field("permutationn").textColour(), kBlue);
  EXPECT_EQ(text("permutationresult"), "7880400");  // 200 · 199 · 198, past the factorials
}

// A count past 170 turns blue and empties the result; an edit of the other field then shows the
// true count of the two (Python's exact integers), not the factorials' infinity over infinity.
TEST_F(CombinatoricsTab, WholeCountsPast170ShowTheTrueCountFromTheOtherField) {
  struct Case {
    const char *tool, *n, *k, *result, *shown;
  };
  const Case cases[] = {
      {"combination", "200", "3", "combinationresult", "1313400"},
      {"combination", "1000", "2", "combinationresult", "499500"},
      {"combination", "171", "170", "combinationresult", "171"},
      {"combination", "1030", "10", "combinationresult", "3.54467628134493e+23"},
      {"permutation", "171", "2", "permutationresult", "29070"},
      {"permutation", "200", "100", "permutationresult", "8.45055018692463e+216"},
      {"permutation", "1000", "150", "permutationresult", "inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tool << " " << c.n << " " << c.k);
    const std::string n = std::string(c.tool) + "n", k = std::string(c.tool) + "k";
    type(k.c_str(), "");
    type(n.c_str(), c.n);
    EXPECT_EQ(field(n.c_str()).textColour(), kBlue);
    EXPECT_EQ(text(c.result), "");
    type(k.c_str(), c.k);
    EXPECT_EQ(field(k.c_str()).textColour(), kBlack);
    EXPECT_EQ(field(n.c_str()).textColour(), kBlue);
    EXPECT_EQ(text(c.result), c.shown);
  }
}

TEST_F(CombinatoricsTab, FactorialTakesDigitsOnlyAfterTheFirstKeystroke) {
  type("factorialsource", "5");
  EXPECT_EQ(field("factorialsource").mask(), "##############");
  EXPECT_EQ(text("factorialresult"), "120");
  QTest::keyClicks(&field("factorialsource"), "x.-");
  EXPECT_EQ(text("factorialsource"), "5");
  EXPECT_EQ(text("factorialresult"), "120");
  type("factorialsource", "123456789012345678");
  EXPECT_EQ(text("factorialsource"), "12345678901234");
  EXPECT_EQ(field("factorialsource").textColour(), kBlue);
  EXPECT_EQ(text("factorialresult"), "");
  type("factorialsource", "0");
  EXPECT_EQ(text("factorialresult"), "1");
  EXPECT_EQ(field("factorialsource").textColour(), kBlack);
}

TEST_F(CombinatoricsTab, ExponentLawFromEitherField) {
  type("basefield", "2");  // exponent still empty: 2 to the power 0
  EXPECT_EQ(text("expbasefield"), "1");
  type("exponentfield", "10");
  EXPECT_EQ(text("expbasefield"), "1024");
  type("basefield", "4");
  type("exponentfield", "0.5");
  EXPECT_EQ(text("expbasefield"), "2");
  type("basefield", "");
  type("exponentfield", "3");
  EXPECT_EQ(text("expbasefield"), "0");
  // No limit and no colouring here.
  type("basefield", "10");
  type("exponentfield", "400");
  EXPECT_EQ(text("expbasefield"), "inf");
  EXPECT_EQ(field("basefield").textColour(), kBlack);
}

TEST_F(CombinatoricsTab, CreateMakesLabelledRowsAndLeavesResults) {
  field("permnumber").setText("7");
  field("countingpermutationsresult").setText("42");
  type("permutationrows", "3");
  EXPECT_EQ(list().rowCount(), 0);  // typing the count alone makes nothing
  win->button("PushButton11").click();
  ASSERT_EQ(list().rowCount(), 3);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(list().cell(r, 0).toStdString(), "n" + std::to_string(r + 1) + " =");
    EXPECT_EQ(list().cell(r, 1), "");
  }
  EXPECT_EQ(text("permnumber"), "7");
  EXPECT_EQ(text("countingpermutationsresult"), "42");
  EXPECT_TRUE(platform::recorder().messages.isEmpty());

  // Create again replaces the rows.
  create("2");
  EXPECT_EQ(list().rowCount(), 2);
}

TEST_F(CombinatoricsTab, EditingCellsComputesTotalAndOrderings) {
  create("3");
  editCell(0, 1, "2");
  EXPECT_EQ(text("permnumber"), "2");
  EXPECT_EQ(text("countingpermutationsresult"), "1");
  editCell(1, 1, "1");
  editCell(2, 1, "1");
  EXPECT_EQ(text("permnumber"), "4");
  EXPECT_EQ(text("countingpermutationsresult"), "12");
  EXPECT_TRUE(list().cellEditable(0, 1));
  EXPECT_FALSE(list().cellEditable(0, 0));

  // A label can be edited too; it recomputes from the same values.
  field("countingpermutationsresult").setText("");
  editCell(0, 0, "first");
  EXPECT_EQ(list().cell(0, 0), "first");
  EXPECT_EQ(text("permnumber"), "4");
  EXPECT_EQ(text("countingpermutationsresult"), "12");

  // Delete All Rows leaves the last results in place.
  win->button("PushButton3").click();
  EXPECT_EQ(list().rowCount(), 0);
  EXPECT_EQ(text("permnumber"), "4");
  EXPECT_EQ(text("countingpermutationsresult"), "12");
}

// Past a total of 170 the factorials overflow; the true counts C(180, 90) and C(200, 100) show.
TEST_F(CombinatoricsTab, LargeMultiplicitiesShowTheTrueCount) {
  create("2");
  editCell(0, 1, "90");
  editCell(1, 1, "90");
  EXPECT_EQ(text("permnumber"), "180");
  EXPECT_EQ(text("countingpermutationsresult"), "9.10122486728323e+52");
  editCell(0, 1, "100");
  editCell(1, 1, "100");
  EXPECT_EQ(text("countingpermutationsresult"), "9.05485146561033e+58");
}

// With more rows than fit, the vertical scroll bar shows; a click on any cell leaves the
// columns where they are, "Item #" and the row labels in view.
TEST_F(CombinatoricsTab, ColumnsStayInViewWhenTheListScrolls) {
  win->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
  create("20");
  platform::ListBox& l = list();
  ASSERT_TRUE(QTest::qWaitFor([&] { return l.verticalScrollBar()->isVisible(); }));
  for (const auto& [row, column] : {std::pair{0, 1}, {19, 1}, {10, 0}, {7, 1}}) {
    SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
    mwtest::clickCell(l, row, column);
    QApplication::processEvents();
    EXPECT_EQ(l.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(l.columnViewportPosition(0), 0) << "the label column moved";
    EXPECT_EQ(l.horizontalHeader()->sectionViewportPosition(0), 0) << "the heading moved";
    EXPECT_TRUE(l.viewport()->rect().contains(l.visualRect(l.model()->index(row, 0)).topLeft()));
    EXPECT_LE(l.columnViewportPosition(1) + l.columnWidth(1), l.viewport()->width())
        << "the value column runs under the scroll bar";
    ASSERT_NE(mwtest::cellEditor(l, row, column), nullptr);
  }
  // Nor does an edit in the last row move them.
  mwtest::typeIntoCell(l, 19, 1, "4", mwtest::CellEnd::Return);
  EXPECT_EQ(l.columnViewportPosition(0), 0);
  EXPECT_EQ(l.cell(19, 0), "n20 =");
}

TEST_F(CombinatoricsTab, TabKeyRunsThroughFactorialThenExponentLaw) {
  win->activateWindow();
  QApplication::setActiveWindow(win);
  ASSERT_TRUE(QTest::qWaitForWindowActive(win));
  field("factorialsource").setFocus();
  std::vector<std::string> visited;
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"factorialresult", "basefield", "exponentfield",
                                               "expbasefield"}));
}

TEST_F(CombinatoricsTab, HelpButtonsNameTheirToolsAndChangeNothingOnTheTab) {
  type("permutationn", "5");
  type("permutationk", "2");
  struct Case {
    const char* button;
    const char* formula;
  };
  for (const Case& c : {Case{"PushButton1", "Permutations"}, Case{"PushButton2", "Combinations"},
                        Case{"PushButton14", "Counting Permutations"},
                        Case{"PushButton15", "Factorial"}, Case{"PushButton16", "Exponent Law"}}) {
    platform::PushButton& b = win->button(c.button);
    EXPECT_EQ(b.caption(), "?") << c.button;
    EXPECT_EQ(b.toolTip(), "Click here for more information") << c.button;
    EXPECT_EQ(b.size(), QSize(31, 20)) << c.button;
    b.click();
    EXPECT_EQ(win->label("formulaname").textUtf8(), c.formula) << c.button;
  }
  EXPECT_EQ(text("permutationn"), "5");
  EXPECT_EQ(text("permutationresult"), "20");
}

}  // namespace
