// Pasting columns and spreadsheet blocks into the three list tools of the real main window:
// every cell filled, each as the user's edit of it, the results those of the whole paste, a
// paste longer than the list told to the user, and Undo taking a paste back.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "calculators/factorial.h"
#include "main_window_fixture.h"
#include "numbers/numbertext.h"
#include "platform/menubar.h"
#include "platform/services.h"
#include "window_helpers.h"

namespace {

// The Paste key in the list, with `text` on the clipboard: into the editor a click on
// (row, column) opens, or into that cell made current without an editor; or the Edit menu's
// Paste on that current cell.
enum class Into { Editor, CurrentCell, EditMenu };

void paste(platform::ListBox& list, int row, int column, const QString& text, Into into) {
  platform::recorder().clipboard = text;
  if (into == Into::Editor) {
    mwtest::clickCell(list, row, column);
    ASSERT_TRUE(list.editing());
  } else {
    list.setFocus();
    list.setCurrentIndex(list.model()->index(row, column));
    ASSERT_FALSE(list.editing());
  }
  if (into == Into::EditMenu) {
    MenuBar1();
    platform::menuItem("EditPaste")->trigger();
  } else {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  }
}

QString lines(int n, const std::function<QString(int)>& line) {
  QStringList out;
  for (int i = 1; i <= n; ++i) out << line(i);
  return out.join('\n') + '\n';
}

// The Data Analysis tool's result fields.
constexpr const char* kDataResults[] = {
    "datapoints", "xisumfield", "averagefield", "xi2sumfield", "averagefieldx2",
    "sumsum",     "sumsum2",    "variance",     "standarddev", "sxdisplay"};

QString fixed3(double v) { return QString::fromStdString(numbers::format(v, "#.000")); }

class ListPaste : public mwtest::MainWindowTest {
 protected:
  // In front and active, so that keys go to the control with the focus.
  void SetUp() override {
    MainWindowTest::SetUp();
    guitest::bringToFront(win);
  }
  platform::ListBox& list(const char* name) { return win->list(name); }
  void create(const char* countField, const char* button, const char* count) {
    field(countField).setText(count);
    win->button(button).push();
  }

  // The Data Analysis list's every cell, column by column, and its tool's results.
  struct DataState {
    std::vector<QStringList> cells;
    std::vector<std::string> results;
  };
  DataState dataState(platform::ListBox& l) {
    DataState s{std::vector<QStringList>(7), {}};
    for (int c = 0; c < 7; ++c)
      for (int r = 0; r < l.rowCount(); ++r) s.cells[c] << l.cell(r, c);
    for (const char* f : kDataResults) s.results.push_back(text(f));
    return s;
  }
  void expectDataState(platform::ListBox& l, const DataState& s) {
    for (int c = 0; c < 7; ++c)
      for (int r = 0; r < l.rowCount(); ++r)
        EXPECT_EQ(l.cell(r, c), s.cells[c][r]) << "row " << r << " column " << c;
    int i = 0;
    for (const char* f : kDataResults) {
      SCOPED_TRACE(f);
      EXPECT_EQ(text(f), s.results[static_cast<std::size_t>(i++)]);
    }
  }
};

// 100 values pasted as a column into the Xi column: every row's Xi, Xi² and deviation cells and
// the ten results, from the editor and from the current cell alike.
TEST_F(ListPaste, DataAnalysisTakesAHundredLineColumn) {
  for (const Into into : {Into::Editor, Into::CurrentCell, Into::EditMenu}) {
    SCOPED_TRACE(into == Into::Editor     ? "editor"
                 : into == Into::EditMenu ? "menu"
                                          : "current cell");
    win->tabPanel("TabPanel1").setValue(6);
    create("rowint", "PushButton5", "100");
    platform::ListBox& l = list("datalist");
    // A click on any cell of the row edits its Xi: the paste starts there too.
    paste(l, 0, 0, lines(100, [](int i) { return QString::number(i); }), into);
    for (int r = 0; r < 100; ++r) {
      const int x = r + 1;
      ASSERT_EQ(l.cell(r, 0), QString::number(x));
      EXPECT_EQ(l.cell(r, 1), QString::number(x));
      EXPECT_EQ(l.cell(r, 2), fixed3(x * x)) << "row " << r << " got its Xi² as an edited row";
      EXPECT_EQ(l.cell(r, 3), QString::fromStdString(numbers::format(x - 50.5, "-#.000")));
    }
    EXPECT_EQ(text("datapoints"), "100");
    EXPECT_EQ(text("xisumfield"), "5050.000");
    EXPECT_EQ(text("averagefield"), "50.500");
    EXPECT_EQ(text("xi2sumfield"), "338350.000");
    EXPECT_EQ(text("averagefieldx2"), "3383.500");
    EXPECT_EQ(text("sumsum"), "0.000");
    EXPECT_EQ(text("sumsum2"), "83325.000");
    EXPECT_EQ(text("variance"), "841.667");
    EXPECT_EQ(text("standarddev"), "29.011");
    EXPECT_EQ(text("sxdisplay"), "29.011");
    EXPECT_TRUE(platform::recorder().messages.isEmpty());
    EXPECT_FALSE(l.editing());
  }
}

// A paste leaves the list as typing the same values one by one does: every cell of every
// column and every result, the compare columns included.
TEST_F(ListPaste, DataAnalysisPasteEqualsTypingEachValue) {
  const QStringList values{"3.25", "-1", "", "7e2", "0.001", "12", "abc", "4.5", "4.5", "-0.75"};
  win->tabPanel("TabPanel1").setValue(6);
  win->checkBox("comparevaluecheck").setValue(true);
  field("comparetothis").setText("4");
  platform::ListBox& l = list("datalist");

  create("rowint", "PushButton5", "10");
  field("comparetothis").setText("4");
  for (int r = 0; r < values.size(); ++r) mwtest::typeIntoCell(l, r, 1, values[r]);
  // An empty line is an edit of its cell too: typed as a character taken back.
  for (int r = 0; r < values.size(); ++r)
    if (values[r].isEmpty()) {
      mwtest::typeIntoCell(l, r, 1, "0");
      QTest::keyClick(mwtest::cellEditor(l, r, 1), Qt::Key_Backspace);
    }
  // Each row typed once more in the order a paste edits them, so the typed list has seen each
  // row as its last edit in the same order.
  for (int r = 0; r < values.size(); ++r) {
    mwtest::clickCell(l, r, 1);
    QLineEdit* editor = mwtest::cellEditor(l, r, 1);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    if (!values[r].isEmpty()) QTest::keyClicks(editor, values[r]);
  }
  field("rowint").setFocus();
  const DataState typed = dataState(l);

  create("rowint", "PushButton5", "10");
  field("comparetothis").setText("4");
  paste(l, 0, 1, values.join("\r\n"), Into::CurrentCell);
  expectDataState(l, typed);
}

// A copied spreadsheet block of two columns fills the value and probability columns; a single
// column fills the column it is pasted into.
TEST_F(ListPaste, ExpectedValuesTakesABlockAndColumns) {
  win->tabPanel("TabPanel1").setValue(4);
  create("rowintexpected", "PushButton6", "100");
  platform::ListBox& l = list("expectedlist");
  paste(l, 0, 1, lines(100, [](int i) { return QString("%1\t0.01").arg(i); }), Into::Editor);
  for (int r = 0; r < 100; ++r) {
    ASSERT_EQ(l.cell(r, 0), QString::number(r + 1));
    EXPECT_EQ(l.cell(r, 1), QString::number(r + 1));
    EXPECT_EQ(l.cell(r, 2), "0.01");
  }
  EXPECT_EQ(text("expectedvaluefield"), "50.500");
  EXPECT_EQ(text("expectedvaluefieldsquared"), "3383.500");
  EXPECT_EQ(text("expectedstd"), "28.866");
  EXPECT_EQ(text("expectedvariance"), "833.250");
  EXPECT_EQ(text("probfield"), "1.000");
  EXPECT_EQ(colour("probfield"), kBlack);

  // A column of probabilities alone, into the probability column: the values stay.
  paste(l, 0, 2, lines(100, [](int i) { return i <= 50 ? "0.02" : "0"; }), Into::CurrentCell);
  EXPECT_EQ(l.cell(49, 2), "0.02");
  EXPECT_EQ(l.cell(50, 2), "0");
  EXPECT_EQ(l.cell(99, 1), "100");
  EXPECT_EQ(text("expectedvaluefield"), "25.500");
  EXPECT_EQ(text("probfield"), "1.000");

  // A column of values into the value column: the probabilities stay.
  paste(l, 0, 1, lines(100, [](int) { return "2"; }), Into::CurrentCell);
  EXPECT_EQ(l.cell(0, 1), "2");
  EXPECT_EQ(l.cell(0, 2), "0.02");
  EXPECT_EQ(text("expectedvaluefield"), "2.000");
  EXPECT_EQ(text("expectedvaluefieldsquared"), "4.000");
  EXPECT_TRUE(platform::recorder().messages.isEmpty());
}

TEST_F(ListPaste, CountingPermutationsTakesAHundredLineColumn) {
  create("permutationrows", "PushButton11", "100");
  platform::ListBox& l = list("permutationlist");
  paste(l, 0, 1, lines(100, [](int i) { return i <= 98 ? "1" : "2"; }), Into::Editor);
  for (int r = 0; r < 100; ++r) {
    ASSERT_EQ(l.cell(r, 0), QString("n%1 =").arg(r + 1));
    EXPECT_EQ(l.cell(r, 1), r < 98 ? "1" : "2");
  }
  EXPECT_EQ(text("permnumber"), "102");
  // 102! / (2! 2!)
  EXPECT_EQ(text("countingpermutationsresult"), numbers::str(::factorialmethod(102) / 4.0));
  EXPECT_TRUE(platform::recorder().messages.isEmpty());
}

// Lines past the last row are not lost without a word: what fits is filled and computed, and
// the user is told how many lines did not fit and to create more rows first.
TEST_F(ListPaste, APasteLongerThanTheListFillsWhatFitsAndTellsTheRest) {
  struct Case {
    int tab;
    const char *countField, *create, *list;
    int column;
    const char *result, *expected;
  };
  const Case cases[] = {
      {6, "rowint", "PushButton5", "datalist", 1, "xisumfield", "55.000"},
      {4, "rowintexpected", "PushButton6", "expectedlist", 1, "expectedvaluefield", "0.000"},
      {0, "permutationrows", "PushButton11", "permutationlist", 1, "permnumber", "55"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    platform::recorder().clear();
    win->tabPanel("TabPanel1").setValue(c.tab);
    create(c.countField, c.create, "10");
    platform::ListBox& l = list(c.list);
    paste(l, 0, c.column, lines(15, [](int i) { return QString::number(i); }), Into::Editor);
    for (int r = 0; r < 10; ++r) EXPECT_EQ(l.cell(r, c.column), QString::number(r + 1));
    EXPECT_EQ(l.rowCount(), 10);
    EXPECT_EQ(text(c.result), c.expected);
    EXPECT_EQ(platform::recorder().messages,
              QStringList{"The last 5 of the 15 pasted lines did not fit: the list has no more "
                          "rows. Create more rows first, then paste those lines again."});
  }
}

// Undo right after a paste over typed values gives every cell and every result back, from the
// keyboard and from the Edit menu alike.
TEST_F(ListPaste, UndoGivesBackWhatAPasteOverwrote) {
  for (const bool menu : {false, true}) {
    SCOPED_TRACE(menu ? "Edit > Undo" : "Ctrl+Z");
    win->tabPanel("TabPanel1").setValue(6);
    create("rowint", "PushButton5", "10");
    platform::ListBox& l = list("datalist");
    const QStringList typed{"3", "4", "7"};
    for (int r = 0; r < typed.size(); ++r) mwtest::typeIntoCell(l, r, 1, typed[r]);
    l.setFocus();
    const DataState before = dataState(l);
    ASSERT_EQ(text("xisumfield"), "14.000");

    paste(l, 0, 1, lines(10, [](int i) { return QString::number(i); }), Into::CurrentCell);
    ASSERT_EQ(text("xisumfield"), "55.000");
    ASSERT_EQ(l.cell(9, 2), "100.000");
    if (menu) {
      MenuBar1();
      platform::menuItem("EditUndo")->trigger();
    } else {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    }
    // Every cell as before the paste: the Xi² the paste's rows got go with it, so the rows
    // the user never typed into are empty again, not "0.000".
    expectDataState(l, before);
  }
}

// Copy on the list's current cell, with no editor open, puts its text on the clipboard that
// Paste reads: a value copied from one list pastes into another.
TEST_F(ListPaste, CopyOfTheCurrentCellPastesElsewhere) {
  win->tabPanel("TabPanel1").setValue(4);
  create("rowintexpected", "PushButton6", "3");
  platform::ListBox& l = list("expectedlist");
  paste(l, 0, 1, "12.5\t0.5\n3\t0.5\n", Into::Editor);
  l.setCurrentIndex(l.model()->index(0, 1));
  MenuBar1();
  platform::menuItem("EditCopy")->trigger();
  EXPECT_EQ(platform::recorder().clipboard, "12.5");
  QTest::keyClick(&l, Qt::Key_Down);
  QTest::keyClick(&l, Qt::Key_Right);
  QTest::keyClick(&l, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(platform::recorder().clipboard, "0.5");

  win->tabPanel("TabPanel1").setValue(6);
  create("rowint", "PushButton5", "2");
  platform::ListBox& data = list("datalist");
  data.setFocus();
  QTest::keyClick(&data, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(data.cell(0, 1), "0.5");
  EXPECT_EQ(text("xisumfield"), "0.500");
}

// A list at its tool's row limit: the message names the limit instead of asking for rows that
// Create would refuse.
TEST_F(ListPaste, APastePastTheRowLimitSaysSo) {
  struct Case {
    int tab;
    const char *countField, *create, *list;
    const char* rows;
    int lines;
    QString message;
  };
  const Case cases[] = {
      {0, "permutationrows", "PushButton11", "permutationlist", "100", 105,
       "The last 5 of the 105 pasted lines did not fit: the list has no more rows and cannot "
       "have more than 100."},
      {4, "rowintexpected", "PushButton6", "expectedlist", "90", 101,
       "The last 11 of the 101 pasted lines did not fit: the list has no more rows and cannot "
       "have more than 100."},
      {4, "rowintexpected", "PushButton6", "expectedlist", "90", 100,
       "The last 10 of the 100 pasted lines did not fit: the list has no more rows. Create more "
       "rows first, then paste those lines again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    platform::recorder().clear();
    win->tabPanel("TabPanel1").setValue(c.tab);
    create(c.countField, c.create, c.rows);
    platform::ListBox& l = list(c.list);
    paste(l, 0, 1, lines(c.lines, [](int) { return "1"; }), Into::CurrentCell);
    EXPECT_EQ(platform::recorder().messages, QStringList{c.message});
  }
}

// Ten thousand lines into the largest data list: every row an edit of its cell, the last row's
// Xi² included, and the results of all of them (bench_listwidget measures the time).
TEST_F(ListPaste, TenThousandLinesFillTheLargestDataList) {
  win->tabPanel("TabPanel1").setValue(6);
  create("rowint", "PushButton5", "10000");
  platform::ListBox& l = list("datalist");
  paste(l, 0, 1, lines(10000, [](int i) { return QString::number(i % 3); }), Into::CurrentCell);
  EXPECT_EQ(l.cell(0, 2), "1.000");
  EXPECT_EQ(l.cell(9997, 1), "2");
  EXPECT_EQ(l.cell(9997, 2), "4.000");
  EXPECT_EQ(l.cell(9999, 1), "1");
  EXPECT_EQ(text("datapoints"), "10000");
  EXPECT_EQ(text("xisumfield"), "10000.000");  // 3333 twos, 3334 ones
  EXPECT_EQ(l.currentIndex(), l.model()->index(9999, 1));
}

}  // namespace
