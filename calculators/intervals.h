// Confidence-level pick lists, margin of error and confidence interval.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace calc {

// ---- Confidence-level pick list (marginpop, PopupMenu5, PopupMenu4) ----

// Rows of every confidence-level pick list, in order.
inline constexpr std::array<std::string_view, 5> kConfidenceLevelRows{"99%", "95%", "90%", "80%",
                                                                      "Other"};
inline constexpr int kOtherLevelRow = 4;
// Row each list selects when it opens: the margin and the interval start at "95%", the
// hypothesis test at "90%".
inline constexpr int kMarginStartRow = 1;
inline constexpr int kIntervalStartRow = 1;
inline constexpr int kHypothesisStartRow = 2;

// What a pick writes into its z field.
struct LevelPick {
  bool writes = false;  // false: no row selected, nothing is written
  std::string text;     // the new text of the z field ("" for "Other")
  bool focus = false;   // "Other": the z field takes the keyboard focus after the write
};

// The critical value of a level row as a fixed text (2.57 and 1.64 as written, not computed).
// Two-sided texts (zα/2) serve all three lists; the one-sided texts (zα) only the hypothesis
// test's right- and left-tailed directions. Inline, so that every family offering the list
// shares it without a link.
inline LevelPick levelPick(int row, bool twoSided = true) {
  static constexpr std::array<std::string_view, 4> kTwoSided{"2.57", "1.96", "1.64", "1.28"};
  static constexpr std::array<std::string_view, 4> kOneSided{"2.32", "1.64", "1.28", "0.84"};
  LevelPick pick;
  if (row >= 0 && row < kOtherLevelRow) {
    pick.writes = true;
    pick.text = std::string(twoSided ? kTwoSided[row] : kOneSided[row]);
  } else if (row == kOtherLevelRow) {
    pick.writes = true;
    pick.focus = true;
  }
  return pick;
}

// ---- Margin of error (marginmethod) ----

// d = z / (2·√n), shown as 100·d with "#.0##" and a "%". Texts of marginn and margincustom,
// at the digits as typed: for n above 0 the true value, rounded once to the places shown.
std::string marginOfError(std::string_view n, std::string_view z);

// ---- Confidence interval (confidenceintervalvalue, conpop, k/n) ----

// Rows of conpop, in order.
inline constexpr std::array<std::string_view, 2> kIntervalTypeRows{"Value", "Percent"};

struct IntervalInputs {
  std::string n;           // intervaln
  std::string sigma;       // intervalsigma
  std::string average;     // intervalaverage
  std::string z;           // intervalz
  std::string percentN;    // intervalpercentn
  std::string proportion;  // intervalpercentn1: the Percent type reads p here, never k
};

struct IntervalBounds {
  std::string lower;  // intervalone
  std::string upper;  // intervaltwo
};

// Row 0 "Value": ȳ ∓ (z·σ)/√n; row 1 "Percent": p ∓ z·√((p·(1 − p))/n′); both "-#.000",
// from the digits as typed and rounded once, with no overflow or underflow part-way (σ 1e308
// over √100 gives bounds of ∓2.57e307). Where a text reads as an infinity, n or n′ is not above 0
// or the proportion's variance is negative, the double formula. No bounds (nothing is written)
// for any other row.
std::optional<IntervalBounds> confidenceInterval(int typeRow, const IntervalInputs& in);

// The k/n text of intervalpercentn1: k, n′ and their quotient each rounded to single precision,
// written as a single.
std::string proportionText(std::string_view k, std::string_view n);

// What conpop_Change sets for the selected type; none for any other row. The caller then
// recomputes the interval for the new type.
struct IntervalTypeForm {
  std::string_view picture;  // background picture of Canvas12, by its accessor's name
  bool valueEnabled;         // intervaln, intervalsigma, intervalaverage
  bool percentEnabled;       // intervalpercentk, intervalpercentn, intervalpercentn1
};
std::optional<IntervalTypeForm> intervalTypeForm(int typeRow);

}  // namespace calc
