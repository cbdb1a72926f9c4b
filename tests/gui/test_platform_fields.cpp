// How fields and buttons look: a text written from code shows its start, the design's "no focus
// ring" draws no focus frame, a default button is drawn as one, a canvas erases to its design
// colour, and a multi-line text too large for its box can be read whole: words by scrolling,
// numbers drawn smaller or rounded.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontInfo>
#include <QScrollBar>
#include <QTest>

#include "in_view.h"
#include "platform/controls.h"
#include "test_platform_window.h"

using facts::kWhite;

namespace {

using platform::Kind;
using platform::Row;
using platform::Window;

const QString kLong = QStringLiteral("-1960000.000123456789012345");

// Two narrow fields, "f" and "g".
TestWindowPtr twoFields() {
  return buildWindow(
      {Row(1, Kind::EditField, "f", 10, 10, 80, 22), Row(2, Kind::EditField, "g", 10, 40, 80, 22)});
}

TEST(FieldsInView, ProgramWritesShowTheStartAndTheCheckSeesTheTail) {
  auto w = twoFields();
  platform::EditField& f = w->edit("f");
  const QString words = QStringLiteral("2.79396772384644e-08 and more digits");
  f.setText(words);
  EXPECT_TRUE(inview::showsItsStart(f));
  // Qt's own write leaves the cursor at the end and the tail in view: the check sees it.
  f.QLineEdit::setText(words + QStringLiteral(" to come"));
  EXPECT_FALSE(inview::showsItsStart(f));
  // A later, shorter or longer write from code starts at the start again.
  f.setText(words + QStringLiteral(" and more"));
  EXPECT_TRUE(inview::showsItsStart(f));
  // A number is shown whole instead: all its whole part and its first decimals, rounded.
  f.setText(kLong);
  EXPECT_TRUE(inview::showsWhole(f, "-1960000.0", ""));
}

// Drawn whole while it stands as the program wrote it; the user's click or edit makes it an
// ordinary field again, and the text itself never changes for the drawing.
TEST(FieldsInView, ANumberIsDrawnWholeUntilTheUserTakesIt) {
  auto w = twoFields();
  platform::EditField& f = w->edit("f");
  const QString number = QStringLiteral("2.43290200817664e+18");
  f.setText(number);
  EXPECT_TRUE(inview::showsWhole(f, "2.4", "e+18"));
  f.setFocus();
  EXPECT_TRUE(f.shownText().fitted) << "focused, its cursor where the write left it";
  f.selectAll();
  EXPECT_TRUE(f.shownText().fitted) << "all of it selected";
  f.copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), number) << "copying takes the whole text";
  // The cursor moved into it: an ordinary field, scrolled to its cursor.
  f.setCursorPosition(8);
  EXPECT_FALSE(f.shownText().fitted);
  w->edit("g").setFocus();
  EXPECT_TRUE(inview::showsWhole(f, "2.4", "e+18")) << "whole again once the focus leaves";
  // Typed into: the user's text, drawn as typed while the focus is in it, whole once it left.
  f.setFocus();
  f.setCursorPosition(0);
  QTest::keyClicks(&f, "1");
  EXPECT_EQ(f.text(), "1" + number);
  f.setCursorPosition(0);
  EXPECT_FALSE(f.shownText().fitted);
  w->edit("g").setFocus();
  EXPECT_TRUE(inview::showsWhole(f, "", "e+19"));
  EXPECT_EQ(f.text(), "1" + number);
  // Written again from code: whole again.
  f.setText(number);
  EXPECT_TRUE(inview::showsWhole(f, "2.4", "e+18"));
  // Words are shown from their start, a short number as it is.
  f.setText(QStringLiteral("2.43290200817664e+18 is too large"));
  EXPECT_FALSE(f.shownText().fitted);
  f.setText(QStringLiteral("120"));
  EXPECT_TRUE(inview::drawnAsItIs(f));
}

// The user's own text, once the focus leaves the field for another control, shows from its
// first character: sign, zeros and point in view, and a number whole as a result is drawn
// (its exponent, its last nonzero digit, its size in view). While the user edits, the cursor
// decides; the focus going to another window or a menu leaves the cursor where it was.
TEST(FieldsInView, AFieldTheUserLeftShowsItsStart) {
  struct Case {
    QString typed;
    QString first, last;  // of a number drawn whole; empty for words
  };
  const Case cases[] = {
      {QStringLiteral("-0.000123456789012"), QStringLiteral("-0.000123"), QString()},
      {QStringLiteral("1.23456789e20"), QStringLiteral("1.2"), QStringLiteral("e20")},
      {QStringLiteral("-0.000000001"), QStringLiteral("-0.000000001"), QString()},
      {QStringLiteral("123456789012345678901234567890"), QStringLiteral("1.2"),
       QStringLiteral("e+29")},
      {QStringLiteral("a text of words, typed in full"), QString(), QString()}};
  auto w = twoFields();
  platform::EditField& f = w->edit("f");
  for (const Case& c : cases) {
    const QString& t = c.typed;
    SCOPED_TRACE(t.toStdString());
    f.clear();
    f.setFocus();
    QTest::keyClicks(&f, t);
    ASSERT_EQ(f.text(), t);
    EXPECT_FALSE(inview::showsItsStart(f)) << "while typing, the end where the cursor is";
    QTest::keyClick(&f, Qt::Key_Tab);
    ASSERT_TRUE(w->edit("g").hasFocus());
    if (c.first.isEmpty()) {
      EXPECT_TRUE(inview::showsItsStart(f));
      EXPECT_TRUE(inview::drawnAsItIs(f)) << "words, in the field's own size";
    } else {
      EXPECT_TRUE(inview::showsWhole(f, c.first, c.last));
    }
    EXPECT_EQ(f.text(), t);
    // Back in it, the cursor decides again.
    f.setFocus();
    QTest::keyClick(&f, Qt::Key_End);
    EXPECT_FALSE(inview::showsItsStart(f));
  }
  // Another window in front, or the field's menu: the cursor stays for the user's return.
  for (Qt::FocusReason away : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
    SCOPED_TRACE(away);
    f.setFocus();
    QTest::keyClick(&f, Qt::Key_End);
    const int end = f.cursorPosition();
    QFocusEvent out(QEvent::FocusOut, away);
    QApplication::sendEvent(&f, &out);
    EXPECT_EQ(f.cursorPosition(), end);
  }
}

TEST(FieldsInView, TheUsersFieldKeepsTheUsersCursor) {
  int writes = 0;
  auto w = buildWindow({Row(1, Kind::EditField, "f", 10, 10, 80, 22).textChange([&](Window& w) {
    ++writes;
    // The handler writes back what the user typed: nothing changes, the cursor included.
    w.edit("f").setText(w.edit("f").text());
  })});
  platform::EditField& f = w->edit("f");
  f.setFocus();
  QTest::keyClicks(&f, QStringLiteral("123456789012345678901234"));
  QTest::keyClick(&f, Qt::Key_Left);
  QTest::keyClick(&f, Qt::Key_Left);
  EXPECT_EQ(f.cursorPosition(), 22);
  QTest::keyClicks(&f, QStringLiteral("5"));
  EXPECT_EQ(f.text(), "1234567890123456789012534");
  EXPECT_EQ(f.cursorPosition(), 23) << "typing goes on where the user put the cursor";
  EXPECT_EQ(writes, 25);
  // A write from code into the field being typed in keeps the cursor where the user left it.
  f.setText(QStringLiteral("99999999999999999999999999999"));
  EXPECT_EQ(f.cursorPosition(), 23);
}

// The field's picture focused and unfocused.
std::pair<QImage, QImage> focusedAndNot(QWidget& field, QWidget& elsewhere) {
  field.setFocus();
  QApplication::processEvents();
  const QImage focused = field.grab().toImage();
  elsewhere.setFocus();
  QApplication::processEvents();
  return {focused, field.grab().toImage()};
}

TEST(FieldsInView, NoFocusRingDrawsNoFocusFrame) {
  auto w = buildWindow(
      {Row(1, Kind::EditField, "ring", 10, 10, 120, 24),
       Row(2, Kind::EditField, "plain", 10, 50, 120, 24).noFocusRing(),
       Row(3, Kind::EditField, "area", 10, 90, 200, 60, "About").makeMultiline().noFocusRing(),
       Row(4, Kind::EditField, "areaRing", 10, 160, 200, 60, "About").makeMultiline(),
       Row(5, Kind::EditField, "other", 10, 230, 120, 24)});
  QWidget& other = w->edit("other");
  // Read-only: no blinking text cursor in the pictures, the frame as an editable field's.
  for (const char* name : {"ring", "plain"}) w->edit(name).setReadOnly(true);
  auto [ringOn, ringOff] = focusedAndNot(w->edit("ring"), other);
  EXPECT_NE(ringOn, ringOff) << "a field with a focus ring shows its focus";
  auto [plainOn, plainOff] = focusedAndNot(w->edit("plain"), other);
  EXPECT_EQ(plainOn, plainOff);
  w->edit("plain").setFocus();
  EXPECT_TRUE(w->edit("plain").hasFocus()) << "it still takes the focus";
  auto* area = w->findChild<platform::MultilineEditField*>("area");
  auto* areaRing = w->findChild<platform::MultilineEditField*>("areaRing");
  ASSERT_TRUE(area && areaRing);
  area->setReadOnly(true);  // no blinking text cursor in the pictures
  areaRing->setReadOnly(true);
  area->setTextInteractionFlags(Qt::NoTextInteraction);
  areaRing->setTextInteractionFlags(Qt::NoTextInteraction);
  auto [areaOn, areaOff] = focusedAndNot(*area, other);
  EXPECT_EQ(areaOn, areaOff);
}

TEST(FieldsInView, DefaultButtonIsDrawnAsOneAndReturnPressesItOnce) {
  int presses = 0;
  auto w = buildWindow(
      {Row(1, Kind::PushButton, "plain", 10, 10, 100, 22, "Close"),
       Row(2, Kind::PushButton, "def", 10, 40, 100, 22, "Close").makeDefault().action([&](Window&) {
         ++presses;
       }),
       Row(3, Kind::EditField, "f", 10, 80, 100, 22)});
  EXPECT_TRUE(w->button("def").isDefault());
  EXPECT_FALSE(w->button("plain").isDefault());
  EXPECT_NE(w->button("def").grab().toImage(), w->button("plain").grab().toImage());
  w->edit("f").setFocus();
  QTest::keyClick(&w->edit("f"), Qt::Key_Return);
  EXPECT_EQ(presses, 1);
  w->button("def").setFocus();
  QTest::keyClick(&w->button("def"), Qt::Key_Return);
  EXPECT_EQ(presses, 2) << "the focused default button is pressed once, not twice";
}

TEST(FieldsInView, CanvasErasesToItsDesignColourUnderASeeThroughPicture) {
  QImage clear(40, 30, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  const platform::PictureSource picture = [clear] { return QPixmap::fromImage(clear); };
  auto w = buildWindow(
      {Row(1, Kind::Canvas, "white", 10, 10, 40, 30).backdrop(picture).background(kWhite),
       Row(2, Kind::Canvas, "plain", 60, 10, 40, 30).backdrop(picture)});
  EXPECT_EQ(pixelOf(w->canvas("white"), 20, 15), QColor(255, 255, 255));
  EXPECT_EQ(pixelOf(w->canvas("plain"), 20, 15),
            w->canvas("plain").palette().color(QPalette::Window));
}

TEST(FieldsInView, MultilineTextTooLargeForItsBoxScrollsToItsEnd) {
  // Words, which are never shrunk nor cut: a word wider than the box, and more lines than it holds.
  const QString word(300, QChar('w'));
  auto w =
      buildWindow({Row(1, Kind::StaticText, "t", 10, 10, 300, 35).alignLeft().makeMultiline(),
                   Row(2, Kind::StaticText, "s", 10, 60, 300, 35).alignLeft().makeMultiline()});
  platform::StaticText& t = w->label("t");
  t.setText(QStringLiteral("one ") + word + QStringLiteral(" and the last words of the text"));
  EXPECT_FALSE(t.shownText().fitted);
  auto* bar = t.findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  const QImage top = t.grab().toImage();
  bar->setValue(bar->maximum());
  const QImage end = t.grab().toImage();
  EXPECT_NE(top, end) << "scrolling shows the rest of the text";
  // The whole text's height is reachable: the last lines come into the box.
  const int lines = QFontMetrics(t.font()).lineSpacing();
  EXPECT_GE(bar->maximum() + t.contentsRect().height(), 4 * lines);
  // A text that fits shows as before, without a scroll bar.
  t.setText("z = 1 and thus Ho is rejected");
  EXPECT_FALSE(bar->isVisible());
  w->label("s").setText("z = 1 and thus Ho is rejected");
  EXPECT_EQ(t.grab().toImage(), w->label("s").grab().toImage());
}

// A multi-line text holding numbers that has more lines than its box holds is drawn smaller,
// and past the smallest size with its numbers rounded, so that its last words are in view; its
// text stays whole.
TEST(FieldsInView, MultilineTextOfNumbersTooLargeForItsBoxIsDrawnWhole) {
  auto w =
      buildWindow({Row(1, Kind::StaticText, "t", 10, 10, 300, 35).alignLeft().makeMultiline()});
  platform::StaticText& t = w->label("t");
  struct Case {
    const char* what;
    QString text;
    bool rounded;
  };
  const Case cases[] = {
      {"three lines of short numbers, smaller",
       QStringLiteral("If z ≤ -zα/2 or z ≥ -zα/2:  -98765.4321 ≤ -1234.5678 or -98765.4321 ≥ "
                      "1234.5678 and thus Ho is rejected"),
       false},
      {"numbers of 300 digits, rounded",
       QStringLiteral(" z ≥ zα :  ") + QString(300, QChar('7')) +
           QStringLiteral(".0 ≥ 1.28 and thus Ho is rejected"),
       true},
      {"three numbers of 22 characters, smaller",
       QStringLiteral("If z ≤ -zα/2 or z ≥ -zα/2:  -9.87654321098765e+300 ≤ -1.23456789012346e+200 "
                      "or -9.87654321098765e+300 ≥ 1.23456789012346e+200 and thus Ho is rejected"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.setText(c.text);
    EXPECT_EQ(t.text(), c.text);
    const platform::ShownText shown = t.shownText();
    ASSERT_TRUE(shown.fitted);
    EXPECT_GE(QFontInfo(shown.font).pixelSize(), platform::kSmallestNumberPixels);
    EXPECT_LT(QFontInfo(shown.font).pixelSize(), QFontInfo(t.font()).pixelSize());
    EXPECT_EQ(shown.text != c.text, c.rounded) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.endsWith(QStringLiteral(" and thus Ho is rejected")));
    EXPECT_TRUE(inview::sameNumbers(c.text, shown.text));
    // Every line of it in the box, nothing to scroll, drawn as a label draws it.
    const QRect drawn = QFontMetrics(shown.font)
                            .boundingRect(QRect(QPoint(0, 0), t.contentsRect().size()),
                                          Qt::TextWordWrap, shown.text);
    EXPECT_LE(drawn.height(), t.contentsRect().height());
    EXPECT_LE(drawn.width(), t.contentsRect().width());
    auto* bar = t.findChild<QScrollBar*>();
    EXPECT_TRUE(bar == nullptr || !bar->isVisible());
    EXPECT_TRUE(inview::drawnAs(t, shown.text, shown.font));
  }
}

}  // namespace
