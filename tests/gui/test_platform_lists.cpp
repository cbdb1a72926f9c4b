// A list worked from the keyboard and the clipboard: pastes of lines and tabs fill cells, each
// as the user's edit of it, and Undo takes the last one back; Copy takes the current cell;
// typing on the current cell opens it; Return, Escape and Tab as in a spreadsheet; a list with
// the focus shows the ring.
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/listbox.h"
#include "platform/menubar.h"
#include "platform/services.h"
#include "platform/textfields.h"
#include "test_platform_window.h"
#include "window_helpers.h"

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
          .cellTextChange([](Window& w, platform::ListBox& l, int r, int c) {
            // The event comes with the list that raises it.
            EXPECT_EQ(&l, &w.list("list"));
            log_ << QString("text %1,%2=%3 sel %4%5")
                        .arg(r)
                        .arg(c)
                        .arg(l.cell(r, c))
                        .arg(l.selectedRow())
                        .arg(l.moreCellEditsFollow() ? " more" : "");
          })
          .cellAction([](Window&, platform::ListBox&, int r, int c) {
            log_ << QString("action %1,%2").arg(r).arg(c);
          })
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
  // The editor open on the current cell (a closed one may still wait for its deletion).
  QLineEdit* editor() { return qobject_cast<QLineEdit*>(l.indexWidget(l.currentIndex())); }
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
// open, the cell is only the current one, or the lines come into the open editor by another
// way than the Paste key; each cell is the user's edit of it, its row selected, and the last
// event is the one without more to follow. Exactly one trailing line break goes, by every
// route: a copied column whose last cell is empty empties that cell.
TEST_F(Lists, LinesFillTheCellAndTheCellsBelow) {
  enum Route { EditorOpen, CellCurrent, EditorInsert };
  struct Case {
    const char* what;
    Route route;
    QString text;
    QStringList column1;
  };
  const Case cases[] = {
      {"editor open", EditorOpen, "5\n6\n7", {"", "5", "6", "7", ""}},
      {"cell current", CellCurrent, "5\n6\n7", {"", "5", "6", "7", ""}},
      {"a trailing line break adds nothing", EditorOpen, "5\n6\n7\n", {"", "5", "6", "7", ""}},
      {"CR LF and CR breaks", CellCurrent, "5\r\n6\r7\r\n", {"", "5", "6", "7", ""}},
      {"an empty line empties its cell", EditorOpen, "5\n\n7", {"", "5", "", "7", ""}},
      {"an empty last line, editor open", EditorOpen, "5\n6\n\n", {"", "5", "6", "", ""}},
      {"an empty last line, cell current", CellCurrent, "5\n6\n\n", {"", "5", "6", "", ""}},
      {"an empty last line, inserted", EditorInsert, "5\n6\n\n", {"", "5", "6", "", ""}},
      {"CR LF twice", CellCurrent, "5\r\n6\r\n\r\n", {"", "5", "6", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWindow t(5);
    t.l.setCell(2, 1, "old");
    t.l.setCell(3, 1, "old");
    if (c.route == CellCurrent) {
      t.current(1, 1);
    } else {
      t.click(1, 1);
      ASSERT_NE(t.editor(), nullptr);
    }
    log_.clear();
    if (c.route == EditorInsert)
      t.editor()->insert(c.text);
    else
      t.paste(c.text);
    EXPECT_EQ(t.column(1), c.column1);
    const QStringList events{"text 1,1=" + c.column1[1] + " sel 1 more",
                             "text 2,1=" + c.column1[2] + " sel 2 more",
                             "text 3,1=" + c.column1[3] + " sel 3"};
    EXPECT_EQ(log_, c.route == CellCurrent ? QStringList{"click 1,1"} + events : events);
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

// Each event of a fill finds the cells the fill has edited so far, in order, its own last: the
// last one finds them all. Outside a fill there are none.
TEST_F(Lists, AFillsEventsFindTheCellsEditedSoFar) {
  using Cells = std::vector<std::pair<int, int>>;
  std::vector<Cells> seen;
  auto w = buildWindow({Row(1, Kind::ListBox, "list", 10, 10, 300, 200)
                            .columns(3)
                            .cellTextChange([&seen](Window&, platform::ListBox& list, int, int) {
                              const auto so = list.cellEditsSoFar();
                              seen.emplace_back(so.begin(), so.end());
                            })});
  platform::ListBox& l = w->list("list");
  l.addRows({"1", "2", "3"});
  EXPECT_TRUE(l.cellEditsSoFar().empty());
  l.fillCells(0, 1, "8\t9\n10\n");
  EXPECT_EQ(seen, (std::vector<Cells>{{{0, 1}}, {{0, 1}, {0, 2}}, {{0, 1}, {0, 2}, {1, 1}}}));
  EXPECT_TRUE(l.cellEditsSoFar().empty());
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

namespace {

// Undo, Copy or Paste from the keyboard or from the Edit menu.
enum class By { Keys, EditMenu };

void command(ListWindow& t, Qt::Key key, const char* item, By by) {
  if (by == By::Keys)
    t.key(key, Qt::ControlModifier);
  else
    platform::chooseMenuItem(QString::fromLatin1(item));
}

const char* byName(By by) { return by == By::Keys ? "keys" : "Edit menu"; }

}  // namespace

// Undo right after a paste gives every cell it filled its text back in one step, each as the
// user's edit of it (the last event without more to follow), with the list where the paste
// went in; a second Undo has nothing left to take back.
TEST_F(Lists, UndoTakesBackTheLastPasteInOneStep) {
  struct Case {
    const char* what;
    By by;
    bool clickAfter;  // a click on a filled cell opens its editor before the Undo
  };
  const Case cases[] = {
      {"Ctrl+Z on the list", By::Keys, false},
      {"Edit > Undo on the list", By::EditMenu, false},
      {"Ctrl+Z in an editor with nothing typed", By::Keys, true},
      {"Edit > Undo in an editor with nothing typed", By::EditMenu, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWindow t(5);
    t.l.setCell(1, 1, "3");
    t.l.setCell(2, 1, "4");
    t.l.setCell(2, 2, "0.5");
    t.l.setCell(3, 1, "7");
    t.current(1, 1);
    t.paste("1\t0.1\n2\n9\t0.3\n4\n5\n6\n");
    ASSERT_EQ(t.column(1), (QStringList{"", "1", "2", "9", "4"}));
    ASSERT_EQ(t.column(2), (QStringList{"", "0.1", "0.5", "0.3", ""}));
    if (c.clickAfter) {
      t.click(2, 1);
      ASSERT_TRUE(t.l.editing());
    }
    log_.clear();
    command(t, Qt::Key_Z, "EditUndo", c.by);
    EXPECT_EQ(t.column(1), (QStringList{"", "3", "4", "7", ""}));
    EXPECT_EQ(t.column(2), (QStringList{"", "", "0.5", "", ""}));
    EXPECT_EQ(log_,
              (QStringList{"text 1,1=3 sel 1 more", "text 1,2= sel 1 more", "text 2,1=4 sel 2 more",
                           "text 3,1=7 sel 3 more", "text 3,2= sel 3 more", "text 4,1= sel 4"}));
    EXPECT_FALSE(t.l.editing());
    EXPECT_FALSE(t.l.cellEditable(4, 1)) << "a cell the paste made editable is as it was";
    EXPECT_EQ(t.l.currentIndex(), t.l.model()->index(1, 1)) << "where the paste went in";
    log_.clear();
    command(t, Qt::Key_Z, "EditUndo", c.by);
    EXPECT_TRUE(log_.isEmpty()) << "one paste, one step";
    EXPECT_EQ(t.column(1), (QStringList{"", "3", "4", "7", ""}));
  }
}

// Only the last paste, and only while the user has changed no cell and no row since: after a
// later edit Undo takes back that edit in its editor, never the paste under it.
TEST_F(Lists, UndoLeavesAPasteAloneOnceTheListChanged) {
  struct Case {
    const char* what;
    std::function<void(ListWindow&)> after;
    QStringList column1;  // after the Undo
  };
  const Case cases[] = {
      {"a value typed and committed",
       [](ListWindow& t) {
         t.key(Qt::Key_8);
         t.key(Qt::Key_Return);
       },
       {"8", "2", ""}},
      {"typing in the editor: Undo takes the typing back, then nothing",
       [](ListWindow& t) {
         t.click(0, 1);
         t.key(Qt::Key_End);
         t.key(Qt::Key_5);
         t.key(Qt::Key_Z, Qt::ControlModifier);
         ASSERT_EQ(t.l.cell(0, 1), "1");
       },
       {"1", "2", ""}},
      {"a row added", [](ListWindow& t) { t.l.addRow("4"); }, {"1", "2", "", ""}},
      {"a later paste of one line into the editor",
       [](ListWindow& t) {
         t.click(1, 1);
         t.paste("6");
       },
       {"1", "6", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWindow t(3);
    t.current(0, 1);
    t.paste("1\n2");
    t.l.setCurrentIndex(t.l.model()->index(0, 1));
    c.after(t);
    if (t.l.editing()) t.key(Qt::Key_Return);
    t.l.setFocus();
    t.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.column(1), c.column1);
  }

  // A write from code over a filled cell: the paste is no longer what the list shows.
  ListWindow t(2);
  t.current(0, 1);
  t.paste("1\n2");
  t.l.setCell(1, 1, "x");
  EXPECT_FALSE(t.l.canUndoPaste());
  t.key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(t.column(1), (QStringList{"1", "x"}));
}

// Copy takes the current cell's text whole, as Paste takes the current cell; with an editor
// open, its selection. Cut in the editor takes the selection out. The clipboard is the
// service's, the one every paste reads.
TEST_F(Lists, CopyTakesTheCurrentCell) {
  for (const By by : {By::Keys, By::EditMenu}) {
    SCOPED_TRACE(byName(by));
    ListWindow t(3);
    const QString wide = QString(500, QChar('9')) + ".5";
    t.l.setCell(1, 1, wide);
    t.l.setColumnValues(2, {0.25, 1.5, 2}, [](double v) { return QString::number(v * 10); });
    t.current(1, 1);
    command(t, Qt::Key_C, "EditCopy", by);
    EXPECT_EQ(platform::recorder().clipboard, wide);
    EXPECT_FALSE(t.l.editing()) << "copying opens nothing";
    t.key(Qt::Key_Right);
    command(t, Qt::Key_C, "EditCopy", by);
    EXPECT_EQ(platform::recorder().clipboard, "15") << "a computed cell's text";

    // After a paste, the cell it left current.
    t.l.setCurrentIndex(t.l.model()->index(0, 1));
    t.paste("4\n5.5\n");
    platform::recorder().clipboard.clear();
    command(t, Qt::Key_C, "EditCopy", by);
    EXPECT_EQ(platform::recorder().clipboard, "5.5");

    // In the editor: its selection, all of the cell as a click opens it.
    t.click(0, 1);
    ASSERT_TRUE(t.l.editing());
    QLineEdit* editor = t.editor();
    editor->selectAll();
    command(t, Qt::Key_C, "EditCopy", by);
    EXPECT_EQ(platform::recorder().clipboard, "4");
    QTest::keyClicks(editor, "123");
    editor->setSelection(1, 2);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    t.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(platform::recorder().clipboard, "23");
    EXPECT_EQ(t.l.cell(0, 1), "1") << "the cut is an edit of the cell";
  }
}

// Every pasted value keeps at most what a cell holds, and the user is told how many were cut;
// a cell repaints at once afterwards.
TEST_F(Lists, PastedValuesKeepWhatACellHolds) {
  const int most = platform::ListBox::kCellCharacters;
  const QString huge(most + 1, QChar('7'));
  struct Case {
    const char* what;
    QString text;
    QStringList column1;  // sizes of the cells
    QString message;
  };
  const Case cases[] = {
      {"one value too long, then a short one",
       huge + "\n4\n",
       {"", QString::number(most), "1", ""},
       "1 pasted value was longer than the 32,767 characters a cell holds: its first 32,767 "
       "characters were pasted."},
      {"two too long, one after a tab",
       QString(most * 3, QChar('1')) + "\n5\t" + huge,
       {"", QString::number(most), "1", ""},
       "2 pasted values were longer than the 32,767 characters a cell holds: their first 32,767 "
       "characters were pasted."},
      {"exactly as long as a cell holds",
       QString(most, QChar('2')) + "\n3",
       {"", QString::number(most), "1", ""},
       ""},
      // The clipboard's bytes are UTF-8: a cell holds characters, not bytes.
      {"as many characters of three bytes as a cell holds",
       QString(most, QChar(0x20AC)) + "\n3",
       {"", QString::number(most), "1", ""},
       ""},
      {"one character of two bytes too many",
       QString(most + 1, QChar(0xE9)) + "\n3",
       {"", QString::number(most), "1", ""},
       "1 pasted value was longer than the 32,767 characters a cell holds: its first 32,767 "
       "characters were pasted."},
      {"a character of two units astride the limit",
       QString(most - 1, QChar('8')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "\n3",
       {"", QString::number(most), "1", ""},
       "1 pasted value was longer than the 32,767 characters a cell holds: its first 32,767 "
       "characters were pasted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWindow t(4);
    t.current(1, 1);
    t.paste(c.text);
    QStringList sizes;
    for (const QString& cell : t.column(1))
      sizes << (cell.isEmpty() ? "" : QString::number(cell.size()));
    EXPECT_EQ(sizes, c.column1);
    EXPECT_EQ(t.l.cell(1, 1), c.text.left(most));
    EXPECT_EQ(platform::recorder().messages,
              c.message.isEmpty() ? QStringList{} : QStringList{c.message});
  }

  // A value begun by the editor's own text and ended by the paste is cut as one value.
  platform::recorder().clear();
  ListWindow t(3);
  t.click(0, 1);
  QLineEdit* editor = t.editor();
  ASSERT_NE(editor, nullptr);
  editor->setText(QString(10, QChar(0xE9)));
  editor->setCursorPosition(10);
  t.paste(QString(most, QChar(0x20AC)) + "\n5");
  EXPECT_EQ(t.l.cell(0, 1), QString(10, QChar(0xE9)) + QString(most - 10, QChar(0x20AC)));
  EXPECT_EQ(t.l.cell(1, 1), "5");
  EXPECT_EQ(platform::recorder().messages,
            QStringList{"1 pasted value was longer than the 32,767 characters a cell holds: its "
                        "first 32,767 characters were pasted."});
}

// Lines below the last row: "create more rows" while the list's limit leaves room for them all,
// the limit itself once it does not.
TEST_F(Lists, LinesPastTheLastRowAreToldByTheRowLimit) {
  struct Case {
    const char* what;
    int rows, limit, startRow, lines;
    QString message;
  };
  const Case cases[] = {
      {"no limit", 3, 0, 0, 5,
       "The last 2 of the 5 pasted lines did not fit: the list has no more rows. Create more rows "
       "first, then paste those lines again."},
      {"room below the limit", 3, 5, 0, 5,
       "The last 2 of the 5 pasted lines did not fit: the list has no more rows. Create more rows "
       "first, then paste those lines again."},
      {"at the limit", 3, 3, 0, 5,
       "The last 2 of the 5 pasted lines did not fit: the list has no more rows and cannot have "
       "more than 3."},
      {"below the limit but too few for all", 3, 4, 1, 5,
       "The last 3 of the 5 pasted lines did not fit: the list has no more rows and cannot have "
       "more than 4."},
      {"one line past the limit", 3, 3, 2, 2,
       "The last of the 2 pasted lines did not fit: the list has no more rows and cannot have "
       "more than 3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWindow t(c.rows);
    t.l.setRowLimit(c.limit);
    t.current(c.startRow, 1);
    QStringList lines;
    for (int i = 1; i <= c.lines; ++i) lines << QString::number(i);
    t.paste(lines.join('\n'));
    EXPECT_EQ(t.l.cell(c.rows - 1, 1), QString::number(c.rows - c.startRow)) << "what fits is in";
    EXPECT_EQ(platform::recorder().messages, QStringList{c.message});
  }
}

// The clipboard is asked for no more lines than the list has rows from the paste's row on; the
// lines past them, counted but not held, are told as lines that did not fit, beyond an int's
// range too, and the editor's text after the cursor does not land in the last held line.
TEST_F(Lists, TheClipboardIsHeldNoFurtherThanTheRows) {
  struct Case {
    const char* what;
    int rows, startRow;
    bool editor;
    platform::HeldText held;
    QStringList column1;
    QString message;
  };
  const Case cases[] = {
      {"lines past the rows",
       4,
       1,
       false,
       {"5\n6\n7\n", 2},
       {"", "5", "6", "7"},
       "The last 2 of the 5 pasted lines did not fit: the list has no more rows and cannot have "
       "more than 4."},
      {"more lines than an int counts",
       3,
       1,
       true,
       {"5\n6\n", 3'000'000'000},
       {"", "a5", "6"},
       "The last 3000000000 of the 3000000002 pasted lines did not fit: the list has no more "
       "rows and cannot have more than 4."},
      {"one held line and more past it",
       3,
       2,
       true,
       {"5\n", 1},
       {"", "", "a5"},
       "The last of the 2 pasted lines did not fit: the list has no more rows. Create more rows "
       "first, then paste that line again."},
      {"no rows",
       0,
       0,
       false,
       {"", 7},
       {},
       "None of the 7 pasted lines fit: the list has no rows. Create rows first, then paste "
       "again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWindow t(c.rows);
    t.l.setRowLimit(4);
    std::vector<qint64> asked;
    platform::services().clipboardUtf8 = [&](qint64 mostLines) {
      asked.push_back(mostLines);
      return c.held;
    };
    if (c.rows == 0) {
      t.l.setFocus();
    } else if (c.editor) {
      t.click(c.startRow, 1);
      ASSERT_NE(t.editor(), nullptr);
      t.editor()->setText("ab");
      t.editor()->setCursorPosition(1);
    } else {
      t.current(c.startRow, 1);
    }
    t.key(Qt::Key_V, Qt::ControlModifier);
    platform::installRecorders();
    EXPECT_EQ(asked, std::vector<qint64>{c.rows - c.startRow});
    EXPECT_EQ(t.column(1), c.column1);
    EXPECT_EQ(platform::recorder().messages, QStringList{c.message});
  }
}

// A clipboard too large to hold leaves the list as it was and says so.
TEST_F(Lists, AClipboardTooLargeToHoldIsToldAndChangesNothing) {
  for (const bool editorOpen : {false, true}) {
    SCOPED_TRACE(editorOpen ? "editor open" : "cell current");
    ListWindow t(3);
    t.l.setCell(1, 1, "old");
    platform::services().clipboardUtf8 = [](qint64) -> platform::HeldText {
      throw std::bad_alloc();
    };
    if (editorOpen) {
      t.click(0, 1);
      ASSERT_NE(t.editor(), nullptr);
      QTest::keyClicks(t.editor(), "12");
    } else {
      t.current(0, 1);
    }
    log_.clear();
    t.key(Qt::Key_V, Qt::ControlModifier);
    platform::installRecorders();
    EXPECT_EQ(t.column(1), (QStringList{editorOpen ? "12" : "", "old", ""}));
    EXPECT_EQ(t.l.editing(), editorOpen);
    EXPECT_TRUE(log_.isEmpty());
    EXPECT_EQ(platform::recorder().messages,
              QStringList{"The pasted text is too large to hold: nothing was pasted. Copy less "
                          "of it at a time, then paste again."});
  }
}

// A list with the focus, with rows or none, and with its cell editor open, shows the ring of a
// focused edit field around it; a list whose design has no ring shows none.
TEST_F(Lists, AFocusedListShowsTheRing) {
  struct Case {
    const char* what;
    int rows;
    bool editor, ring;
  };
  const Case cases[] = {
      {"empty", 0, false, true},
      {"with rows", 3, false, true},
      {"editing a cell", 3, true, true},
      {"no ring in its design", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWindow t(c.rows);
    t.l.setFocusRing(c.ring);
    t.w->edit("before").setFocus();
    QApplication::processEvents();
    const QImage off = t.l.grab().toImage();
    if (c.editor) {
      t.click(1, 1);
      ASSERT_NE(t.editor(), nullptr);
      ASSERT_TRUE(t.editor()->hasFocus());
    } else {
      t.key(Qt::Key_Tab);
      ASSERT_TRUE(t.l.hasFocus());
    }
    QApplication::processEvents();
    const QImage on = t.l.grab().toImage();
    guitest::saveShot(t.l, QString("list-focus-%1.png").arg(c.what).toLatin1().constData());
    // The left edge, half-way down: the frame, away from rows, heading and scroll bar.
    const int y = on.height() / 2;
    bool differs = false;
    for (int x = 0; x < 2; ++x) differs |= on.pixel(x, y) != off.pixel(x, y);
    EXPECT_EQ(differs, c.ring);
    t.w->edit("before").setFocus();
    QApplication::processEvents();
    const QImage after = t.l.grab().toImage();
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(after.pixel(x, y), off.pixel(x, y)) << "the ring goes with the focus";
  }
}

// The cell editor's own menu pastes as the Paste key does (lines fill cells) and copies to the
// same clipboard.
TEST_F(Lists, TheEditorsMenuGoesThroughTheList) {
  ListWindow t(3);
  t.click(0, 1);
  QLineEdit* editor = t.editor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "8");
  editor->selectAll();
  auto choose = [&](const char* item) {
    QContextMenuEvent open(QContextMenuEvent::Keyboard, editor->rect().center(),
                           editor->mapToGlobal(editor->rect().center()));
    QApplication::sendEvent(editor, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* action = nullptr;
    for (QAction* a : menu->actions())
      if (a->text().startsWith(QLatin1String(item))) action = a;
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
    menu->close();
  };
  choose("&Copy");
  EXPECT_EQ(platform::recorder().clipboard, "8");
  platform::recorder().clipboard = "1\n2\n";
  choose("&Paste");
  EXPECT_EQ(t.column(1), (QStringList{"1", "2", ""}));
  EXPECT_FALSE(t.l.editing());
}
