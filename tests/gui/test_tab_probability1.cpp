// The "Probability (1)" tab through the real main window: Binomial, Hypergeometric, Probability
// Relation and Conditional Probabilities, typed into and clicked as the user does.
#include <gtest/gtest.h>
#include <QImage>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "numbers/numbertext.h"
#include "platform/design.h"
#include "platform/resourcefiles.h"

namespace {

// Converts the named resource picture to a QImage so a canvas backdrop can be compared with it
// pixel by pixel, because QImage equality compares image contents rather than objects.
QImage pictureImage(const char* name) { return platform::pictureNamed(name)().pixmap().toImage(); }

class ProbabilityOneTab : public mwtest::MainWindowTest {
 protected:
  // The base setup must succeed before the window is touched; ASSERT_NO_FATAL_FAILURE ends the
  // test here if it failed. Page 1 of TabPanel1 is then brought up so every test starts on this
  // tab.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
    win->tabPanel("TabPanel1").setValue(1);
  }

  // Clicks at x = 8 and half the button's height, a point inside the button near its left edge, so
  // the button's own mouse handling runs as it does for a user instead of a setter being called.
  void click(const char* radio) {
    platform::RadioButton& r = win->radio(radio);
    QTest::mouseClick(&r, Qt::LeftButton, {}, QPoint(8, r.height() / 2));
  }

  // Clicks only when the box differs from the wanted state, because a click toggles: an
  // unconditional click would turn off a box that is already on. The assertion then confirms that
  // the click took effect.
  void checkApprox(bool on) {
    platform::CheckBox& box = win->checkBox("binomialapprox");
    if (box.value() != on) QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
    ASSERT_EQ(box.value(), on);
  }

  // Types n, then p, then k. Each typed field recomputes, so a result read afterwards is the one
  // computed after k, with all three fields in place.
  void binomial(const char* n, const char* p, const char* k) {
    type("binomialn", n);
    type("binomialp", p);
    type("binomialk", k);
  }
};

// The sum selectors' opening state is checked in test_mainwindow_sharedrules.cpp.
TEST_F(ProbabilityOneTab, OpensWithEveryFieldEmptyAndItsPictures) {
  // donothing rests at 1, the value in which the total probability recomputes, as
  // TotalProbabilityWaitsWhileDonothingIsNotOne shows.
  EXPECT_EQ(win->donothing, 1);
  EXPECT_FALSE(win->checkBox("binomialapprox").value());
  // Asserted first so that a missing backdrop stops the test instead of going on to compare it
  // against the pictures below.
  ASSERT_FALSE(win->canvas("Canvas4").backdrop().isNull());
  EXPECT_EQ(win->canvas("Canvas4").backdrop().toImage(), pictureImage("binomialgraphic"));
  EXPECT_EQ(win->canvas("Canvas5").backdrop().toImage(), pictureImage("hypergeometricgraphic"));
  EXPECT_EQ(win->canvas("Canvas8").backdrop().toImage(), pictureImage("probrelationgraphic"));
  EXPECT_EQ(win->canvas("Canvas10").backdrop().toImage(), pictureImage("congraphic"));
  for (const char* radio : {"RadioButton1", "RadioButton2", "RadioButton3"}) {
    SCOPED_TRACE(radio);
    EXPECT_FALSE(win->radio(radio).value());
  }
  // Every input and result field of the four sections starts empty and with black text.
  for (const char* name :
       {"binomialn",      "binomialp",   "binomiallamda", "binomialk", "binomialkprime",
        "binomialresult", "hyperwhite",  "hyperred",      "hypern",    "hyperk",
        "hyperkprime",    "hyperresult", "probrel1",      "probrel2",  "probrel3",
        "probrel4",       "con1",        "prob1",         "con2",      "prob2",
        "con3",           "prob3",       "con4",          "prob4",     "probresult"}) {
    EXPECT_EQ(text(name), "") << name;
    EXPECT_EQ(colour(name), kBlack) << name;
  }
}

TEST_F(ProbabilityOneTab, CaptionsKeepTheirSpecialCharacters) {
  EXPECT_EQ(win->label("StaticText72").textUtf8(), "P(A∪B)  =");
  EXPECT_EQ(win->radio("RadioButton3").caption(), QString::fromUtf8("P(A∩B)"));
  EXPECT_EQ(win->label("StaticText11").textUtf8(), "λ = n*p = ");
  EXPECT_EQ(win->label("StaticText101").textUtf8(), "Find λ:");
  EXPECT_EQ(win->label("StaticText59").textUtf8(), "P(B|A1):");
  EXPECT_EQ(win->label("StaticText76").textUtf8(), "P(B|A4):");
}

TEST_F(ProbabilityOneTab, ResultFieldsAreOfTheProbabilityClassAndTakeNoTabStop) {
  for (const char* name : {"binomialresult", "hyperresult", "probrel4", "probresult"}) {
    SCOPED_TRACE(name);
    // Each result field carries the "redclass" edit class and has no tab stop, so the Tab key
    // passes over it.
    EXPECT_EQ(field(name).editClass(), "redclass");
    EXPECT_FALSE(field(name).focusPolicy() & Qt::TabFocus);
  }
  // An input field still takes tab focus, which shows that the check above tells the two kinds of
  // field apart.
  EXPECT_TRUE(field("binomialn").focusPolicy() & Qt::TabFocus);
}

// ---- Binomial ----

struct BinomialCase {
  // Field texts are typed as given. An empty text counts as 0, so the last case computes
  // C(0,0)·0^0·1^0 = 1.
  const char *n, *p, *k, *kprime;
  // Index in binomialpop: 0 gives P(X = k), and 1 sums from k to k'.
  int row;
  double expected;
  // Colour the result text must have after the computation.
  Rgb colour;
};

TEST_F(ProbabilityOneTab, BinomialProbabilityOfKAndOfARange) {
  const std::vector<BinomialCase> cases = {
      {"10", "0.5", "5", "", 0, 0.24609375, kBlack},
      {"10", "0.5", "0", "10", 1, 1.0, kBlack},
      {"3", "0.5", "5", "", 0, 0.0, kBlack},  // k above n lies outside the distribution
      {"3", "0.5", "-1", "", 0, 0.0, kBlack},
      {"10", "0.5", "3", "5", 1, (120.0 + 210.0 + 252.0) / 1024.0, kBlack},
      {"10", "0.5", "5", "3", 1, 0.0, kBlack},  // k' below k: an empty sum
      {"", "", "", "", 0, 1.0, kBlack},         // 0! and 0 to the power 0
  };
  // Case check: n = 10, p = 0.5 gives C(10,5)/2^10 = 252/1024 = 0.24609375. The range 3 to 5 gives
  // (120 + 210 + 252)/1024.
  for (const BinomialCase& c : cases) {
    SCOPED_TRACE(c.n);
    // The selector and k' are set before n, p and k. The last typed field, k, therefore recomputes
    // with every input of the case already in place.
    win->popup("binomialpop").setListIndex(c.row);
    type("binomialkprime", c.kprime);
    binomial(c.n, c.p, c.k);
    EXPECT_NEAR(value("binomialresult"), c.expected, 1e-12) << c.n << " " << c.p << " " << c.k;
    EXPECT_EQ(colour("binomialresult"), c.colour) << c.n << " " << c.p << " " << c.k;
  }
}

// λ = n·p = 100 · 0.02 = 2. With the approximation on, k = 0 gives e^-2 ≈ 0.1353 and k = 2 gives
// e^-2·2²/2! ≈ 0.2707. The sum from 0 to 3 is e^-2·(1 + 2 + 2 + 4/3) ≈ 0.8571.
TEST_F(ProbabilityOneTab, NAndPWriteTheRateWhichTheApproximationReads) {
  type("binomialn", "100");
  type("binomialp", "0.02");
  EXPECT_EQ(text("binomiallamda"), "2");
  checkApprox(true);
  type("binomialk", "0");
  EXPECT_NEAR(value("binomialresult"), 0.1353352832, 1e-10);
  type("binomialk", "2");
  EXPECT_NEAR(value("binomialresult"), 0.2706705665, 1e-10);
  win->popup("binomialpop").setListIndex(1);
  type("binomialk", "0");
  type("binomialkprime", "3");
  EXPECT_NEAR(value("binomialresult"), 0.8571234605, 1e-10);

  // A typed rate is used until n or p changes again.
  win->popup("binomialpop").setListIndex(0);
  type("binomialk", "0");
  // A λ typed by hand replaces the computed one: k = 0 then gives e^-4. The next change to n
  // rewrites λ as 50 · 0.02 = 1.
  type("binomiallamda", "4");
  EXPECT_NEAR(value("binomialresult"), std::exp(-4.0), 1e-12);
  type("binomialn", "50");
  EXPECT_EQ(text("binomiallamda"), "1");
  EXPECT_NEAR(value("binomialresult"), std::exp(-1.0), 1e-12);
}

TEST_F(ProbabilityOneTab, ApproximationBoxSwapsThePictureAndTheFormula) {
  binomial("10", "0.5", "5");
  EXPECT_EQ(text("binomialresult"), "0.24609375");
  // The two pictures must differ, or the backdrop comparisons below could not show that the
  // picture was swapped.
  ASSERT_NE(pictureImage("binomialapproxgraphic"), pictureImage("binomialgraphic"));
  checkApprox(true);
  EXPECT_EQ(win->canvas("Canvas4").backdrop().toImage(), pictureImage("binomialapproxgraphic"));
  // With the box on, the rate 10 · 0.5 = 5 gives the Poisson term e^-5·5^5/5! = e^-5·3125/120 in
  // place of the exact binomial value.
  EXPECT_NEAR(value("binomialresult"), std::exp(-5.0) * 3125.0 / 120.0, 1e-12);
  checkApprox(false);
  EXPECT_EQ(win->canvas("Canvas4").backdrop().toImage(), pictureImage("binomialgraphic"));
  EXPECT_EQ(text("binomialresult"), "0.24609375");
}

// 170 is the last count whose factorial fits in a double. The test checks the boundary on both
// sides, 171 and 170, for k and for k'.
TEST_F(ProbabilityOneTab, CountAbove170TurnsBlueAndEmptiesTheResult) {
  binomial("10", "0.5", "5");
  ASSERT_EQ(text("binomialresult"), "0.24609375");
  type("binomialk", "171");
  EXPECT_EQ(colour("binomialk"), kBlue);
  EXPECT_EQ(text("binomialresult"), "");
  EXPECT_EQ(colour("binomialresult"), kBlack);

  // 170 itself computes, in black.
  type("binomialk", "170");
  EXPECT_EQ(colour("binomialk"), kBlack);
  EXPECT_NE(text("binomialresult"), "");

  // The other fields compute with whatever k holds; the blue stays until k's own next change.
  type("binomialk", "171");
  // With k still 171 and n = 10, a change to p computes anyway. k lies above n, so the result is
  // 0, formatted as numbers::str writes it.
  type("binomialp", "0.25");
  EXPECT_EQ(colour("binomialk"), kBlue);
  EXPECT_EQ(text("binomialresult"), numbers::str(0.0));

  // k' follows the same rule on its own, and leaves k's colour alone.
  win->popup("binomialpop").setListIndex(1);
  type("binomialk", "5");
  // A fractional k' above 170 is refused like an integer one. Only k' turns blue, and the result
  // is emptied.
  type("binomialkprime", "170.5");
  EXPECT_EQ(colour("binomialkprime"), kBlue);
  EXPECT_EQ(colour("binomialk"), kBlack);
  EXPECT_EQ(text("binomialresult"), "");
  type("binomialkprime", "6");
  EXPECT_EQ(colour("binomialkprime"), kBlack);
  // Sum over k = 5..6 with n = 10, p = 0.25: C(10,5)p^5q^5 + C(10,6)p^6q^4.
  EXPECT_NEAR(
      value("binomialresult"),
      252.0 * std::pow(0.25, 5) * std::pow(0.75, 5) + 210.0 * std::pow(0.25, 6) * std::pow(0.75, 4),
      1e-12);
}

// The slot records whether k' was visible when the result text changed. If no write happens,
// seenVisible stays -1 and the check below fails.
TEST_F(ProbabilityOneTab, SelectorChangeRecomputesBeforeShowing) {
  binomial("10", "0.5", "5");
  type("binomialkprime", "10");
  int seenVisible = -1;
  QObject::connect(&field("binomialresult"), &QLineEdit::textChanged,
                   [&] { seenVisible = shown("binomialkprime") ? 1 : 0; });
  win->popup("binomialpop").setListIndex(1);
  // Summing k = 5..10 for n = 10, p = 0.5: (252 + 210 + 120 + 45 + 10 + 1)/1024 = 638/1024.
  EXPECT_NEAR(value("binomialresult"), 638.0 / 1024.0, 1e-12);
  EXPECT_EQ(seenVisible, 0);  // the result was written while k' was still hidden
  EXPECT_TRUE(shown("binomialkprime"));
}

// ---- Hypergeometric ----

struct HyperCase {
  // red and white are the chip counts, n the number drawn, and k the red chips among them. k' is
  // the upper end when row 1 asks for a sum.
  const char *red, *white, *n, *k, *kprime;
  int row;
  double expected;
  Rgb colour;
};

TEST_F(ProbabilityOneTab, HypergeometricCountsTheRedChips) {
  // Case check: 5 red, 5 white, 4 drawn, 2 red gives C(5,2)·C(5,2)/C(10,4) = 100/210 = 10/21. 10
  // red, 5 white, 3 drawn gives 45·5/455 = 45/91.
  const std::vector<HyperCase> cases = {
      {"5", "5", "4", "2", "", 0, 10.0 / 21.0, kBlack},
      {"10", "5", "3", "2", "", 0, 45.0 / 91.0, kBlack},
      {"5", "10", "3", "2", "", 0, 20.0 / 91.0, kBlack},
      {"5", "5", "4", "0", "4", 1, 1.0, kBlack},
      // More red chips than drawn: none of the ways exists, alone or as a sum's term.
      {"5", "5", "2", "3", "", 0, 0.0, kBlack},
      {"5", "5", "2", "3", "3", 1, 0.0, kBlack},
      {"2", "5", "4", "0", "4", 1, 1.0, kBlack},
      {"5", "5", "4", "2", "1", 1, 0.0, kBlack},
      {"", "", "", "", "", 0, 1.0, kBlack},
  };
  for (const HyperCase& c : cases) {
    SCOPED_TRACE(c.red);
    win->popup("hyperpop").setListIndex(c.row);
    type("hyperred", c.red);
    type("hyperwhite", c.white);
    type("hypern", c.n);
    type("hyperk", c.k);
    type("hyperkprime", c.kprime);
    EXPECT_NEAR(value("hyperresult"), c.expected, 1e-9)
        << c.red << " " << c.white << " " << c.n << " " << c.k << " " << c.kprime;
    EXPECT_EQ(colour("hyperresult"), c.colour) << c.k;
    // None of these inputs gets a colour, not even when k exceeds n or the sum is empty.
    for (const char* input : {"hyperred", "hyperwhite", "hypern", "hyperk", "hyperkprime"}) {
      SCOPED_TRACE(input);
      EXPECT_EQ(colour(input), kBlack);
    }
  }
}

// ---- The probability colours ----

TEST_F(ProbabilityOneTab, TypingIntoAResultFieldRecomputesNothing) {
  binomial("10", "0.5", "5");
  type("probrel1", "0.5");
  type("con1", "0.5");
  type("prob1", "0.5");
  const std::string lambda = text("binomiallamda");
  // A typed result is only coloured: 7 lies outside [0, 1] and turns red, and 0.5 is black. Later
  // checks show that no other field is recomputed.
  type("binomialresult", "7");
  EXPECT_EQ(colour("binomialresult"), kRed);
  type("binomialresult", "0.5");
  EXPECT_EQ(colour("binomialresult"), kBlack);
  type("probrel4", "3");
  type("probresult", "3");
  EXPECT_EQ(text("probrel1"), "0.5");
  EXPECT_EQ(text("probresult"), "3");
  EXPECT_EQ(colour("probresult"), kRed);
  EXPECT_EQ(text("binomiallamda"), lambda);
}

// p is out of range, yet λ = 2 · 1.5 = 3 and the result C(2,2)·1.5² = 2.25 are still computed,
// both marked red.
TEST_F(ProbabilityOneTab, OutOfRangePIsRedAndStillUsed) {
  type("binomialn", "2");
  type("binomialk", "2");
  type("binomialp", "1.5");
  EXPECT_EQ(colour("binomialp"), kRed);
  EXPECT_EQ(text("binomiallamda"), "3");
  EXPECT_EQ(text("binomialresult"), "2.25");
  EXPECT_EQ(colour("binomialresult"), kRed);
  type("binomialp", "0.5");
  EXPECT_EQ(colour("binomialp"), kBlack);
  EXPECT_EQ(text("binomialresult"), "0.25");
}

// ---- Probability relation ----

TEST_F(ProbabilityOneTab, UnionFollowsEveryInput) {
  // The union is P(A) + P(B) − P(A∩B) = 0.5 + 0.25 − 0.125 = 0.625, and it is recomputed after
  // each typed input.
  type("probrel1", "0.5");
  type("probrel2", "0.25");
  type("probrel3", "0.125");
  EXPECT_EQ(text("probrel4"), "0.625");
  EXPECT_EQ(colour("probrel4"), kBlack);

  // Union 0.75 + 0.5 − 0 = 1.25 exceeds 1, so only the union turns red. The inputs stay black.
  type("probrel1", "0.75");
  type("probrel2", "0.5");
  type("probrel3", "");
  EXPECT_EQ(text("probrel4"), "1.25");
  EXPECT_EQ(colour("probrel4"), kRed);
  for (const char* input : {"probrel1", "probrel2", "probrel3"}) {
    SCOPED_TRACE(input);
    EXPECT_EQ(colour(input), kBlack);
  }

  type("probrel2", "xyz");  // no leading number: 0, and black
  EXPECT_EQ(colour("probrel2"), kBlack);
  EXPECT_EQ(text("probrel4"), "0.75");

  type("probrel1", "");
  type("probrel2", "");
  EXPECT_EQ(text("probrel4"), "0");
}

// With the union 0.625, each radio button solves its own field. A = 0.625 − 0.25 + 0.125 = 0.5, B
// = 0.625 − 0.5 + 0.125 = 0.25, and A∩B = 0.5 + 0.25 − 0.625 = 0.125.
TEST_F(ProbabilityOneTab, EachRadioButtonSolvesItsFieldAndUnchecksItself) {
  struct Case {
    const char* radio;
    const char* solved;
    const char* a;
    const char* b;
    const char* ab;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"RadioButton1", "probrel1", "", "0.25", "0.125", "0.5"},
      {"RadioButton2", "probrel2", "0.5", "", "0.125", "0.25"},
      {"RadioButton3", "probrel3", "0.5", "0.25", "", "0.125"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    type("probrel1", c.a);
    type("probrel2", c.b);
    type("probrel3", c.ab);
    type("probrel4", "0.625");
    click(c.radio);
    EXPECT_EQ(text(c.solved), c.expected) << c.radio;
    EXPECT_EQ(text("probrel4"), "0.625") << c.radio;
    for (const char* radio : {"RadioButton1", "RadioButton2", "RadioButton3"}) {
      SCOPED_TRACE(radio);
      EXPECT_FALSE(win->radio(radio).value()) << radio << " after " << c.radio;
    }
    EXPECT_EQ(win->donothing, 1);
  }
}

// The slots record donothing at the moment probrel1 is written, and the union text at each
// rewrite. Solving A = 0.25 − 0.5 + 0 gives −0.25, which is red.
TEST_F(ProbabilityOneTab, SolveChainRecoloursAndRewritesTheUnionWhileDonothingIsZero) {
  type("probrel2", "0.5");
  type("probrel4", "2.5e-1");  // rewritten in the default form by the chain
  int donothingDuringWrite = -1;
  std::string unionDuringWrite;
  QObject::connect(&field("probrel1"), &QLineEdit::textChanged,
                   [&] { donothingDuringWrite = win->donothing; });
  QObject::connect(&field("probrel4"), &QLineEdit::textChanged,
                   [&] { unionDuringWrite = text("probrel4"); });
  click("RadioButton1");
  EXPECT_EQ(text("probrel1"), "-0.25");
  EXPECT_EQ(colour("probrel1"), kRed);
  EXPECT_EQ(donothingDuringWrite, 0);
  EXPECT_EQ(win->donothing, 1);
  // The union is recomputed from the written text: (-0.25 + 0.5) - 0.
  EXPECT_EQ(unionDuringWrite, "0.25");
  EXPECT_EQ(colour("probrel4"), kBlack);
  EXPECT_FALSE(win->radio("RadioButton1").value());
}

TEST_F(ProbabilityOneTab, SecondSolveReadsTheRewrittenUnion) {
  type("probrel2", "0.25");
  type("probrel3", "0.125");
  type("probrel4", "6.25e-1");  // the first solve rewrites it in the default form
  click("RadioButton1");
  EXPECT_EQ(text("probrel1"), "0.5");
  EXPECT_EQ(text("probrel4"), "0.625");
  type("probrel2", "0.5");  // P(A∪B) becomes 0.875
  click("RadioButton1");
  EXPECT_EQ(text("probrel1"), "0.5");
  EXPECT_EQ(text("probrel4"), "0.875");
}

// Disjoint events solve to a zero that reads back black; probabilities close together to their
// true difference at the typed digits (the doubles' would show 8.41620779732678e-12).
TEST_F(ProbabilityOneTab, SolvedIntersectionReadsBackBlack) {
  // The first case has a disjoint A and B: 0.5 + 0.25 − 0.75 = 0, which is black.
  struct Case {
    const char *a, *b, *u, *ab, *unionAfter;
  };
  const Case cases[] = {
      {"0.5", "0.25", "0.75", "0", "0.75"},
      {"8.861795808260082e-12", "0.12925", "0.1292500000004456", "8.41619580826008e-12",
       "0.129250000000446"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ab);
    type("probrel1", c.a);
    type("probrel2", c.b);
    type("probrel3", "");
    type("probrel4", c.u);
    click("RadioButton3");
    EXPECT_EQ(text("probrel3"), c.ab);
    EXPECT_EQ(colour("probrel3"), kBlack);
    EXPECT_EQ(text("probrel4"), c.unionAfter);
  }
}

// A solve whose value is already the field's text still rewrites the union from the three
// fields, in the default form, whatever form the user typed it in.
TEST_F(ProbabilityOneTab, SolveRewritesTheUnionAlsoWhenTheSolvedTextIsUnchanged) {
  // Each radio button gets the same consistent inputs, so the solved field keeps its text. The
  // union must still come back as "0.625" instead of the typed "6.25e-1".
  for (const char* radio : {"RadioButton1", "RadioButton2", "RadioButton3"}) {
    SCOPED_TRACE(radio);
    type("probrel1", "0.5");
    type("probrel2", "0.25");
    type("probrel3", "0.125");
    type("probrel4", "6.25e-1");  // consistent: each solve gives back the text its field holds
    click(radio);
    EXPECT_EQ(text("probrel1"), "0.5") << radio;
    EXPECT_EQ(text("probrel2"), "0.25") << radio;
    EXPECT_EQ(text("probrel3"), "0.125") << radio;
    EXPECT_EQ(text("probrel4"), "0.625") << radio;
    EXPECT_FALSE(win->radio(radio).value()) << radio;
    EXPECT_EQ(win->donothing, 1) << radio;
  }
}

// ---- Conditional probabilities ----

TEST_F(ProbabilityOneTab, TotalProbabilityOfB) {
  // P(B) = Σ P(B|Ai)·P(Ai) = 0.25 · (0.5 + 0.25 + 0.75 + 1) = 0.625.
  const char* given[] = {"0.5", "0.25", "0.75", "1"};
  const char* conFields[] = {"con1", "con2", "con3", "con4"};
  const char* probFields[] = {"prob1", "prob2", "prob3", "prob4"};
  for (int i = 0; i < 4; ++i) {
    type(conFields[i], given[i]);
    type(probFields[i], "0.25");
  }
  EXPECT_EQ(text("probresult"), "0.625");
  EXPECT_EQ(colour("probresult"), kBlack);

  for (int i = 0; i < 4; ++i) {
    type(conFields[i], "1");
    type(probFields[i], "0.5");
  }
  // 4 · 1 · 0.5 = 2 lies above 1, so the result turns red while the inputs stay black.
  EXPECT_EQ(text("probresult"), "2");
  EXPECT_EQ(colour("probresult"), kRed);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(colour(conFields[i]), kBlack);

  type("con1", "1.5");
  EXPECT_EQ(colour("con1"), kRed);
  // 1.5 · 0.5 + 3 · (1 · 0.5) = 2.25. The out-of-range input is red and is still used.
  EXPECT_EQ(text("probresult"), "2.25");

  for (int i = 0; i < 4; ++i) {
    type(conFields[i], "");
    type(probFields[i], "");
  }
  EXPECT_EQ(text("probresult"), "0");
}

TEST_F(ProbabilityOneTab, TotalProbabilityWaitsWhileDonothingIsNotOne) {
  type("con1", "0.5");
  type("prob1", "0.5");
  ASSERT_EQ(text("probresult"), "0.25");
  // Both 0 and 2 hold the computation back: the typed field is still recoloured, but the result
  // keeps 0.5 · 0.5 = 0.25.
  for (int held : {0, 2}) {
    SCOPED_TRACE(held);
    win->donothing = held;
    type("prob1", "1.5");
    EXPECT_EQ(colour("prob1"), kRed);
    EXPECT_EQ(text("probresult"), "0.25");
  }
  win->donothing = 1;
  type("prob1", "1");
  EXPECT_EQ(text("probresult"), "0.5");
  EXPECT_EQ(colour("prob1"), kBlack);
}

}  // namespace
