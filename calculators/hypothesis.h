// Hypothesis test: the texts, rows and visibility that the type and direction set, the
// critical value by level and direction, the z statistic and the verdict.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calculators/intervals.h"

namespace calc {

// Rows of hypopop ("Type:"), in order: 0 a mean, any other row a proportion.
inline constexpr std::array<std::string_view, 2> kHypothesisTypeRows{"Value", "Percent"};

// Rows of hypotestpop ("Test:") for each type: 0 right-tailed, 1 left-tailed, 2 two-sided.
inline constexpr std::array<std::string_view, 3> kMeanTestRows{
    "Test if H1: μ > μo", "Test if H1: μ < μo", "Test if H1: μ ≠ μo"};
inline constexpr std::array<std::string_view, 3> kProportionTestRows{
    "Test if H1: p > po", "Test if H1: p < po", "Test if H1: p ≠ po"};
inline constexpr int kTwoSidedTestRow = 2;

// What hypopop_Change applies for the selected type row (row 0 "Value", any other "Percent").
// Order of the writes:
//   Value:   clear hypotestpop; show hsigma, hypo1; munot1, munot2; add `testRows`;
//            select row 0; StaticText92; hypo1; StaticText98; Canvas13.
//   Percent: hide hsigma, hypo1; clear hypotestpop; munot1, munot2; StaticText92;
//            add `testRows`; select row 0; StaticText98; Canvas13.
struct HypothesisTypeForm {
  bool sigmaVisible;                           // hsigma and hypo1
  std::string_view munot;                      // munot1 and munot2
  std::string_view hoLabel;                    // StaticText92
  std::array<std::string_view, 3> testRows;    // the new rows of hypotestpop
  std::optional<std::string_view> sigmaLabel;  // hypo1; the Percent form leaves it alone
  std::string_view sampleLabel;                // StaticText98
  std::string_view picture;                    // Canvas13's background, by accessor name
};
HypothesisTypeForm hypothesisTypeForm(int typeRow);

// What hypotestpop_Change writes for the selected type and direction; none when the type is
// not 0 or 1 or no direction row is selected (as while the rows are rebuilt).
struct DirectionTexts {
  std::string_view hypo;         // label of the H1 line, ends in a blank
  std::string_view explanation;  // explanationtext
  std::string_view zLabel;       // hypo11
};
std::optional<DirectionTexts> directionTexts(int typeRow, int testRow);

// The critical value that a level row of PopupMenu4 writes into hzvalue: two-sided texts for
// the two-sided direction, one-sided texts for the others and for no direction selected.
// Used by PopupMenu4_Change and again by hypotestpop_Change for the level already selected.
inline LevelPick hypothesisLevelPick(int levelRow, int testRow) {
  return levelPick(levelRow, testRow == kTwoSidedTestRow);
}

// z of the selected type: row 0 (ȳ − μo) / (σ / √n); any other row
// (k − n·po) / √((n·po)·(1 − po)). From the digits as typed: the difference and z² are exact, so
// 3 − 10·0.3 is 0, and z is the true value rounded once for any size of the inputs (a finite z
// is never lost to an overflow or underflow part-way). Where a text reads as an infinity, the
// double formula. Unguarded: may be infinite or not a number.
double zStatistic(int typeRow, std::string_view hnought, std::string_view yavg, std::string_view n,
                  std::string_view sigma);

struct HypothesisInputs {
  std::string hnought;  // μo or po
  std::string yavg;     // ȳ or k
  std::string n;        // hen
  std::string sigma;    // hsigma, the mean only
  std::string zc;       // hzvalue
};

struct HypothesisDecision {
  std::string zText;  // zvalnum: "z = " and z
  // hcalctext: none leaves it as it is (no direction selected); an empty text when there is
  // no sample to decide on (n not above 0); otherwise the verdict, for an infinite z too (a z
  // that is not a number is not rejected).
  std::optional<std::string> verdict;
};

// PushButton27_Action. Rejects right-tailed when z ≥ zc, left-tailed when z ≤ −zc, two-sided
// when z ≤ −zc or z ≥ zc: equality rejects. The verdict writes its numbers with "-#.0##", in
// exponent form from 1e15 on.
HypothesisDecision hypothesisDecision(int typeRow, int testRow, const HypothesisInputs& in);

}  // namespace calc
