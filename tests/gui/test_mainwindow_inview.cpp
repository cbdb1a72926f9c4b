// What the main window shows of long results: every kind of result field shows a number too
// wide for it whole, its first digits and its end; the factorial field edits like a field; a
// huge z's verdict is in view whole, and so is one too long for its box.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

#include <functional>

#include "in_view.h"
#include "main_window_fixture.h"
#include "window_helpers.h"

namespace {

class LongResults : public mwtest::MainWindowTest {
 public:
  using MainWindowTest::press;
  using MainWindowTest::type;
  void click(const char* radio) { QTest::mouseClick(&win->radio(radio), Qt::LeftButton); }

 protected:
  void onTab(int tab) {
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    win->tabPanel("TabPanel1").setValue(tab);
  }
};

struct LongCase {
  const char* what;
  int tab;
  std::function<void(LongResults&)> fill;
  const char* field;
  const char* starts;  // the result's first characters
  const char* ends;    // and its last: the exponent (none: the decimals may be rounded)
};

void PrintTo(const LongCase& c, std::ostream* os) { *os << c.what; }

class EveryResultKind : public LongResults, public ::testing::WithParamInterface<LongCase> {};

TEST_P(EveryResultKind, ShowsTheNumberWhole) {
  const LongCase& c = GetParam();
  onTab(c.tab);
  c.fill(*this);
  platform::EditField& f = field(c.field);
  EXPECT_TRUE(inview::showsWhole(f, QString::fromUtf8(c.starts), QString::fromUtf8(c.ends)));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, EveryResultKind,
                         ::testing::Values(LongCase{"plain result, 170 P 170", 0,
                                                    [](LongResults& t) {
                                                      t.type("permutationn", "170");
                                                      t.type("permutationk", "170");
                                                    },
                                                    "permutationresult", "7.25", "e+306"},
                                           LongCase{"probability result field, a tiny binomial", 1,
                                                    [](LongResults& t) {
                                                      t.type("binomialn", "25");
                                                      t.type("binomialp", "0.5");
                                                      t.type("binomialk", "0");
                                                    },
                                                    "binomialresult", "2.98", "e-08"},
                                           LongCase{"rate written from n and p", 1,
                                                    [](LongResults& t) {
                                                      t.type("binomialp", "1");
                                                      t.type("binomialn", "-1.23456789012345e-100");
                                                    },
                                                    "binomiallamda", "-1.2", "e-100"},
                                           LongCase{"50-pixel field solved by its radio button", 1,
                                                    [](LongResults& t) {
                                                      t.type("probrel1", "0.1");
                                                      t.type("probrel2", "0.1");
                                                      t.type("probrel4", "0.1000000000000001");
                                                      t.click("RadioButton3");
                                                    },
                                                    "probrel3", "0.1", ""},
                                           LongCase{"lower bound of a confidence interval", 5,
                                                    [](LongResults& t) {
                                                      t.type("intervalsigma", "1000000");
                                                      t.type("intervaln", "1");
                                                      t.type("intervalaverage", "0");
                                                    },
                                                    "intervalone", "-1960000.", ""},
                                           LongCase{"upper bound of a confidence interval", 5,
                                                    [](LongResults& t) {
                                                      t.type("intervalsigma", "10");
                                                      t.type("intervaln", "25");
                                                      t.type("intervalaverage", "123456789012");
                                                    },
                                                    "intervaltwo", "12345678901", ""}),
                         [](const auto& info) { return std::to_string(info.index); });

// ----- numbers 1,000 times apart look 1,000 times apart -------------------------------------

// The interval's bounds for a σ of 1.23456789e12 and one of 1.23456789e15 (n 1, ȳ 5): each
// bound is drawn with its sign, its first digits and its exponent, so the two are told apart.
TEST_F(LongResults, IntervalBoundsShowTheirSize) {
  struct Case {
    const char* sigma;
    const char* exponent;
  };
  const Case cases[] = {{"1.23456789e12", "e+12"}, {"1.23456789e15", "e+15"}};
  onTab(5);
  QStringList drawn;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sigma);
    type("intervaln", "1");
    type("intervalaverage", "5");
    type("intervalsigma", c.sigma);
    field("intervalz").setFocus();
    EXPECT_TRUE(inview::showsWhole(field("intervalone"), "-2.4", c.exponent));
    EXPECT_TRUE(inview::showsWhole(field("intervaltwo"), "2.4", c.exponent));
    drawn << field("intervalone").shownText().text << field("intervaltwo").shownText().text;
    guitest::saveShot(*win, (QStringLiteral("interval_sigma_") + c.sigma + ".png").toUtf8());
  }
  EXPECT_NE(drawn[0], drawn[2]);
  EXPECT_NE(drawn[1], drawn[3]);
}

// A sum and an average 100 times smaller, of a value near the top of the range.
TEST_F(LongResults, DataSumAndAverageShowTheirSize) {
  onTab(6);
  field("rowint").setText("100");
  press("PushButton5");
  platform::ListBox& list = win->list("datalist");
  ASSERT_EQ(list.rowCount(), 100);
  mwtest::typeIntoCell(list, 0, 1, "1.23456789e300", mwtest::CellEnd::Return);
  EXPECT_TRUE(inview::showsWhole(field("xisumfield"), "1.2", "e+300"));
  EXPECT_TRUE(inview::showsWhole(field("averagefield"), "1.2", "e+298"));
  guitest::saveShot(*win, "data_sum_and_average.png");
}

// ----- the factorial field ------------------------------------------------------------------

TEST_F(LongResults, TwentyFactorialShowsItsExponentAndFiveFactorialItsDesignSize) {
  onTab(0);
  type("factorialsource", "20");
  platform::EditField& result = field("factorialresult");
  ASSERT_EQ(result.width(), 129);
  EXPECT_TRUE(inview::showsWhole(result, "2.43290200817664", "e+18"))
      << "the whole number, in a smaller size";
  guitest::saveShot(*win, "factorial20.png");
  type("factorialsource", "5");
  ASSERT_EQ(text("factorialresult"), "120");
  EXPECT_TRUE(inview::drawnAsItIs(result));
}

TEST_F(LongResults, FactorialFieldInsertsDeletesAndKeepsItsRule) {
  onTab(0);
  platform::EditField& f = field("factorialsource");
  f.setFocus();
  QTest::keyClicks(&f, "92");
  // A click into the empty part puts the cursor after the digits: no placeholder positions.
  QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(f.width() - 6, f.height() / 2));
  EXPECT_EQ(f.cursorPosition(), 2);
  QTest::keyClicks(&f, "5");
  EXPECT_EQ(text("factorialsource"), "925");
  EXPECT_EQ(text("factorialresult"), "") << "925 is above 170";
  // Backspace at the end removes the last digit at the first press.
  QTest::keyClick(&f, Qt::Key_End);
  QTest::keyClick(&f, Qt::Key_Backspace);
  EXPECT_EQ(text("factorialsource"), "92");
  // Home then a digit inserts it in front; nothing is overwritten.
  QTest::keyClick(&f, Qt::Key_Home);
  QTest::keyClicks(&f, "3");
  EXPECT_EQ(text("factorialsource"), "392");
  // Insert in the middle.
  QTest::keyClick(&f, Qt::Key_Right);
  QTest::keyClicks(&f, "1");
  EXPECT_EQ(text("factorialsource"), "3912");
  EXPECT_EQ(f.cursorPosition(), 3);
  // Digits only, at most fourteen.
  QTest::keyClicks(&f, "x.-");
  EXPECT_EQ(text("factorialsource"), "3912");
  QTest::keyClick(&f, Qt::Key_End);
  QTest::keyClicks(&f, "123456789012");
  EXPECT_EQ(text("factorialsource"), "39121234567890");
  QTest::keyClick(&f, Qt::Key_Home);
  QTest::keyClicks(&f, "7");
  EXPECT_EQ(text("factorialsource"), "39121234567890") << "a fifteenth digit is refused";
  // Back to a small value: black and computed.
  f.selectAll();
  QTest::keyClicks(&f, "5");
  EXPECT_EQ(text("factorialsource"), "5");
  EXPECT_EQ(text("factorialresult"), "120");
  EXPECT_EQ(colour("factorialsource"), kBlack);
}

TEST_F(LongResults, FactorialFieldKeepsOnlyDigitsTypedBeforeItsRule) {
  onTab(0);
  platform::EditField& f = field("factorialsource");
  f.setFocus();
  QTest::keyClicks(&f, "a");  // the first keystroke arrives before the rule exists
  EXPECT_EQ(text("factorialsource"), "");
  QTest::keyClicks(&f, "4b");
  EXPECT_EQ(text("factorialsource"), "4");
  EXPECT_EQ(text("factorialresult"), "24");
}

// ----- the verdict of a huge z --------------------------------------------------------------

TEST_F(LongResults, VerdictOfAHugeZIsInViewWhole) {
  onTab(7);
  type("hnought", "0");
  type("hypoyavg", "1.5e300");
  type("hen", "1");
  type("hsigma", "1");
  mwtest::pick(win->popup("hypotestpop"), 2);
  press("PushButton27");
  platform::StaticText& verdict = win->label("hcalctext");
  EXPECT_EQ(verdict.text(),
            "If z ≤ -zα/2 or z ≥ -zα/2:  1.5e+300 ≤ -1.64 or 1.5e+300 ≥ 1.64 and thus Ho is "
            "rejected");
  // Nothing to scroll: the words wrap at their blanks and every line is in the box.
  auto* bar = verdict.findChild<QScrollBar*>();
  EXPECT_TRUE(bar == nullptr || !bar->isVisible());
  QTextLayout layout(verdict.QLabel::text(), verdict.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  const int width = verdict.contentsRect().width();
  qreal height = 0, widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    height += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  EXPECT_LE(widest, width);
  EXPECT_LE(height, verdict.contentsRect().height());
  // The box keeps its design place and size.
  EXPECT_EQ(verdict.size(), QSize(483, 35));
  guitest::saveShot(*win, "hypothesis_huge_z.png");
}

// A verdict of three numbers of 22 characters needs more lines than its box holds: it is drawn
// smaller and its numbers rounded, its decision in view; its text stays whole.
TEST_F(LongResults, VerdictTooLongForItsBoxKeepsItsDecisionInView) {
  onTab(7);
  mwtest::pick(win->popup("hypopop"), 0);
  mwtest::pick(win->popup("hypotestpop"), 2);
  ASSERT_EQ(win->popup("hypotestpop").text(), "Test if H1: μ ≠ μo");
  type("hnought", "0");
  type("hypoyavg", "-9.87654321098765e250");
  type("hen", "1");
  type("hsigma", "1e-50");
  type("hzvalue", "1.234567890123456789e200");
  press("PushButton27");
  platform::StaticText& verdict = win->label("hcalctext");
  const QString whole = QStringLiteral(
      "If z ≤ -zα/2 or z ≥ -zα/2:  -9.87654321098765e+300 ≤ -1.23456789012346e+200 or "
      "-9.87654321098765e+300 ≥ 1.23456789012346e+200 and thus Ho is rejected");
  EXPECT_EQ(verdict.text(), whole);
  EXPECT_TRUE(inview::showsWhole(verdict, QStringLiteral("If z ≤ -zα/2 or z ≥ -zα/2:  -"),
                                 QStringLiteral(" and thus Ho is rejected")));
  const platform::ShownText shown = verdict.shownText();
  EXPECT_GE(QFontInfo(shown.font).pixelSize(), platform::kSmallestNumberPixels);
  const QRect box = verdict.contentsRect();
  const QRect drawn =
      QFontMetrics(shown.font)
          .boundingRect(QRect(QPoint(0, 0), box.size()), Qt::TextWordWrap, shown.text);
  EXPECT_LE(drawn.height(), box.height());
  EXPECT_LE(drawn.width(), box.width());
  auto* bar = verdict.findChild<QScrollBar*>();
  EXPECT_TRUE(bar == nullptr || !bar->isVisible()) << "nothing to scroll";
  EXPECT_EQ(verdict.size(), QSize(483, 35));
  guitest::saveShot(*win, "hypothesis_long_verdict.png");
}

}  // namespace
