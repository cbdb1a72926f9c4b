// The "Data Analysis" tab in the real main window: rows made with Create, Xi typed into the
// list as a user does, the derived columns, the ten results, the compare columns and messages.
#include <gtest/gtest.h>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

#include "main_window_fixture.h"
#include "mainwindow/referencewindows.h"
#include "platform/services.h"

namespace {

class DataTab : public mwtest::SharedMainWindowTest {
 protected:
  static void SetUpTestSuite() { openOnTab(6); }

  // Each test starts from the state left by the previous one, so this undoes it: PushButton4
  // empties the rows, results and compare value but leaves the check box and the row count (see
  // the Clear test), so those two are reset by hand, and the recorder is cleared so earlier
  // messages don't count.
  void SetUp() override {
    w().button("PushButton4").push();
    w().checkBox("comparevaluecheck").setValue(false);
    w().edit("rowint").setText("");
    platform::recorder().clear();
  }

  static platform::ListBox& list() { return w().list("datalist"); }
  static QString cell(int row, int column) { return list().cell(row, column); }

  // Create only makes rows; it computes nothing until a cell is edited.
  static void create(const char* count) {
    w().edit("rowint").setText(count);
    w().button("PushButton5").push();
  }

  static void click(int row, int column) { mwtest::clickCell(list(), row, column); }
  static QLineEdit* editorOn(int row, int column) {
    return mwtest::cellEditor(list(), row, column);
  }
  static void typeXi(int row, const QString& typed) { mwtest::typeIntoCell(list(), row, 1, typed); }

  // Creating replaces any rows already there, so each call starts from exactly xs.size() rows; an
  // empty string leaves its row untouched, which is how the tests get rows that were never edited.
  static void typeRows(const std::vector<QString>& xs) {
    create(std::to_string(xs.size()).c_str());
    for (int r = 0; r < static_cast<int>(xs.size()); ++r)
      if (!xs[r].isEmpty()) typeXi(r, xs[r]);
  }

  // Collects the texts down the whole column in row order, so comparing with a QStringList checks
  // both the count and the order.
  static QStringList column(int c) {
    QStringList out;
    for (int r = 0; r < list().rowCount(); ++r) out << cell(r, c);
    return out;
  }
};

// The order matches the expected arrays below, so index i pairs a field with its value.
const char* const kResults[] = {"datapoints",     "xisumfield", "averagefield", "xi2sumfield",
                                "averagefieldx2", "sumsum",     "sumsum2",      "variance",
                                "standarddev",    "sxdisplay"};

TEST_F(DataTab, FiveValuesFillTheColumnsAndTheTenResults) {
  // The mean is 3, so column 3 is xi − 3 and column 4 is its square. sumsum is 0 and sumsum2 is
  // 10, so the variance is 10 / (5 − 1) = 2.5 and the standard deviation is √2.5 ≈ 1.581.
  typeRows({"1", "2", "3", "4", "5"});
  EXPECT_EQ(column(2), QStringList({"1.000", "4.000", "9.000", "16.000", "25.000"}));
  EXPECT_EQ(column(3), QStringList({"-2.000", "-1.000", "0.000", "1.000", "2.000"}));
  EXPECT_EQ(column(4), QStringList({"4.000", "1.000", "0.000", "1.000", "4.000"}));
  EXPECT_EQ(column(5), QStringList({"", "", "", "", ""}));
  const char* expected[] = {"5",     "15.000", "3.000", "55.000", "11.000",
                            "0.000", "10.000", "2.500", "1.581",  "1.581"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(text(kResults[i]), expected[i]) << kResults[i];
}

TEST_F(DataTab, SumsComeFromTheValuesNotFromTheirRoundedTexts) {
  struct Case {
    const char* name;
    std::vector<QString> xs;
    const char *xi2sum, *variance, *sd, *sx;
  };
  // For 1.0007 the square is 1.00140049; adding three shown texts would give 3.003, but the true
  // sum gives 3.004. With one row the variance divides by n − 1 = 0, giving nan.
  const Case cases[] = {
      // Each square shows 1.001, but the sum of the three squares is 3.0042.
      {"three of 1.0007", {"1.0007", "1.0007", "1.0007"}, "3.004", "0.000", "0.000", "0.000"},
      // Equal values have no spread; from the rounded squares Sx would be the root of a
      // negative number.
      {"two of 1.01", {"1.01", "1.01"}, "2.040", "0.000", "0.000", "0.000"},
      {"one row", {"4"}, "16.000", "nan", "nan", "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    typeRows(c.xs);
    EXPECT_EQ(text("xi2sumfield"), c.xi2sum);
    EXPECT_EQ(text("variance"), c.variance);
    EXPECT_EQ(text("standarddev"), c.sd);
    EXPECT_EQ(text("sxdisplay"), c.sx);
  }
  // 1.01² = 1.0201, shown to three places.
  typeRows({"1.01"});
  EXPECT_EQ(cell(0, 2), "1.020");
}

// Values at the edges of the doubles show their true figures: a mean between two doubles, a
// sum that cancels, a value below the normal range.
TEST_F(DataTab, ValuesAtTheEdgesOfTheDoublesShowTheirTrueFigures) {
  // Doubles near 1e16 are 2 apart, so the mean 10000000000000003 isn't one, yet the deviations
  // still show ±1. The variance is 2 / (2 − 1) = 2, and √2 ≈ 1.414.
  typeRows({"10000000000000002", "10000000000000004"});
  EXPECT_EQ(column(3), QStringList({"-1.000", "1.000"}));
  EXPECT_EQ(column(4), QStringList({"1.000", "1.000"}));
  for (const auto& [field, shown] : {std::pair{"sumsum2", "2.000"},
                                     {"variance", "2.000"},
                                     {"standarddev", "1.414"},
                                     {"sxdisplay", "1.414"}})
    EXPECT_EQ(text(field), shown) << field;

  // Added left to right in doubles, 1e16 + 1 rounds back to 1e16 and the sum would be 0; the shown
  // sum is 1 and the mean is 1/3.
  typeRows({"1e16", "1", "-1e16"});
  EXPECT_EQ(text("xisumfield"), "1.000");
  EXPECT_EQ(text("averagefield"), "0.333");

  typeRows({"1e-309"});
  for (const char* field : {"xisumfield", "averagefield", "xi2sumfield", "averagefieldx2"})
    EXPECT_EQ(text(field), "0.000") << field;
}

TEST_F(DataTab, EmptyRowsCountAsZeroDataPoints) {
  // The empty row still counts: 3 data points, mean 9 / 3 = 3, and that row's deviation is 0 − 3.
  typeRows({"3", "6", ""});
  EXPECT_EQ(text("datapoints"), "3");
  EXPECT_EQ(text("xisumfield"), "9.000");
  EXPECT_EQ(text("averagefield"), "3.000");
  EXPECT_EQ(cell(2, 3), "-3.000");
  EXPECT_EQ(cell(2, 2), "") << "only the edited row gets its square";
}

// Column 5 is (xi − compare) / compare and column 6 is xi / compare, both as percentages. For xi =
// 1 and compare 4 that gives −75% and 25%.
TEST_F(DataTab, ComparedValuesFillThePercentColumnsAtTheNextEdit) {
  typeRows({"1", "2", "3", "4", "5"});
  w().edit("comparetothis").setText("4");
  w().checkBox("comparevaluecheck").setValue(true);
  EXPECT_EQ(cell(4, 5), "") << "ticking the box computes nothing";

  typeXi(4, "5");  // the same value again
  EXPECT_EQ(column(5), QStringList({"-75.000%", "-50.000%", "-25.000%", "0.000%", "25.000%"}));
  EXPECT_EQ(column(6), QStringList({"25.000%", "50.000%", "75.000%", "100.000%", "125.000%"}));

  // Unticked, or with a new compare value, the columns stay until an edit while ticked.
  w().checkBox("comparevaluecheck").setValue(false);
  w().edit("comparetothis").setText("2");
  typeXi(0, "3");
  EXPECT_EQ(cell(0, 5), "-75.000%");
  // The new values are 3, 2, 3, 4, 5, so the mean is 3.4 and row 0's deviation is 3 − 3.4.
  EXPECT_EQ(cell(0, 3), "-0.400") << "the other columns are recomputed";
  w().checkBox("comparevaluecheck").setValue(true);
  typeXi(0, "3");
  // With compare 2: (3 − 2) / 2 = 50% and 3 / 2 = 150%.
  EXPECT_EQ(cell(0, 5), "50.000%");
  EXPECT_EQ(cell(0, 6), "150.000%");

  // An empty compare value divides by zero, unguarded.
  w().edit("comparetothis").setText("");
  typeXi(1, "2");
  EXPECT_EQ(cell(1, 5), "inf%");
  EXPECT_EQ(cell(1, 6), "inf%");
}

// Return alone, with nothing typed, still recomputes the compare columns for every row.
TEST_F(DataTab, ReturnInACellRecomputesAsWell) {
  typeRows({"1", "2"});
  w().edit("comparetothis").setText("2");
  w().checkBox("comparevaluecheck").setValue(true);
  QLineEdit* editor = editorOn(1, 1);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(cell(0, 6), "50.000%");
  EXPECT_EQ(cell(1, 6), "100.000%");
}

// Whatever column is clicked, the editor opens on the Xi cell. The clicked cell itself stays
// read-only; when Xi is the clicked column, column 0 is checked instead.
TEST_F(DataTab, AnyCellOfARowOpensItsXiCell) {
  create("3");
  for (int c : {0, 1, 3, 6}) {
    SCOPED_TRACE(c);
    click(1, c);
    EXPECT_NE(editorOn(1, 1), nullptr);
    EXPECT_EQ(list().selectedRow(), 1);
    EXPECT_TRUE(list().cellEditable(1, 1));
    EXPECT_FALSE(list().cellEditable(1, c == 1 ? 0 : c));
  }
  QTest::keyClicks(editorOn(1, 1), "8");
  EXPECT_EQ(cell(1, 1), "8");
  EXPECT_EQ(cell(1, 2), "64.000");
}

TEST_F(DataTab, ClearAndCreateEmptyTheResultsAndTheCompareValueOnly) {
  typeRows({"1", "2", "3"});
  w().edit("comparetothis").setText("2");
  w().checkBox("comparevaluecheck").setValue(true);
  w().edit("rowint").setText("3");

  w().button("PushButton4").push();
  EXPECT_EQ(list().rowCount(), 0);
  EXPECT_EQ(list().columnCount(), 7);
  for (const char* f : kResults) {
    SCOPED_TRACE(f);
    EXPECT_EQ(text(f), "");
  }
  EXPECT_EQ(text("comparetothis"), "");
  EXPECT_TRUE(w().checkBox("comparevaluecheck").value());
  EXPECT_EQ(text("rowint"), "3");

  typeRows({"1", "2"});
  w().edit("comparetothis").setText("2");
  create("5");
  EXPECT_EQ(list().rowCount(), 5);
  EXPECT_EQ(text("datapoints"), "") << "making rows computes nothing";
  EXPECT_EQ(text("comparetothis"), "");
}

// The mean is 6 / 10000 = 0.0006, shown as 0.001. Row 5000 is empty, so its deviation shows
// −0.001, and row 9999 gives 4 − 0.0006 = 3.9994.
TEST_F(DataTab, TenThousandRowsRecomputeOnEveryEdit) {
  create("10000");
  typeXi(0, "2");
  typeXi(9999, "4");
  EXPECT_EQ(text("datapoints"), "10000");
  EXPECT_EQ(text("xisumfield"), "6.000");
  EXPECT_EQ(text("averagefield"), "0.001");
  EXPECT_EQ(cell(5000, 3), "-0.001");
  EXPECT_EQ(cell(9999, 3), "3.999");
}

TEST_F(DataTab, QuestionButtonShowsTheExplanationAndLeavesTheHelpPanel) {
  const std::string name = w().label("formulaname").textUtf8();
  const std::string explanation = w().label("formulaexplanation").textUtf8();
  // Hidden first, so that only the button press can make it visible.
  datawindow()->setVisible(false);
  w().button("PushButton29").push();
  EXPECT_TRUE(datawindow()->isVisible());
  EXPECT_EQ(w().label("formulaname").textUtf8(), name);
  EXPECT_EQ(w().label("formulaexplanation").textUtf8(), explanation);
  EXPECT_EQ(w().tabPanel("TabPanel1").value(), 6);
}

}  // namespace
