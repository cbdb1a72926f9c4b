// A list worked from the keyboard and the clipboard: pastes of lines and tabs fill cells, each
// as the user's edit of it; typing on the current cell opens it; Return, Escape and Tab as in a
// spreadsheet.
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/listbox.h"
#include "platform/services.h"
#include "platform/textfields.h"
#include "test_platform_window.h"

using platform::Kind;
using platform::Row;
using platform::Window;

namespace {

QStringList log_;

// A field before the list, the list (three columns), a field after it. A click on a cell opens
// the cell itself, or, with `valueColumnOnly`, column 1 of its row (as a data list does).
std::vector<Row> rows(bool valueColumnOnly = false) {
  return {
      Row(1, Kind::EditField, "before", 10, 10, 80, 22),
      Row(2, Kind::ListBox, "list", 10, 40, 300, 200)
          .columns(3)
          .widths("50 107")
          .cellTextChange([](Window& w, int r, int c) {
            platform::ListBox& l = w.list("list");
            log_ << QString("text %1,%2=%3 sel %4%5")
                        .arg(r)
                        .arg(c)
                        .arg(l.cell(r, c))
                        .arg(l.selectedRow())
                        .arg(l.moreCellEditsFollow() ? " more" : "");
          })
          .cellAction([](Window&, int r, int c) { log_ << QString("action %1,%2").arg(r).arg(c); })
          .cellClick([valueColumnOnly](Window& w, int r, int c, int, int) {
            log_ << QString("click %1,%2").arg(r).arg(c);
            w.list("list").editCell(r, valueColumnOnly ? 1 : c);
            return false;
          }),
      Row(3, Kind::EditField, "after", 10, 250, 80, 22),
  };
}

struct ListWindow {
  explicit ListWindow(int rowCount, bool valueColumnOnly = false)
      : w(buildWindow(rows(valueColumnOnly))), l(w->list("list")) {
    std::vector<QString> labels;
    for (int r = 1; r <= rowCount; ++r) labels.push_back(QString::number(r));
    l.addRows(labels);
    if (valueColumnOnly) l.setEntryColumns({1});
    log_.clear();
    platform::recorder().clear();
  }
  QLineEdit* editor() { return l.viewport()->findChild<QLineEdit*>(); }
  void click(int row, int column) {
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {},
                      l.visualRect(l.model()->index(row, column)).center());
  }
  // The list with the focus from the keyboard, current cell (row, column), no editor.
  void current(int row, int column) {
    w->edit("before").setFocus();
    QTest::keyClick(&w->edit("before"), Qt::Key_Tab);
    l.setCurrentIndex(l.model()->index(row, column));
  }
  void key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(QApplication::focusWidget(), k, m);
  }
  void paste(const QString& text) {
    platform::recorder().clipboard = text;
    key(Qt::Key_V, Qt::ControlModifier);
  }
  QStringList column(int c) {
    QStringList out;
    for (int r = 0; r < l.rowCount(); ++r) out << l.cell(r, c);
    return out;
  }
  QString focusName() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
  }
  TestWindowPtr w;
  platform::ListBox& l;
};

}  // namespace

class Lists : public ::testing::Test {
 protected:
  void SetUp() override { log_.clear(); }
};

// Several lines fill the cell and those below it, a line each, whether the cell's editor is
// open or the cell is only the current one; each cell is the user's edit of it, its row
// selected, and the last event is the one without more to follow.
TEST_F(Lists, LinesFillTheCellAndTheCellsBelow) {
  struct Case {
    const char* what;
    bool editorOpen;
    QString text;
    QStringList column1;
  };
  const Case cases[] = {
      {"editor open", true, "5\n6\n7", {"", "5", "6", "7", ""}},
      {"cell current", false, "5\n6\n7", {"", "5", "6", "7", ""}},
      {"a trailing line break adds nothing", true, "5\n6\n7\n", {"", "5", "6", "7", ""}},
      {"CR LF and CR breaks", false, "5\r\n6\r7\r\n", {"", "5", "6", "7", ""}},
      {"an empty line empties its cell", true, "5\n\n7", {"", "5", "", "7", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWindow t(5);
    t.l.setCell(2, 1, "old");
    if (c.editorOpen) {
      t.click(1, 1);
      ASSERT_NE(t.editor(), nullptr);
    } else {
      t.current(1, 1);
    }
    log_.clear();
    t.paste(c.text);
    EXPECT_EQ(t.column(1), c.column1);
    const QStringList events{"text 1,1=" + c.column1[1] + " sel 1 more",
                             "text 2,1=" + c.column1[2] + " sel 2 more",
                             "text 3,1=" + c.column1[3] + " sel 3"};
    EXPECT_EQ(log_, c.editorOpen ? events : QStringList{"click 1,1"} + events);
    EXPECT_FALSE(t.l.editing()) << "the paste ends the edit";
    EXPECT_TRUE(t.l.cellEditable(3, 1)) << "a filled cell is the user's edit";
    EXPECT_EQ(t.l.currentIndex(), t.l.model()->index(3, 1)) << "the last filled cell is current";
    EXPECT_TRUE(platform::recorder().messages.isEmpty());
    EXPECT_EQ(t.focusName(), "list");
  }
}

// One line keeps the ordinary paste: into the editor at its cursor, which stays open, one event.
TEST_F(Lists, OneLineGoesIntoTheEditor) {
  ListWindow t(3);
  t.click(0, 1);
  QLineEdit* editor = t.editor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "12");
  editor->setCursorPosition(1);
  log_.clear();
  t.paste("34\n");
  EXPECT_EQ(editor->text(), "1342");
  EXPECT_TRUE(t.l.editing());
  EXPECT_EQ(log_, (QStringList{"text 0,1=1342 sel 0"}));

  // Typed text and a block: the block goes where the cursor is, then fills the cells.
  editor->setCursorPosition(4);
  log_.clear();
  t.paste("5\n6");
  EXPECT_EQ(t.column(1), (QStringList{"13425", "6", ""}));
  EXPECT_EQ(log_.size(), 2);
}

// A tab moves to the next column the user types into; values past the last one, and lines past
// the last row, are left out and the user is told how many and why, while what fits is filled.
TEST_F(Lists, TabsMoveAcrossTheEntryColumnsAndWhatDoesNotFitIsTold) {
  struct Case {
    const char* what;
    bool valueColumnOnly;
    int startColumn;
    QString text;
    std::vector<QStringList> columns;  // 0, 1, 2 after the paste
    QString message;
  };
  const Case cases[] = {
      {"two values fill two columns",
       false,
       1,
       "1\t0.5\n2\t0.25\n",
       {{"1", "2", "3"}, {"1", "2", ""}, {"0.5", "0.25", ""}},
       ""},
      {"from the first column",
       false,
       0,
       "a\tb\tc",
       {{"a", "2", "3"}, {"b", "", ""}, {"c", "", ""}},
       ""},
      {"a value past the last column",
       false,
       2,
       "x\ty\nz\tw",
       {{"1", "2", "3"}, {"", "", ""}, {"x", "z", ""}},
       "2 values after a tab had no column left to go to and were not pasted."},
      {"only column 1 takes values",
       true,
       1,
       "1\t9\n2",
       {{"1", "2", "3"}, {"1", "2", ""}, {"", "", ""}},
       "1 value after a tab had no column left to go to and was not pasted."},
      {"lines past the last row",
       false,
       1,
       "1\n2\n3\n4\n5\n",
       {{"1", "2", "3"}, {"1", "2", "3"}, {"", "", ""}},
       "The last 2 of the 5 pasted lines did not fit: the list has no more rows. Create more "
       "rows first, then paste those lines again."},
      {"one line past the last row",
       false,
       1,
       "1\n2\n3\n4",
       {{"1", "2", "3"}, {"1", "2", "3"}, {"", "", ""}},
       "The last of the 4 pasted lines did not fit: the list has no more rows. Create more rows "
       "first, then paste that line again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWindow t(3, c.valueColumnOnly);
    t.current(0, c.startColumn);
    t.paste(c.text);
    for (int col = 0; col < 3; ++col) EXPECT_EQ(t.column(col), c.columns[col]) << "column " << col;
    EXPECT_EQ(platform::recorder().messages,
              c.message.isEmpty() ? QStringList{} : QStringList{c.message});
  }

  // A list without rows takes nothing and says why.
  ListWindow empty(0);
  empty.l.setFocus();
  empty.paste("1\n2\n");
  EXPECT_EQ(empty.l.rowCount(), 0);
  EXPECT_TRUE(log_.isEmpty());
  EXPECT_EQ(platform::recorder().messages,
            QStringList{"None of the 2 pasted lines fit: the list has no rows. Create rows first, "
                        "then paste again."});
}

// Lines that reach the editor by another way than the Paste key (the Edit menu's Paste, the
// selection paste of the mouse, a drop) fill cells the same way.
TEST_F(Lists, LinesInsertedIntoTheEditorOtherwiseFillCells) {
  ListWindow t(4);
  t.click(1, 1);
  QLineEdit* editor = t.editor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "8");
  log_.clear();
  editor->insert("\n9\t0.1\n10\n");
  EXPECT_EQ(t.column(1), (QStringList{"", "8", "9", "10"}));
  EXPECT_EQ(t.column(2), (QStringList{"", "", "0.1", ""}));
  EXPECT_EQ(log_, (QStringList{"text 1,1=8 sel 1 more", "text 2,1=9 sel 2 more",
                               "text 2,2=0.1 sel 2 more", "text 3,1=10 sel 3"}));
  EXPECT_FALSE(t.l.editing());
}

// A thousand lines: every cell filled, one event each, and only the last without more to come.
TEST_F(Lists, ALongColumnFillsEveryRow) {
  ListWindow t(1000);
  QStringList lines;
  for (int i = 0; i < 1000; ++i) lines << QString::number(i * 0.5);
  t.current(0, 1);
  t.paste(lines.join('\n') + '\n');
  EXPECT_EQ(t.column(1), lines);
  ASSERT_EQ(log_.size(), 1001);
  EXPECT_EQ(log_.first(), "click 0,1");
  EXPECT_EQ(log_.filter(" more").size(), 999);
  EXPECT_EQ(log_.last(), "text 999,1=499.5 sel 999");
}

// The keys of a spreadsheet: arrows move the current cell; a typed character opens the cell as
// a click does and is its first character; Return commits (CellAction) and moves down; Escape
// gives the cell its text back; Tab and Shift+Tab leave the list.
TEST_F(Lists, KeysMoveTypeCommitAndCancel) {
  ListWindow t(3, /*valueColumnOnly=*/true);
  t.l.setCell(1, 1, "7");
  t.w->edit("before").setFocus();
  t.key(Qt::Key_Tab);
  EXPECT_EQ(t.focusName(), "list");
  EXPECT_EQ(t.l.currentIndex(), t.l.model()->index(0, 1)) << "the first value cell";

  t.key(Qt::Key_4);
  ASSERT_TRUE(t.l.editing());
  t.key(Qt::Key_2);
  t.key(Qt::Key_Return);
  EXPECT_EQ(log_,
            (QStringList{"click 0,1", "text 0,1=4 sel 0", "text 0,1=42 sel 0", "action 0,1"}));
  EXPECT_FALSE(t.l.editing());
  EXPECT_EQ(t.l.currentIndex(), t.l.model()->index(1, 1)) << "Return moves down";
  EXPECT_EQ(t.l.selectedRow(), 1);

  // Typing replaces the cell's text; Escape brings it back, as an edit of the cell.
  log_.clear();
  t.key(Qt::Key_9);
  EXPECT_EQ(t.l.cell(1, 1), "9");
  t.key(Qt::Key_Escape);
  EXPECT_EQ(t.l.cell(1, 1), "7");
  EXPECT_FALSE(t.l.editing());
  EXPECT_EQ(log_, (QStringList{"click 1,1", "text 1,1=9 sel 1", "text 1,1=7 sel 1"}));
  EXPECT_EQ(t.focusName(), "list");

  // Arrows move the current cell; a character on a column the user does not type into opens
  // the cell a click there opens.
  log_.clear();
  t.key(Qt::Key_Down);
  t.key(Qt::Key_Left);
  EXPECT_EQ(t.l.currentIndex(), t.l.model()->index(2, 0));
  t.key(Qt::Key_5);
  EXPECT_EQ(log_, (QStringList{"click 2,0", "text 2,1=5 sel 2"}));

  // Tab in the editor keeps the text and leaves; Shift+Tab from the next field comes back.
  t.key(Qt::Key_Tab);
  EXPECT_EQ(t.focusName(), "after");
  EXPECT_FALSE(t.l.editing());
  EXPECT_EQ(t.l.cell(2, 1), "5");
  t.key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(t.focusName(), "list");
  t.key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(t.focusName(), "before");

  // An arrow up or down while typing keeps the text and moves, as in a spreadsheet.
  t.w->edit("before").setFocus();
  t.key(Qt::Key_Tab);
  t.l.setCurrentIndex(t.l.model()->index(0, 1));
  t.key(Qt::Key_3);
  ASSERT_TRUE(t.l.editing());
  t.key(Qt::Key_Down);
  EXPECT_FALSE(t.l.editing());
  EXPECT_EQ(t.l.cell(0, 1), "3");
  EXPECT_EQ(t.l.currentIndex(), t.l.model()->index(1, 1));

  // Return on the last row stays there; Return without an editor moves down too.
  t.w->edit("before").setFocus();
  t.key(Qt::Key_Tab);
  t.l.setCurrentIndex(t.l.model()->index(1, 1));
  t.key(Qt::Key_Return);
  EXPECT_EQ(t.l.currentIndex(), t.l.model()->index(2, 1));
  t.key(Qt::Key_Return);
  EXPECT_EQ(t.l.currentIndex(), t.l.model()->index(2, 1));
}

// The current cell of a list with the focus is framed, so the user sees where typing goes.
TEST_F(Lists, TheCurrentCellIsFramed) {
  ListWindow t(3);
  t.current(1, 1);
  QApplication::processEvents();
  ASSERT_TRUE(t.l.hasFocus());
  const QImage shot = t.l.viewport()->grab().toImage();
  const QRect cell = t.l.visualRect(t.l.model()->index(1, 1));
  const QRect other = t.l.visualRect(t.l.model()->index(1, 2));
  const QColor edge = shot.pixelColor(cell.left() + cell.width() / 2, cell.top() + 1);
  const QColor otherEdge = shot.pixelColor(other.left() + other.width() / 2, other.top() + 1);
  EXPECT_LT(qGray(edge.rgb()) + 30, qGray(otherEdge.rgb())) << "no frame on the current cell";
}
