// The calculator's display after a key writes it: the sign and first digits are in view, the
// result is selected so that a new number typed replaces it, and an arrow key keeps it.
#include "quickcalc/quickcalcwindow.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include "window_helpers.h"

namespace {

forms::quickcalcwindow& freshCalculator() {
  guitest::closeWithBox(::quickcalcwindow());
  forms::quickcalcwindow* w = ::quickcalcwindow();
  guitest::bringToFront(w);
  return *w;
}

// The display drawn as it is now: its first character at its left edge.
void expectStartInView(platform::EditField& display) {
  (void)display.grab();  // lays the text out as it is drawn
  EXPECT_EQ(display.cursorPosition(), 0) << display.textUtf8();
  EXPECT_EQ(display.selectedText(), display.text());
  const QRect cursor = display.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_GE(cursor.center().x(), 0);
  EXPECT_LE(cursor.left(), 8) << "the text is scrolled away from its start";
}

TEST(QuickCalcDisplay, AKeysResultShowsItsSignAndFirstDigits) {
  forms::quickcalcwindow& w = freshCalculator();
  platform::EditField& display = w.edit("maindisplay");
  QTest::keyClicks(&display, "-3");
  w.button("PushButton10").push();  // 1/x
  ASSERT_EQ(display.textUtf8(), "-0.333333333333333");
  ASSERT_GT(display.fontMetrics().horizontalAdvance(display.text()), display.width())
      << "the result must be wider than the display for this test";
  expectStartInView(display);
  EXPECT_TRUE(display.hasFocus());

  // A chain whose result is wide: 123456789012345678 + -9876543210987654 =
  w.button("PushButton9").push();
  QTest::keyClicks(&display, "123456789012345678");
  w.button("PushButton3").push();
  QTest::keyClicks(&display, "-9876543210987654");
  w.button("PushButton1").push();
  ASSERT_EQ(display.textUtf8(), "1.13580245801358e+17");
  expectStartInView(display);
}

TEST(QuickCalcDisplay, TypingAfterAResultStartsANewNumberAndArrowsKeepIt) {
  forms::quickcalcwindow& w = freshCalculator();
  platform::EditField& display = w.edit("maindisplay");
  // 2 - 5 = gives -3; typing 7 then replaces it, and the operand is 7.
  QTest::keyClicks(&display, "2");
  w.button("PushButton4").push();
  QTest::keyClicks(&display, "5");
  w.button("PushButton1").push();
  ASSERT_EQ(display.textUtf8(), "-3");
  expectStartInView(display);
  QTest::keyClicks(&display, "7");
  EXPECT_EQ(display.textUtf8(), "7");
  w.button("PushButton11").push();  // x²
  EXPECT_EQ(display.textUtf8(), "49");
  // End keeps the result and types after it.
  QTest::keyClick(&display, Qt::Key_End);
  QTest::keyClicks(&display, "1");
  EXPECT_EQ(display.textUtf8(), "491");
  // A key that leaves the display as it is leaves the user's cursor alone.
  w.button("PushButton26").push();  // M1R
  EXPECT_FALSE(display.hasSelectedText());
  EXPECT_EQ(display.cursorPosition(), 3);
}

}  // namespace
