/*
 * Fills the formula help panel. Each tool's "?" action writes a name and an explanation into the
 * panel's two labels, formulaname and formulaexplanation. The texts are held as fixed
 * name–explanation pairs. Most buttons show exactly one pair. PushButton17 chooses between the two
 * binomial pairs using the binomialapprox check box. PushButton19 also brings the expected
 * method's window to the front. The design side builds the panel's group box with its two labels
 * and their starting texts. It also provides `helpButton`, which builds the uniform "?" button
 * that the tabs place on their pages.
 */
#include "mainwindow/helppanel.h"

#include "mainwindow/mainwindow.h"
#include "mainwindow/referencewindows.h"
#include "mainwindow/tabs.h"
#include "platform/buttons.h"
#include "platform/design.h"
#include "platform/textfields.h"

namespace mainwindow_handlers {

// The header's earlier extern declaration gives this array external linkage, so the expected
// method's window can show exactly the text the panel shows.
constexpr char kExpectedMethodExplanation[] =
    "The expected method calculates the expected value from the sum of the individual values and "
    "their respective probabilities, the square of the expected value is calculated similarly.  "
    "With the expected value and the square of the expected value, the variance and consequently "
    "the standard deviation can be obtained.";

namespace {

// Both members point at string literals with static storage, so each pair stays valid for the
// whole run.
struct Formula {
  const char* name;
  const char* explanation;
};

// Texts as the panel shows them, blanks included.
constexpr Formula kPermutations{
    "Permutations",
    "The number of permutations of length k that can be formed from a set of n distinct elements, "
    "repetitions not allowed, is denoted by the symbol nPk."};
constexpr Formula kCombinations{
    "Combinations",
    "The number of ways to form combinations of size k from a set of n distinct objects, "
    "repetitions not allowed, is denoted by nCk"};
constexpr Formula kCountingPermutations{
    "Counting Permutations",
    "The number of ways to arrange n objects, n1 being of one kind, n2 of a second kind, and so "
    "forth till to nr of an rth kind."};
constexpr Formula kFactorial{
    "Factorial",
    "The number of ways to permute distinct objects with repetitions. For example, 5! = 5x4x3x2x1 "
    "= 120 ways to permute five distinct objects. Note the odd yet true fact that 0! = 1"};
constexpr Formula kExponentLaw{
    "Exponent Law", "Fast exponent calculator.  For example,   2^4 = 2 x 2 x 2 x 2 = 16."};
constexpr Formula kBinomialApproximation{
    "Binomial Approximation",
    "As n\u2192\u221e and p\u21920 the product np=\u03bb is constant. This equation is a suitable "
    "approximation for the binomial probability model where p is the probability and k is the "
    "number of successes in n outcomes."};
constexpr Formula kBinomialProbability{
    "Binomial Probability",
    "Used for two possible outcomes, either success of failure. Let there be n trials, k "
    "successes and p success on any given trial."};
constexpr Formula kHypergeometric{
    "Hypergeometric",
    "Suppose an urn contains r red chips and w white chips, where r+w=N. If n chips are drawn out "
    "at random, without replacement, and if k denotes the number of red chips selected."};
constexpr Formula kProbabilityRelation{
    "Probability Relation",
    "This relation details the relationship between P(A), P(B), the intersectional probability "
    "of A and B and the union probability of A and B"};
constexpr Formula kConditionalProbability{
    "Conditional Probability",
    "Conditional probability is the probability of some event A, given the occurrence of some "
    "other event B."};
constexpr Formula kBayes{
    "Bayes' Theorem",
    "From probability theory, this equation tells us how to update probabilities in light of new "
    "evidence."};
constexpr Formula kGeometric{
    "Geometric Distribution",
    "The geometric distribution, like the binomial probability distribution, is based on either "
    "success of failure. Given a probability of success p of each trial, this equation calculates "
    "the probability the first success will be on the kth trial."};
constexpr Formula kNegativeBinomial{
    "Negative Binomial Distribution",
    "The negative binomial distribution, like the binomial probability distribution, is based on "
    "either success of failure. This equation finds the rth success on the kth trial given a "
    "probability p on any given trial."};
// This pair reuses the shared array instead of a copy of the text, so the panel and the window
// cannot drift apart.
constexpr Formula kExpectedMethod{"Expected Method", kExpectedMethodExplanation};
constexpr Formula kMarginOfError{
    "Margin of Error",
    "The margin of error associated with the estimate k/n where k is the number of successes in n "
    "independent trials, the confidence value is typically 95%  If a 1000 people were polled and "
    "the margin of error is 3.09%, this is the percentage that is off from the true value of an "
    "entire population"};
constexpr Formula kConfidenceInterval{
    "Confidence Interval",
    "Given a certain confidence level, the lower bound and the upper bound number is the range "
    "that we, for example, have 95% confidence the true value lies between."};

// Both labels are replaced on every call, so no text from a previously shown formula remains.
void show(platform::Window& w, const Formula& f) {
  w.label("formulaname").setText(f.name);
  w.label("formulaexplanation").setText(f.explanation);
}

}  // namespace

void PushButton1_Action(platform::Window& w) { show(w, kPermutations); }
void PushButton2_Action(platform::Window& w) { show(w, kCombinations); }
void PushButton14_Action(platform::Window& w) { show(w, kCountingPermutations); }
void PushButton15_Action(platform::Window& w) { show(w, kFactorial); }
void PushButton16_Action(platform::Window& w) { show(w, kExponentLaw); }

void PushButton17_Action(platform::Window& w) {
  // The pair follows the check box at the moment of the press.
  show(w, w.checkBox("binomialapprox").value() ? kBinomialApproximation : kBinomialProbability);
}

void PushButton18_Action(platform::Window& w) { show(w, kHypergeometric); }
void PushButton23_Action(platform::Window& w) { show(w, kProbabilityRelation); }
void PushButton24_Action(platform::Window& w) { show(w, kConditionalProbability); }
void PushButton25_Action(platform::Window& w) { show(w, kBayes); }
void PushButton20_Action(platform::Window& w) { show(w, kGeometric); }
void PushButton21_Action(platform::Window& w) { show(w, kNegativeBinomial); }

void PushButton19_Action(platform::Window& w) {
  // `expectedexplanation()` returns the live window or builds a new one, and that window is
  // brought to the front before the panel is updated.
  expectedexplanation()->showInFront();
  show(w, kExpectedMethod);
}

void PushButton22_Action(platform::Window& w) { show(w, kMarginOfError); }
void PushButton26_Action(platform::Window& w) { show(w, kConfidenceInterval); }

}  // namespace mainwindow_handlers

namespace mainwindow_design {

// Every help button is 31 by 20, has the caption "?" and carries the same tip. Only the number,
// name, position and handler come from the caller. The handler is moved into the row. The row is
// returned so that callers can chain `.in` or `.onPage` to place it.
platform::Row helpButton(int number, const char* name, int left, int top,
                         platform::Handler handler) {
  return platform::Row(number, platform::Kind::PushButton, name, left, top, 31, 20, "?")
      .help("Click here for more information")
      .action(std::move(handler));
}

std::vector<platform::Row> helpPanelRows() {
  using platform::Kind;
  using platform::Row;
  // The two labels are children of GroupBox25. The explanation label is multiline and 44 high,
  // which leaves room for the longer two-line texts. The starting texts stay until the first "?"
  // press.
  return {
      Row(288, Kind::GroupBox, "GroupBox25", 20, 535, 984, 90),
      Row(289, Kind::StaticText, "formulaname", 39, 544, 204, 20, "No Equation Selected")
          .in("GroupBox25")
          .makeBold()
          .alignLeft(),
      Row(290, Kind::StaticText, "formulaexplanation", 39, 570, 823, 44,
          "Click on \"More Info\" to learn more about the equation or routine you're using.")
          .in("GroupBox25")
          .alignLeft()
          .makeMultiline(),
  };
}

}  // namespace mainwindow_design
