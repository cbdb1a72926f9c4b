// The control kinds' event rules: which writes raise which events, and when nothing is raised.
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixel_helpers.h"
#include "platform/controls.h"
#include "platform/menubar.h"
#include "platform/services.h"
#include "test_platform_window.h"

using facts::kBlack;
using facts::kBlue;
using facts::kRed;
using facts::kWhite;
using facts::Rgb;

using platform::Kind;
using platform::Row;
using platform::Window;

namespace {

QStringList log_;

void note(const QString& s) { log_ << s; }

}  // namespace

class Controls : public ::testing::Test {
 protected:
  void SetUp() override { log_.clear(); }
};

// ----- Edit fields and texts -----------------------------------------------------------------

TEST_F(Controls, EditFieldTextChangeFromCodeAndUser) {
  auto w = buildWindow(
      {Row(1, Kind::EditField, "f", 10, 10, 100, 22, "design").textChange([](Window& w) {
        note(w.edit("f").text());
      })});
  platform::EditField& f = w->edit("f");
  EXPECT_TRUE(log_.isEmpty()) << "the design text raised TextChange";
  EXPECT_EQ(f.text(), "design");

  struct Case {
    const char* write;
    QStringList raised;
  };
  // A write raises TextChange inside the write; the same text again raises nothing.
  const Case cases[] = {{"12", {"12"}}, {"12", {}}, {"", {""}}, {"x", {"x"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.write);
    log_.clear();
    f.setText(c.write);
    EXPECT_EQ(log_, c.raised) << "write of " << c.write;
  }

  log_.clear();
  f.clear();
  log_.clear();
  QTest::keyClicks(&f, "4.5");
  EXPECT_EQ(log_, (QStringList{"4", "4.", "4.5"}));
}

TEST_F(Controls, EditClassHookRunsBeforeTheFieldsOwnHandler) {
  const platform::EditClass testclass{"testclass", [](platform::EditField& f) {
                                        note("class:" + f.text());
                                        f.setTextColour(f.text() == "2" ? kRed : kBlack);
                                      }};
  auto w = buildWindow(
      {Row(1, Kind::EditField, "p", 10, 10, 100, 22).cls(testclass),
       Row(2, Kind::EditField, "q", 10, 40, 100, 22).cls(testclass).textChange([](Window& w) {
         note("own:" + w.edit("q").text());
       })});
  w->edit("p").setText("2");
  EXPECT_EQ(w->edit("p").textColour(), kRed);
  w->edit("p").setText("0.5");
  EXPECT_EQ(w->edit("p").textColour(), kBlack);
  w->edit("q").setText("7");
  EXPECT_EQ(log_, (QStringList{"class:2", "class:0.5", "class:7", "own:7"}));
}

TEST_F(Controls, TextColoursGoThroughThePalette) {
  auto w = buildWindow({Row(1, Kind::EditField, "f", 10, 10, 100, 22),
                        Row(2, Kind::StaticText, "s", 10, 40, 100, 20, "label"),
                        Row(3, Kind::StaticText, "t", 10, 70, 100, 20, "blue").textColour(kBlue)});
  EXPECT_EQ(w->edit("f").textColour(), kBlack);
  EXPECT_EQ(w->label("s").textColour(), kBlack);
  EXPECT_EQ(w->label("t").palette().color(QPalette::WindowText), QColor(0, 0, 255));

  w->edit("f").setTextColour(kRed);
  w->label("s").setTextColour(kBlue);
  EXPECT_EQ(w->edit("f").palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(w->edit("f").palette().color(QPalette::Inactive, QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(w->label("s").palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_TRUE(w->edit("f").styleSheet().isEmpty());
}

TEST_F(Controls, MultilineEditFieldFromItsDesign) {
  const char* design = "Version\r\r\xe2\x80\xa2 Item\rlast";
  auto w = buildWindow(
      {Row(1, Kind::EditField, "t", 10, 10, 200, 60, design)
           .makeMultiline()
           .makeReadOnly()
           .scrollBars(true, false)
           .textColour(Rgb{51, 51, 51})
           .background(Rgb{204, 204, 204})
           .textChange([](Window&) { note("t"); }),
       Row(2, Kind::EditField, "notes", 10, 80, 200, 60).makeMultiline().textChange([](Window& w) {
         note(w.textArea("notes").text());
       }),
       Row(3, Kind::PushButton, "b", 10, 150, 80, 24, "OK")});
  EXPECT_TRUE(log_.isEmpty()) << "the design raised " << log_.join("; ").toStdString();

  platform::Control& c = w->control("t");
  EXPECT_EQ(c.kind(), Kind::EditField);
  auto* shown = qobject_cast<QPlainTextEdit*>(c.widget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(w->findChild<QPlainTextEdit*>("t"), shown);
  EXPECT_THROW(w->edit("t"), platform::MissingObject) << "edit() is for single-line fields";
  platform::MultilineEditField& t = w->textArea("t");
  EXPECT_EQ(t.text(), QString::fromUtf8(design));
  EXPECT_EQ(t.property("designText").toString(), QString::fromUtf8(design));
  EXPECT_EQ(t.toPlainText().split('\n'),
            (QStringList{"Version", "", QString::fromUtf8("\u2022 Item"), "last"}));
  EXPECT_TRUE(t.isReadOnly());
  EXPECT_EQ(t.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(t.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(t.textColour(), (Rgb{51, 51, 51}));
  EXPECT_EQ(t.backColour(), (Rgb{204, 204, 204}));
  EXPECT_EQ(pixelOf(t, t.width() / 2, t.height() - 6), QColor(204, 204, 204));

  // Read-only: the user's keys change nothing and Tab goes on to the next control.
  t.setFocus();
  QTest::keyClicks(&t, "xy");
  QTest::keyClick(&t, Qt::Key_Return);
  EXPECT_EQ(t.text(), QString::fromUtf8(design));
  EXPECT_TRUE(log_.isEmpty());
  QTest::keyClick(&t, Qt::Key_Tab);
  EXPECT_TRUE(w->textArea("notes").hasFocus());

  // Writes from code raise TextChange, an identical one nothing; the user's lines end in U+000D.
  t.setText("one\rtwo");
  EXPECT_EQ(log_, (QStringList{"t"}));
  t.setText("one\rtwo");
  EXPECT_EQ(log_, (QStringList{"t"}));
  log_.clear();
  platform::MultilineEditField& notes = w->textArea("notes");
  EXPECT_FALSE(notes.isReadOnly());
  EXPECT_EQ(notes.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QTest::keyClicks(&notes, "a");
  QTest::keyClick(&notes, Qt::Key_Return);
  QTest::keyClicks(&notes, "b");
  EXPECT_EQ(log_, (QStringList{"a", "a\r", "a\rb"}));
}

namespace {

// The darkest pixel inside a control (its text) and a pixel of its background.
int darkestInside(QWidget& w) {
  const QImage img = w.grab().toImage();
  int darkest = 255;
  for (int y = 4; y < img.height() - 4; ++y)
    for (int x = 4; x < img.width() - 4; ++x) darkest = std::min(darkest, qGray(img.pixel(x, y)));
  return darkest;
}

}  // namespace

// A disabled field is drawn greyed: background and text, whatever its design colours; enabled
// again, it has its design colours back.
TEST_F(Controls, DisabledEditFieldsLookDisabled) {
  struct Case {
    const char* name;
    Row row;
  };
  const Case cases[] = {
      {"plain", Row(1, Kind::EditField, "f", 10, 10, 100, 22, "88")},
      {"red text", Row(1, Kind::EditField, "f", 10, 10, 100, 22, "88").textColour(kRed)},
      {"grey back",
       Row(1, Kind::EditField, "f", 10, 10, 100, 22, "88").background(Rgb{204, 204, 204})},
      {"multi-line", Row(1, Kind::EditField, "f", 10, 10, 100, 40, "88").makeMultiline()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Row off = c.row;
    off.number = 2;
    off.name = "g";
    off.top = 60;
    off.disabled();
    auto w = buildWindow({c.row, off});
    QWidget& enabled = *w->control("f").widget();
    QWidget& disabled = *w->control("g").widget();
    ASSERT_FALSE(disabled.isEnabled());
    enabled.clearFocus();  // no text cursor in the pictures
    const QColor back = platform::toQColor(c.row.backColor.value_or(kWhite));
    EXPECT_EQ(pixelOf(enabled, enabled.width() - 6, enabled.height() / 2), back);
    const QColor greyed = pixelOf(disabled, disabled.width() - 6, disabled.height() / 2);
    EXPECT_NE(greyed, back) << "the disabled background is the design's";
    EXPECT_LT(darkestInside(enabled), 100) << "the enabled text is dark";
    EXPECT_GT(darkestInside(disabled), darkestInside(enabled) + 40)
        << "the disabled text is not greyed";

    disabled.setEnabled(true);
    EXPECT_EQ(pixelOf(disabled, disabled.width() - 6, disabled.height() / 2), back);
    EXPECT_EQ(darkestInside(disabled), darkestInside(enabled));
  }
}

TEST_F(Controls, StaticTextDefaultsAndCarriageReturnLines) {
  auto w = buildWindow({Row(1, Kind::StaticText, "r", 10, 10, 100, 20, "P = "),
                        Row(2, Kind::StaticText, "l", 10, 40, 100, 20, "P = ").alignLeft(),
                        Row(3, Kind::StaticText, "m", 10, 70, 200, 60, "one\rtwo").makeMultiline(),
                        Row(4, Kind::StaticText, "h", 10, 140, 200, 20, "<b>x</b>")});
  EXPECT_TRUE(w->label("r").alignment() & Qt::AlignRight);
  EXPECT_TRUE(w->label("l").alignment() & Qt::AlignLeft);
  EXPECT_EQ(w->label("m").text(), QString("one\rtwo"));
  EXPECT_EQ(w->label("m").QLabel::text(), QString("one\ntwo"));
  EXPECT_TRUE(w->label("m").wordWrap());
  EXPECT_EQ(w->label("h").textFormat(), Qt::PlainText) << "texts are never markup";
}

TEST_F(Controls, InputMaskTakesDigitsAndKeepsTheCursorWhenSetAgain) {
  auto w = buildWindow({Row(1, Kind::EditField, "f", 10, 10, 150, 22).textChange([](Window& w) {
    w.edit("f").setMask("##############");
  })});
  platform::EditField& f = w->edit("f");
  f.setFocus();
  QTest::keyClicks(&f, "12a3");
  EXPECT_EQ(f.text(), "123");
  EXPECT_EQ(f.cursorPosition(), 3);
  // Each '#' may stay empty: a few digits are a complete entry.
  EXPECT_TRUE(f.hasAcceptableInput());
}

// As much as a line edit holds, 32767 characters; a longer text keeps its start.
TEST_F(Controls, EditFieldsHoldALineEditsWorth) {
  auto w = buildWindow({Row(1, Kind::EditField, "f", 10, 10, 150, 22)});
  const QString full = QString(32766, QChar('7')) + QChar('8');
  w->edit("f").setText(full);
  EXPECT_EQ(w->edit("f").text(), full);
  w->edit("f").setText(QStringLiteral("1") + full);
  EXPECT_EQ(w->edit("f").text(), QStringLiteral("1") + full.left(32766));
}

// Every paste into a field, by key, by the field's menu or by the Edit menu, takes the text of
// the clipboard service, and every copy or cut gives it there. A paste is an undo step of its
// own, not joined to the typing before it; typing after it is a step of its own too.
TEST_F(Controls, FieldsPasteAndCopyThroughTheClipboardService) {
  auto w = buildWindow({Row(1, Kind::EditField, "f", 10, 10, 150, 22),
                        Row(2, Kind::EditField, "notes", 10, 40, 200, 60).makeMultiline()});
  platform::EditField& f = w->edit("f");
  f.setFocus();
  platform::recorder().clipboard = "34";
  QTest::keyClicks(&f, "12");
  QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.text(), "1234");
  QTest::keyClicks(&f, "5");
  QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.text(), "1234") << "the typing after the paste first";
  QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.text(), "12") << "then the paste alone";

  platform::recorder().clipboard = "9";
  platform::chooseMenuItem(QStringLiteral("EditPaste"));
  EXPECT_EQ(f.text(), "129");
  f.setSelection(1, 2);
  QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(platform::recorder().clipboard, "29");
  QTest::keyClick(&f, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(f.text(), "1");
  f.selectAll();
  platform::chooseMenuItem(QStringLiteral("EditCopy"));
  EXPECT_EQ(platform::recorder().clipboard, "1");

  // A multi-line field takes the same text, lines and all.
  platform::MultilineEditField& notes = w->textArea("notes");
  notes.setFocus();
  platform::recorder().clipboard = "a\nb";
  QTest::keyClick(&notes, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(notes.toPlainText(), "a\nb");
  platform::recorder().clipboard = "c";
  platform::chooseMenuItem(QStringLiteral("EditPaste"));
  EXPECT_EQ(notes.toPlainText(), "a\nbc");
  notes.selectAll();
  QTest::keyClick(&notes, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(platform::recorder().clipboard, "a\nbc");
  QTextCursor last = notes.textCursor();
  last.setPosition(2);
  last.setPosition(3, QTextCursor::KeepAnchor);
  notes.setTextCursor(last);
  QTest::keyClick(&notes, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(platform::recorder().clipboard, "b");
  EXPECT_EQ(notes.toPlainText(), "a\nc");
}

// ----- Buttons ----------------------------------------------------------------------------------

TEST_F(Controls, PushFromCodeRunsActionToItsEnd) {
  auto w = buildWindow(
      {Row(1, Kind::PushButton, "b", 10, 10, 80, 20, "Go").action([](Window& w) {
         note("start");
         w.edit("f").setText("written");  // runs f's handler inside
         note("end");
       }),
       Row(2, Kind::EditField, "f", 10, 40, 80, 22).textChange([](Window&) { note("f"); }),
       Row(3, Kind::BevelButton, "v", 10, 70, 30, 26, "+").action([](Window&) { note("bevel"); })});
  w->button("b").push();
  note("after");
  w->button("v").push();
  EXPECT_EQ(log_, (QStringList{"start", "f", "end", "after", "bevel"}));
  EXPECT_EQ(w->bevel("v").focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(w->button("v").caption(), "+") << "a bevel button is found as a push button too";
}

TEST_F(Controls, CheckBoxActionOnEveryChangeOfValue) {
  auto w = buildWindow(
      {Row(1, Kind::CheckBox, "c", 10, 10, 120, 20, "Sound").makeChecked().action([](Window& w) {
        note(w.checkBox("c").value() ? "on" : "off");
      })});
  platform::CheckBox& c = w->checkBox("c");
  EXPECT_TRUE(c.value());
  EXPECT_TRUE(log_.isEmpty()) << "the design value raised Action";
  c.setValue(true);  // no change
  c.setValue(false);
  QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(5, c.height() / 2));
  EXPECT_EQ(log_, (QStringList{"off", "on"}));
}

TEST_F(Controls, RadioButtonsAreIndependentAndMayUncheckThemselves) {
  auto w = buildWindow(
      {Row(1, Kind::RadioButton, "r1", 10, 10, 80, 20, "P(A):").action([](Window& w) {
         note("r1:" + QString::number(w.radio("r1").value()));
         w.radio("r1").setValue(false);
       }),
       Row(2, Kind::RadioButton, "r2", 10, 40, 80, 20, "P(B):").action([](Window&) { note("r2"); }),
       Row(3, Kind::RadioButton, "r3", 10, 70, 80, 20, "P(C)")});
  platform::RadioButton& r1 = w->radio("r1");
  platform::RadioButton& r2 = w->radio("r2");
  platform::RadioButton& r3 = w->radio("r3");

  QTest::mouseClick(&r1, Qt::LeftButton, {}, QPoint(5, r1.height() / 2));
  EXPECT_FALSE(r1.value()) << "its handler unchecked it";

  r3.setValue(true);  // from code: no Action
  QTest::mouseClick(&r2, Qt::LeftButton, {}, QPoint(5, r2.height() / 2));
  EXPECT_TRUE(r2.value());
  EXPECT_TRUE(r3.value()) << "no auto-exclusive group";
  QTest::mouseClick(&r2, Qt::LeftButton, {}, QPoint(5, r2.height() / 2));
  EXPECT_TRUE(r2.value()) << "a click never unchecks";
  EXPECT_EQ(log_, (QStringList{"r1:1", "r2", "r2"}));
}

// ----- Popup menus ----------------------------------------------------------------------------

TEST_F(Controls, PopupRowsArriveSilentlyAndSelectingRaisesChange) {
  auto w = buildWindow({Row(1, Kind::PopupMenu, "p", 10, 10, 120, 20)
                            .open([](Window& w) {
                              w.popup("p").addRow("Just k:");
                              w.popup("p").addRow("Sum from");
                              note("rows, index " + QString::number(w.popup("p").listIndex()));
                              w.popup("p").setListIndex(0);
                            })
                            .change([](Window& w) {
                              note("change " + QString::number(w.popup("p").listIndex()));
                            })});
  platform::PopupMenu& p = w->popup("p");
  EXPECT_EQ(log_, (QStringList{"rows, index -1", "change 0"}));
  EXPECT_EQ(p.text(), "Just k:");

  struct Case {
    int index;
    QStringList raised;
  };
  const Case cases[] = {{1, {"change 1"}}, {1, {}}, {-1, {"change -1"}}, {0, {"change 0"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    log_.clear();
    p.setListIndex(c.index);
    EXPECT_EQ(log_, c.raised) << "select " << c.index;
  }
  EXPECT_THROW(p.setListIndex(2), std::out_of_range);

  log_.clear();
  p.addRow("Later");
  EXPECT_TRUE(log_.isEmpty());
  EXPECT_EQ(p.listIndex(), 0);

  // The user's choice: keyboard selection in the focused popup.
  p.setFocus();
  QTest::keyClick(&p, Qt::Key_Down);
  EXPECT_EQ(log_, (QStringList{"change 1"}));
}

// ----- List boxes -----------------------------------------------------------------------------

namespace {

std::vector<Row> listRows() {
  return {Row(1, Kind::ListBox, "list", 10, 10, 300, 200)
              .columns(3)
              .widths("50 107")
              .heading({"Item #", "Value", "P"})
              .cellTextChange([](Window&, platform::ListBox& list, int r, int c) {
                note(QString("text %1,%2=%3").arg(r).arg(c).arg(list.cell(r, c)));
              })
              .cellAction([](Window&, platform::ListBox&, int r, int c) {
                note(QString("action %1,%2").arg(r).arg(c));
              })
              .mouseDown([](Window& w, int, int) {
                note("down");
                return w.list("list").rowCount() == 0;  // an empty list takes the press
              })
              .cellClick([](Window& w, int r, int c, int, int) {
                note(QString("click %1,%2").arg(r).arg(c));
                w.list("list").editCell(r, c);
                return false;
              })
              .cellBackgroundPaint([](Window&, QPainter& g, int r, int, int width, int height) {
                g.fillRect(0, 0, width, height, r % 2 == 0 ? QColor(238, 243, 254) : Qt::white);
                g.setPen(QColor(230, 230, 230));
                g.drawLine(width - 1, 0, width - 1, height);
                return false;
              })};
}

}  // namespace

TEST_F(Controls, ListShapeRowsAndCellWritesRaiseNoCellEvent) {
  auto w = buildWindow(listRows());
  platform::ListBox& l = w->list("list");
  EXPECT_EQ(l.columnCount(), 3);
  EXPECT_TRUE(l.hasHeading());
  EXPECT_EQ(l.heading(0), "Item #");
  EXPECT_EQ(l.columnWidth(0), 50);
  EXPECT_EQ(l.columnWidth(1), 107);
  EXPECT_EQ(l.columnWidth(2), 300 - 2 * l.frameWidth() - 157) << "the last column takes the rest";
  EXPECT_FALSE(l.alternatingRowColors());

  l.addRow("1");
  l.addRow();
  EXPECT_EQ(l.rowCount(), 2);
  EXPECT_EQ(l.cell(0, 0), "1");
  EXPECT_EQ(l.cell(1, 0), "");
  l.setCell(0, 1, "5");
  l.setCell(1, 2, "0.5");
  EXPECT_EQ(l.cell(0, 1), "5");
  EXPECT_TRUE(log_.isEmpty()) << "cell writes from code raised " << log_.join("; ").toStdString();
  EXPECT_THROW(l.cell(2, 0), std::out_of_range);

  l.deleteAllRows();
  EXPECT_EQ(l.rowCount(), 0);
  EXPECT_EQ(l.columnCount(), 3);
  EXPECT_EQ(l.heading(2), "P");
}

TEST_F(Controls, ListUserEditRaisesCellTextChangeAndReturnCellAction) {
  auto w = buildWindow(listRows());
  platform::ListBox& l = w->list("list");
  l.addRow("1");
  l.addRow("2");
  log_.clear();

  // A click into a cell: MouseDown, then CellClick, whose handler opens the editor.
  const QRect cell = l.visualRect(l.model()->index(1, 1));
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(log_, (QStringList{"down", "click 1,1"}));
  ASSERT_TRUE(l.editing());
  EXPECT_EQ(l.selectedRow(), 1);
  EXPECT_TRUE(l.cellEditable(1, 1));

  auto* editor = l.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  log_.clear();
  QTest::keyClicks(editor, "42");
  EXPECT_EQ(log_, (QStringList{"text 1,1=4", "text 1,1=42"}));
  log_.clear();
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(log_, (QStringList{"action 1,1"}));
  QApplication::processEvents();
  EXPECT_EQ(l.cell(1, 1), "42");
  EXPECT_FALSE(l.editing());
}

TEST_F(Controls, ListMouseDownOnAnEmptyList) {
  auto w = buildWindow(listRows());
  platform::ListBox& l = w->list("list");
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, QPoint(40, 40));
  // A press on the heading row is a press in the list.
  QTest::mouseClick(l.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_EQ(log_, (QStringList{"down", "down"}));
}

TEST_F(Controls, ListCellsArePaintedByTheirHandler) {
  auto w = buildWindow(listRows());
  platform::ListBox& l = w->list("list");
  l.addRow("1");
  l.addRow("2");
  const QImage img = l.viewport()->grab().toImage();
  const QRect r0 = l.visualRect(l.model()->index(0, 1));
  const QRect r1 = l.visualRect(l.model()->index(1, 1));
  EXPECT_EQ(img.pixelColor(r0.left() + 30, r0.center().y()), QColor(238, 243, 254))
      << "row 0 tinted";
  EXPECT_EQ(img.pixelColor(r1.left() + 30, r1.center().y()), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(r1.right(), r1.center().y()), QColor(230, 230, 230))
      << "right edge line";
}

// A selected row is painted with a highlight; its texts stay readable on it (a contrast of at
// least 4.5:1), in lists with a painter of their own and in plain ones.
TEST_F(Controls, SelectedRowTextsKeepTheirContrast) {
  for (const bool painted : {true, false}) {
    SCOPED_TRACE(painted ? "painted rows" : "plain rows");
    std::vector<Row> rows = listRows();
    if (!painted)
      rows = {Row(1, Kind::ListBox, "list", 10, 10, 300, 200).columns(3).widths("50 107")};
    auto w = buildWindow(rows);
    platform::ListBox& l = w->list("list");
    l.addRows({"1", "2", "3", "4"});
    for (int r = 0; r < 4; ++r) l.setCell(r, 1, "8888");
    for (const int selected : {0, 1}) {
      SCOPED_TRACE(selected);
      l.setSelectedRow(selected);
      QApplication::processEvents();
      const QImage shot = l.viewport()->grab().toImage();
      for (int column : {0, 1}) {
        SCOPED_TRACE(column);
        const QRect cell = l.visualRect(l.model()->index(selected, column));
        // Row selected + 2 has the same tint, unselected.
        const QRect alike = l.visualRect(l.model()->index(selected + 2, column));
        EXPECT_NE(shot.pixelColor(cell.topLeft() + QPoint(40, 2)),
                  shot.pixelColor(alike.topLeft() + QPoint(40, 2)))
            << "the selection does not show";
        EXPECT_GE(guitest::textContrast(shot, cell.adjusted(0, 0, -2, 0)), 4.5)
            << "row " << selected << " column " << column;
      }
    }
  }
}

// A text of words wider than its cell shows its first characters.
TEST_F(Controls, LongCellTextShowsItsStart) {
  auto w = buildWindow(listRows());
  platform::ListBox& l = w->list("list");
  l.addRows({"", "", ""});
  const QString words = "-7" + QStringLiteral(" words").repeated(50);
  l.setCell(0, 1, words);
  l.setCell(2, 1, "-7");
  l.setSelectedRow(-1);
  QApplication::processEvents();
  const QImage shot = l.viewport()->grab().toImage();
  const QRect longCell = l.visualRect(l.model()->index(0, 1));
  const QRect shortCell = l.visualRect(l.model()->index(2, 1));
  ASSERT_EQ(longCell.height(), shortCell.height());
  // Where "-7" stands in the short cell, the long cell shows the same dark strokes.
  const int width = l.fontMetrics().horizontalAdvance("-7") + 3;
  int dark = 0;
  for (int y = 0; y < longCell.height(); ++y)
    for (int x = 0; x < width; ++x) {
      const bool a = qGray(shot.pixel(longCell.topLeft() + QPoint(x, y))) < 128;
      const bool b = qGray(shot.pixel(shortCell.topLeft() + QPoint(x, y))) < 128;
      EXPECT_EQ(a, b) << "at " << x << ", " << y;
      dark += b ? 1 : 0;
    }
  EXPECT_GT(dark, 5) << "no text drawn";
  EXPECT_EQ(l.cell(0, 1), words) << "the cell keeps its whole text";
}

TEST_F(Controls, ListAddRowsAppendsLabelledRowsInOneStep) {
  struct Case {
    int before;
    std::vector<QString> labels;
  };
  const Case cases[] = {{0, {"1", "2", "3"}}, {2, {"n3 =", "n4 ="}}, {1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    auto w = buildWindow(listRows());
    platform::ListBox& l = w->list("list");
    for (int r = 0; r < c.before; ++r) l.addRow(QString("old %1").arg(r));
    log_.clear();
    l.addRows(c.labels);
    const int n = static_cast<int>(c.labels.size());
    ASSERT_EQ(l.rowCount(), c.before + n);
    for (int r = 0; r < c.before; ++r) EXPECT_EQ(l.cell(r, 0), QString("old %1").arg(r));
    for (int r = 0; r < n; ++r) {
      EXPECT_EQ(l.cell(c.before + r, 0), c.labels[r]);
      for (int col = 0; col < 3; ++col) {
        if (col > 0) {
          EXPECT_EQ(l.cell(c.before + r, col), "");
        }
        EXPECT_FALSE(l.cellEditable(c.before + r, col)) << "only a click makes a cell editable";
      }
    }
    EXPECT_TRUE(log_.isEmpty()) << log_.join("; ").toStdString();
    EXPECT_TRUE(l.updatesEnabled());
    EXPECT_FALSE(l.model()->signalsBlocked());
  }

  // The new rows are drawn by the list's painter, and edit like any other.
  auto w = buildWindow(listRows());
  platform::ListBox& l = w->list("list");
  l.addRows({"1", "2"});
  const QImage img = l.viewport()->grab().toImage();
  const QRect r1 = l.visualRect(l.model()->index(1, 1));
  EXPECT_EQ(img.pixelColor(r1.left() + 30, r1.center().y()), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(r1.right(), r1.center().y()), QColor(230, 230, 230));
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, r1.center());
  auto* editor = l.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  log_.clear();
  QTest::keyClicks(editor, "9");
  EXPECT_EQ(log_, (QStringList{"text 1,1=9"}));
}

TEST_F(Controls, ListColumnWriteRaisesNoCellEventAndReachesAnOpenEditor) {
  auto w = buildWindow(listRows());
  platform::ListBox& l = w->list("list");
  l.addRows({"1", "2", "3", "4"});
  l.setCell(0, 2, "keep");

  // A cell being edited shows the written text, as after a single write.
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {},
                    l.visualRect(l.model()->index(2, 2)).center());
  auto* editor = l.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  log_.clear();
  l.setColumnCells(2, {"a", "b", "c"}, 1);
  EXPECT_EQ(l.cell(0, 2), "keep");
  EXPECT_EQ(l.cell(1, 2), "a");
  EXPECT_EQ(l.cell(2, 2), "b");
  EXPECT_EQ(l.cell(3, 2), "c");
  EXPECT_EQ(editor->text(), "b");
  EXPECT_TRUE(log_.isEmpty()) << log_.join("; ").toStdString();
  EXPECT_TRUE(l.updatesEnabled());
  EXPECT_FALSE(l.model()->signalsBlocked());

  // The whole column from row 0; then writes beyond the list change nothing.
  l.setColumnCells(1, {"w", "x", "y", "z"});
  EXPECT_EQ(l.cell(3, 1), "z");
  EXPECT_THROW(l.setColumnCells(1, {"p", "q"}, 3), std::out_of_range);
  EXPECT_THROW(l.setColumnCells(3, {"p"}), std::out_of_range);
  EXPECT_THROW(l.setColumnCells(1, {"p"}, -1), std::out_of_range);
  EXPECT_EQ(l.cell(3, 1), "z");
  EXPECT_TRUE(log_.isEmpty());
}

namespace {

// Qt's warnings while a test runs.
QStringList qtWarnings_;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg && type != QtInfoMsg) qtWarnings_ << text;
}

}  // namespace

// Clearing the list while a cell is being edited, or just after Return ended the edit and
// before the list's events have run, leaves no editor behind and no Qt complaint.
TEST_F(Controls, DeleteAllRowsRightAfterAnEditLeavesNoEditorBehind) {
  for (const bool pressReturn : {false, true}) {
    SCOPED_TRACE(pressReturn ? "after Return" : "editor open");
    auto w = buildWindow(listRows());
    platform::ListBox& l = w->list("list");
    l.addRow("1");
    l.addRow("2");
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {},
                      l.visualRect(l.model()->index(1, 1)).center());
    QPointer<QLineEdit> editor = l.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());

    qtWarnings_.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepWarning);
    QTest::keyClicks(editor, "7");
    if (pressReturn) QTest::keyClick(editor, Qt::Key_Return);
    log_.clear();
    l.deleteAllRows();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qInstallMessageHandler(before);

    EXPECT_TRUE(qtWarnings_.isEmpty()) << qtWarnings_.join("; ").toStdString();
    EXPECT_EQ(l.rowCount(), 0);
    EXPECT_FALSE(l.editing());
    EXPECT_TRUE(editor.isNull()) << "the editor outlived its rows";
    EXPECT_TRUE(log_.isEmpty()) << "clearing raised " << log_.join("; ").toStdString();

    // New rows edit as before.
    l.addRow("1");
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {},
                      l.visualRect(l.model()->index(0, 2)).center());
    auto* again = l.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(again, nullptr);
    log_.clear();
    QTest::keyClicks(again, "5");
    EXPECT_EQ(log_, (QStringList{"text 0,2=5"}));
  }
}

// ----- Canvas, boxes, panels, contextual menu ---------------------------------------------------

TEST_F(Controls, CanvasDrawsBackdropThenPaintAndTakesNoFocus) {
  QPixmap red(20, 20);
  red.fill(Qt::red);
  auto w =
      buildWindow({Row(1, Kind::Canvas, "c", 10, 10, 100, 50)
                       .backdrop([red] { return red; })
                       .paint([](Window&, QPainter& g) { g.fillRect(40, 0, 10, 10, Qt::blue); })});
  platform::Canvas& c = w->canvas("c");
  EXPECT_EQ(c.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(pixelOf(c, 5, 5), QColor(Qt::red));
  EXPECT_EQ(pixelOf(c, 45, 5), QColor(Qt::blue));
  c.setBackdrop(QPixmap());
  EXPECT_NE(pixelOf(c, 5, 5), QColor(Qt::red));
}

// A design's picture is decoded when its canvas first shows, not while the window is built:
// a canvas on a hidden tab asks for it only when its tab comes up, and each canvas asks once,
// a missing picture (a null pixmap) included.
TEST_F(Controls, CanvasAsksForItsDesignPictureOnceWhenFirstShown) {
  QPixmap red(20, 20);
  red.fill(Qt::red);
  int shownAsked = 0, hiddenAsked = 0, missingAsked = 0;
  auto w = buildWindow({Row(1, Kind::TabPanel, "tabs", 0, 0, 400, 300, "One\rTwo"),
                        Row(2, Kind::Canvas, "shown", 20, 40, 60, 40).onPage(1).backdrop([&] {
                          ++shownAsked;
                          return red;
                        }),
                        Row(3, Kind::Canvas, "missing", 100, 40, 60, 40).onPage(1).backdrop([&] {
                          ++missingAsked;
                          return QPixmap();
                        }),
                        Row(4, Kind::Canvas, "hidden", 20, 40, 60, 40).onPage(2).backdrop([&] {
                          ++hiddenAsked;
                          return red;
                        })});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shownAsked == 1 && missingAsked == 1; }, 2000));
  EXPECT_EQ(hiddenAsked, 0) << "decoded for a tab nobody has looked at";

  w->canvas("shown").repaint();
  w->canvas("missing").repaint();
  EXPECT_EQ(shownAsked, 1);
  EXPECT_EQ(missingAsked, 1) << "a missing picture is not looked for at every paint";
  EXPECT_EQ(pixelOf(w->canvas("shown"), 5, 5), QColor(Qt::red));

  w->tabPanel("tabs").setValue(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hiddenAsked == 1; }, 2000));
  EXPECT_EQ(pixelOf(w->canvas("hidden"), 5, 5), QColor(Qt::red));

  // Asked for before any paint, the picture is there too; a picture set later replaces it.
  int unpaintedAsked = 0;
  auto closed = buildWindow({Row(1, Kind::Canvas, "c", 10, 10, 60, 40).hidden().backdrop([&] {
    ++unpaintedAsked;
    return red;
  })});
  EXPECT_EQ(unpaintedAsked, 0);
  EXPECT_EQ(closed->canvas("c").backdrop().size(), QSize(20, 20));
  EXPECT_EQ(unpaintedAsked, 1);
  closed->canvas("c").setBackdrop(QPixmap());
  EXPECT_TRUE(closed->canvas("c").backdrop().isNull());
  EXPECT_EQ(unpaintedAsked, 1);
}

TEST_F(Controls, RoundRectangleFillAndBorder) {
  auto w = buildWindow({Row(1, Kind::RoundRectangle, "d", 10, 10, 100, 50),
                        Row(2, Kind::RoundRectangle, "e", 10, 70, 100, 50)
                            .fillColour({255, 255, 200})
                            .borderColour({0, 0, 255})});
  EXPECT_EQ(pixelOf(w->roundRect("d"), 50, 25), QColor(208, 208, 208));
  EXPECT_EQ(pixelOf(w->roundRect("d"), 50, 0), QColor(153, 153, 153));
  EXPECT_EQ(pixelOf(w->roundRect("e"), 50, 25), QColor(255, 255, 200));
  EXPECT_EQ(pixelOf(w->roundRect("e"), 50, 49), QColor(0, 0, 255));
}

TEST_F(Controls, TabPanelValueAndChange) {
  auto w = buildWindow(
      {Row(1, Kind::TabPanel, "tabs", 10, 10, 380, 200, "One\rTwo\rThree").change([](Window& w) {
         note("change " + QString::number(w.tabPanel("tabs").value()));
       }),
       Row(2, Kind::EditField, "onTwo", 30, 80, 80, 22).onPage(2)});
  platform::TabPanel& t = w->tabPanel("tabs");
  EXPECT_EQ(t.count(), 3);
  EXPECT_EQ(t.tabText(2), "Three");
  EXPECT_EQ(t.value(), 0);
  EXPECT_TRUE(log_.isEmpty());
  EXPECT_FALSE(w->edit("onTwo").isVisible());
  EXPECT_FALSE(w->edit("onTwo").isHidden()) << "its own visible flag stays on";

  QTabBar* bar = t.tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(t.value(), 1);
  EXPECT_TRUE(w->edit("onTwo").isVisible());
  t.setValue(0);
  EXPECT_FALSE(w->edit("onTwo").isVisible());
  EXPECT_EQ(log_, (QStringList{"change 1", "change 0"}));
}

TEST_F(Controls, PagePanelShowsOnePage) {
  auto w = buildWindow({Row(1, Kind::PagePanel, "pp", 0, 0, 300, 200).pages(2),
                        Row(2, Kind::Canvas, "a", 0, 0, 100, 100).in("pp", 1),
                        Row(3, Kind::Canvas, "b", 0, 0, 100, 100).in("pp", 2)});
  platform::PagePanel& pp = w->pagePanel("pp");
  EXPECT_EQ(pp.value(), 0);
  EXPECT_TRUE(w->canvas("a").isVisible());
  EXPECT_FALSE(w->canvas("b").isVisible());
  pp.setValue(1);
  EXPECT_FALSE(w->canvas("a").isVisible());
  EXPECT_TRUE(w->canvas("b").isVisible());
}

TEST_F(Controls, ContextualMenuRowsAndActionByRowText) {
  auto w = buildWindow({Row(1, Kind::ContextualMenu, "menu", 0, 0, 0, 0)
                            .open([](Window& w) {
                              auto& m = w.contextualMenu("menu");
                              m.addRow("Cut");
                              m.addSeparatorRow();
                              m.addRow("Clear Field");
                            })
                            .action(platform::RowActionHandler(
                                [](Window&, const QString& row) { note("chose " + row); }))});
  platform::ContextualMenu& m = w->contextualMenu("menu");
  EXPECT_EQ(m.rowTexts(), (QStringList{"Cut", "", "Clear Field"}));
  m.choose("Clear Field");
  EXPECT_EQ(log_, (QStringList{"chose Clear Field"}));
}

TEST_F(Controls, BindingAnEventTheKindLacksIsADesignError) {
  TestWindow w({Row(1, Kind::StaticText, "s", 0, 0, 10, 10).textChange([](Window&) {})});
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_THROW(w.build(), std::logic_error);
}
