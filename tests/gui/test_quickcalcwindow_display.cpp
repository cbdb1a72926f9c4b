// The calculator's display after a key writes it: the sign and first digits are in view with the
// caret after the end, the result is selected so that a new number typed replaces it, and an
// arrow key keeps it. A result
// too wide for the display, and an expression too wide for its line, are drawn whole.
#include "quickcalcwindow/quickcalcwindow.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include "in_view.h"
#include "window_helpers.h"

namespace {

forms::quickcalcwindow& freshCalculator() {
  guitest::closeWithBox(::quickcalcwindow());
  forms::quickcalcwindow* w = ::quickcalcwindow();
  guitest::bringToFront(w);
  return *w;
}

// The display drawn as it is now: all of it selected, its first character at its left edge
// (a result too wide for it drawn whole), and the caret after its end, clear of a leading minus.
void expectStartInView(platform::EditField& display) {
  (void)display.grab();  // lays the text out as it is drawn
  EXPECT_EQ(display.selectedText(), display.text());
  EXPECT_EQ(display.cursorPosition(), display.text().size()) << display.textUtf8();
  const platform::ShownText shown = display.shownText();
  if (shown.fitted) {
    EXPECT_TRUE(shown.text.startsWith(display.text().left(3))) << shown.text.toStdString();
    return;
  }
  // The caret's rectangle is centred on it.
  const int caret = display.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  const int width = display.fontMetrics().horizontalAdvance(display.text());
  EXPECT_GE(caret, width) << "the caret stands inside the text";
  EXPECT_LE(caret, width + 8) << "the text is scrolled away from its start";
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

// Types a number, presses an operator key, types another and presses Equals.
void calculate(forms::quickcalcwindow& w, const char* a, const char* op, const char* b) {
  platform::EditField& display = w.edit("maindisplay");
  w.button("PushButton9").push();  // CLR
  QTest::keyClicks(&display, a);
  w.button(op).push();
  QTest::keyClicks(&display, b);
  w.button("PushButton1").push();
}

TEST(QuickCalcDisplay, AWideResultAndItsExpressionAreDrawnWhole) {
  struct Case {
    const char *a, *op, *b;
    const char* result;
    const char *first, *exponent;  // of the result as drawn
    const char *expressionStart, *expressionEnd;
  };
  const std::vector<Case> cases = {
      {"123456789012345678901234567890", "PushButton5", "3", "3.70370367037037e+29", "3.70", "e+29",
       "1.2345678", "e+29 x 3 ="},
      {"1e300", "PushButton6", "3", "3.33333333333333e+299", "3.33", "e+299", "", ""},
  };
  forms::quickcalcwindow& w = freshCalculator();
  platform::EditField& display = w.edit("maindisplay");
  platform::StaticText& expression = w.label("uppertext");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    display.setFocus();
    calculate(w, c.a, c.op, c.b);
    ASSERT_EQ(display.text(), QString::fromLatin1(c.result));
    // Focused, selected for the next number, and drawn whole.
    EXPECT_TRUE(display.hasFocus());
    EXPECT_EQ(display.selectedText(), display.text());
    const platform::ShownText shown = display.shownText();
    EXPECT_TRUE(shown.fitted);
    EXPECT_TRUE(shown.text.startsWith(c.first)) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.endsWith(c.exponent)) << shown.text.toStdString();
    if (*c.expressionStart) {
      EXPECT_TRUE(inview::showsWhole(expression, c.expressionStart, c.expressionEnd));
      guitest::saveShot(w, "quickcalc_wide_result.png");
    } else {
      EXPECT_FALSE(expression.shownText().fitted) << "\"1e300 / 3 =\" fits its line";
    }
    // With the focus elsewhere the picture is that of a field holding the text it draws.
    display.clearFocus();
    EXPECT_TRUE(inview::showsWhole(display, c.first, c.exponent));
    // The text itself is the whole number, for copying and for the next operation.
    EXPECT_EQ(display.text(), QString::fromLatin1(c.result));
  }
}

TEST(QuickCalcDisplay, ANarrowResultIsDrawnAtTheDisplaysSize) {
  forms::quickcalcwindow& w = freshCalculator();
  platform::EditField& display = w.edit("maindisplay");
  display.setFocus();
  calculate(w, "2", "PushButton5", "3");
  ASSERT_EQ(display.text(), "6");
  EXPECT_FALSE(display.shownText().fitted);
  EXPECT_EQ(display.shownText().font, display.font());
  EXPECT_FALSE(w.label("uppertext").shownText().fitted);
  display.clearFocus();
  EXPECT_TRUE(inview::drawnAsItIs(display));
}

}  // namespace
