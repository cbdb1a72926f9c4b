// What the tools of several tabs share, checked as one table over the tools: the lists'
// headings, their Create and row tints and lines, the empty list's request for rows, the
// "Just k:" / "Sum from" selectors with their upper bounds, and the red of a probability outside
// [0, 1]. The rules themselves (the texts, the reading of a count) are the calculators' and
// tested there: here, that each tool is wired to its own.
#include <gtest/gtest.h>
#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/lists.h"
#include "calculators/probfields.h"
#include "main_window_fixture.h"

namespace {

class SharedRules : public mwtest::MainWindowTest {};

// The three lists: Counting Permutations, Expected Values, Data Analysis.
struct ListTool {
  const char* list;
  int tab;
  const char* countField;
  const char* createButton;
  int columns;
  std::span<const std::string_view> headings;
  int rowLimit;
  calc::RowLabel label;
};
const ListTool kListTools[] = {
    {"permutationlist", 0, "permutationrows", "PushButton11", 2, calc::kCountingHeadings,
     calc::kCountingRowLimit, calc::countingRowLabel},
    {"expectedlist", 4, "rowintexpected", "PushButton6", 3, calc::kExpectedHeadings,
     calc::kExpectedRowLimit, calc::numberRowLabel},
    {"datalist", 6, "rowint", "PushButton5", 7, calc::kDataHeadings, calc::kDataRowLimit,
     calc::numberRowLabel},
};

TEST_F(SharedRules, EveryListOpensWithoutRowsUnderItsToolsHeadings) {
  for (const ListTool& c : kListTools) {
    SCOPED_TRACE(c.list);
    platform::ListBox& list = win->list(c.list);
    EXPECT_EQ(list.rowCount(), 0);
    ASSERT_EQ(list.columnCount(), c.columns);
    ASSERT_EQ(c.headings.size(), static_cast<std::size_t>(c.columns));
    EXPECT_TRUE(list.hasHeading());
    for (int column = 0; column < c.columns; ++column)
      EXPECT_EQ(list.heading(column).toStdString(), c.headings[column]) << "column " << column;
  }
}

// Create replaces the rows with the ones its tool's count rule makes of the count field, under
// the tool's own limit and row labels, or shows the rule's message and leaves the list empty.
TEST_F(SharedRules, EveryCreateMakesTheRowsItsToolsCountRuleGives) {
  for (const ListTool& c : kListTools) {
    const std::string limit = std::to_string(c.rowLimit);
    for (const std::string& count : {std::string("3"), limit, limit + ".5"}) {
      SCOPED_TRACE(std::string(c.list) + " '" + count + "'");
      win->tabPanel("TabPanel1").setValue(c.tab);
      type(c.countField, "5");
      win->button(c.createButton).push();
      platform::recorder().clear();
      type(c.countField, QString::fromStdString(count));
      win->button(c.createButton).push();

      const calc::RowCreation rule = calc::createRows(count, c.rowLimit, c.label);
      platform::ListBox& list = win->list(c.list);
      ASSERT_EQ(list.rowCount(), static_cast<int>(rule.labels.size()));
      for (int row : {0, list.rowCount() - 1}) {
        if (list.rowCount() == 0) break;
        EXPECT_EQ(list.cell(row, 0).toStdString(), rule.labels[row]);
        for (int column = 1; column < c.columns; ++column)
          EXPECT_EQ(list.cell(row, column), "") << row << ", " << column;
      }
      EXPECT_EQ(
          platform::recorder().messages,
          rule.message.empty() ? QStringList{} : QStringList{QString::fromStdString(rule.message)});
    }
  }
}

// Every list paints its rows as the list rule says: even rows tinted, odd rows white, a line
// along the right edge of every cell.
TEST_F(SharedRules, EveryListTintsItsRowsAlternatelyWithALineBetweenColumns) {
  for (const ListTool& c : kListTools) {
    SCOPED_TRACE(c.list);
    win->tabPanel("TabPanel1").setValue(c.tab);
    type(c.countField, "3");
    win->button(c.createButton).push();
    platform::ListBox& list = win->list(c.list);
    ASSERT_EQ(list.rowCount(), 3);
    ASSERT_EQ(list.columnCount(), c.columns);
    const QImage shot = mwtest::shotWithoutSelection(list);
    for (int row = 0; row < 3; ++row) {
      const calc::RowPaint paint = calc::listRowPaint(row);
      for (int column = 0; column < c.columns; ++column) {
        SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
        const QRect r = list.visualRect(list.model()->index(row, column));
        // Beside the text, inside the cell.
        EXPECT_EQ(platform::toRgb(shot.pixelColor(QPoint(r.right() - 3, r.top() + 2) *
                                                  shot.devicePixelRatio())),
                  paint.fill);
        // The last column may run under the list's border, which hides its line.
        if (r.right() < shot.width() / shot.devicePixelRatio()) {
          EXPECT_EQ(mwtest::cellColour(shot, list, row, column, true), paint.line);
        }
      }
    }
  }
}

// A press anywhere in a list without rows, its heading row included, asks for rows, once per
// press; once it has rows, a press on a cell asks nothing.
TEST_F(SharedRules, EveryPressInAnEmptyListAsksForRows) {
  win->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
  for (const ListTool& c : kListTools) {
    SCOPED_TRACE(c.list);
    win->tabPanel("TabPanel1").setValue(c.tab);
    platform::ListBox& list = win->list(c.list);
    ASSERT_EQ(list.rowCount(), 0);
    platform::recorder().clear();
    QWidget* cells = list.viewport();
    QTest::mousePress(cells, Qt::LeftButton, {}, QPoint(20, 40));
    QTest::mousePress(cells, Qt::LeftButton, {}, cells->rect().bottomRight() - QPoint(20, 20));
    QHeaderView* heading = list.horizontalHeader();
    ASSERT_TRUE(heading->isVisible());
    QTest::mousePress(heading->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(platform::recorder().messages,
              QStringList(3, QStringLiteral("You must create some rows first")));

    type(c.countField, "2");
    win->button(c.createButton).push();
    ASSERT_EQ(list.rowCount(), 2);
    platform::recorder().clear();
    QTest::mousePress(cells, Qt::LeftButton, {},
                      list.visualRect(list.model()->index(1, c.columns - 1)).center());
    EXPECT_TRUE(platform::recorder().messages.isEmpty()) << "a list with rows asks nothing";
  }
}

// The four distributions that sum a range of k: each selector opens on "Just k:" with its upper
// bound hidden; "Sum from" shows its own bound and no other, and leaves the other tools' results
// alone; "Just k:" hides it again, its text kept.
struct SumSelector {
  const char* selector;
  int tab;
  const char* boundLabel;
  const char* boundField;
  const char* result;
};
const SumSelector kSumSelectors[] = {
    {"binomialpop", 1, "StaticText9", "binomialkprime", "binomialresult"},
    {"hyperpop", 1, "StaticText14", "hyperkprime", "hyperresult"},
    {"geopop", 3, "StaticText105", "geokprime", "georesult"},
    {"negpop", 3, "StaticText57", "negkprime", "negresult"},
};

TEST_F(SharedRules, EverySumSelectorOpensOnJustKWithItsUpperBoundHidden) {
  for (const SumSelector& s : kSumSelectors) {
    SCOPED_TRACE(s.selector);
    platform::PopupMenu& pop = win->popup(s.selector);
    ASSERT_EQ(pop.rowCount(), 2);
    EXPECT_EQ(pop.rowText(0), "Just k:");
    EXPECT_EQ(pop.rowText(1), "Sum from");
    EXPECT_EQ(pop.listIndex(), 0);
    EXPECT_FALSE(shown(s.boundLabel));
    EXPECT_FALSE(shown(s.boundField));
  }
}

TEST_F(SharedRules, EverySumSelectorShowsAndHidesOnlyItsOwnUpperBound) {
  for (const SumSelector& s : kSumSelectors) {
    SCOPED_TRACE(s.selector);
    win->tabPanel("TabPanel1").setValue(s.tab);
    type(s.boundField, "7");
    std::vector<std::string> resultsBefore;
    for (const SumSelector& other : kSumSelectors) resultsBefore.push_back(text(other.result));
    win->popup(s.selector).setListIndex(1);
    EXPECT_TRUE(shown(s.boundLabel));
    EXPECT_TRUE(shown(s.boundField));
    for (const SumSelector& other : kSumSelectors) {
      if (&other == &s) continue;
      SCOPED_TRACE(std::string("beside ") + other.selector);
      EXPECT_EQ(win->popup(other.selector).listIndex(), 0);
      EXPECT_FALSE(shown(other.boundLabel));
      EXPECT_FALSE(shown(other.boundField));
      EXPECT_EQ(text(other.result), resultsBefore[&other - kSumSelectors]) << "its result alone";
    }
    win->popup(s.selector).setListIndex(0);
    EXPECT_FALSE(shown(s.boundLabel));
    EXPECT_FALSE(shown(s.boundField));
    EXPECT_EQ(text(s.boundField), "7") << "a hidden bound keeps its text";
  }
}

// Every field that holds a probability, typed or computed, on every tab: red outside [0, 1],
// read as a number is (so a text without a leading number is 0, and black).
TEST_F(SharedRules, EveryProbabilityFieldIsRedOutsideZeroToOne) {
  struct Typed {
    const char* text;
    Rgb colour;
  };
  const Typed typed[] = {
      {"1", kBlack},   {"0", kBlack},  {"1.0001", kRed}, {"-0.0001", kRed}, {"", kBlack},
      {"abc", kBlack}, {"2abc", kRed}, {"1e-7", kBlack}, {"-1e-7", kRed},   {"1e3", kRed},
  };
  // The results of the probability class, and the inputs that are probabilities.
  std::vector<std::string> fields;
  const platform::Design design = forms::mainwindow::designRows();
  for (const platform::Row* row : design.rows())
    if (row->editClass && row->editClass->name == "redclass") fields.push_back(row->name);
  EXPECT_GE(fields.size(), 4u) << "the probability results";
  for (const char* input :
       {"binomialp", "probrel1",   "probrel2",  "probrel3",   "con1",      "prob1",
        "con2",      "prob2",      "con3",      "prob3",      "con4",      "prob4",
        "bayescon1", "bayesprob1", "bayescon2", "bayesprob2", "bayescon3", "bayesprob3",
        "bayescon4", "bayesprob4", "geop",      "negp"})
    fields.push_back(input);
  for (const std::string& name : fields) {
    for (const Typed& t : typed) {
      SCOPED_TRACE(name + " '" + t.text + "'");
      type(name.c_str(), t.text);
      EXPECT_EQ(colour(name.c_str()), t.colour);
      EXPECT_EQ(colour(name.c_str()), calc::probabilityColour(t.text)) << "the calculators' rule";
    }
  }
}

}  // namespace
