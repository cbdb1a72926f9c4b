// Shared pieces of the probability tools: the colour of a probability text, the sum selector
// ("Just k:" / "Sum from") and the driver that adds a tool's terms from k up to k'.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "facts/colour.h"

namespace calc {

// Red when the text's leading number lies above 1 or below 0, black otherwise (empty text and
// text without a number read as 0: black). Used by every probability input and result field.
Rgb probabilityColour(std::string_view text);

// Rows of the four sum selectors, in the order the selector's open handler adds them; it then
// selects row 0.
inline constexpr int kJustK = 0;
inline constexpr int kSumFrom = 1;
inline constexpr std::array<std::string_view, 2> kSumSelectorRows{"Just k:", "Sum from"};

// Whether the selector's "to:" label and k' field are shown: hidden for row 0, shown otherwise.
// The selector's change handler first recomputes the tool, then applies this (label, then field).
bool sumRangeShown(int row);

// What a tool writes into its probability result field. `written` is false when the tool leaves
// the field as it is; `colour` is what the field's own text change makes of `text`.
struct ProbabilityText {
  bool written = true;
  std::string text;
  Rgb colour = kBlack;
};
ProbabilityText probabilityText(double value);

// The work the driver may spend on a stretch that no exact rule covers, in units of about one
// factorial step (a nanosecond or so); the sum of the terms met so far is then the result.
// Only a fractional k far below 0 gets there, in the Poisson and negative binomial sums, where
// the terms are finite and not 0 (a rate near 1, a 1 - p near 1 in size) or all infinite with
// one sign; the budget ends such a sum within a few milliseconds.
inline constexpr std::int64_t kSumWorkBudget = 1500000;
// The work of one term of plain arithmetic (powers, an exponential), in the same units.
inline constexpr std::int64_t kPlainTermWork = 25;
// Terms the budget allows when each costs `work` units.
inline constexpr std::int64_t sumTermCap(std::int64_t work) {
  return kSumWorkBudget / (work < kPlainTermWork ? kPlainTermWork : work);
}

// ---- Summing "Sum from": the shared driver -------------------------------------------------
// The loop of every "Sum from" is: s = 0; j = k; while (j < k' + 1.0) { s += term(j); j += 1.0; }
// The driver gives the same double for ordinary ranges and always ends quickly, using only
// exits that cannot change the result, and a cap where nothing exact is left (see SumTerms).
struct SumShape {
  // Whole-number support [lo, hi] of the distribution: when `hasSupport` and k is whole, every
  // term outside it is 0 and is skipped.
  bool hasSupport = false;
  double lo = 0.0, hi = 0.0;
  // Where a run of terms that are each 0 or not-a-number ends: for a counter value j, returns X
  // such that every counter value j' with j <= j' < X has a term of +-0 or not-a-number, and
  // whether a term is not-a-number changes at most once along such a run. X <= j when j is not
  // in such a run. May be empty.
  std::function<double(double)> zeroRunEnd;
  // The work of one term: kPlainTermWork plus the factorial steps it takes.
  std::int64_t termWork = kPlainTermWork;
};

double sumTerms(double k, double kprime, const std::function<double(double)>& term,
                const SumShape& shape);

// The value the loop's double counter reaches from j when it keeps adding 1.0 and stops at the
// first value >= bound (or where adding 1.0 no longer changes it). `last` is the value before.
struct CounterStop {
  double next;  // first counter value >= bound, or the value where the counter sticks
  double last;  // the counter value before `next` (== j when no step was taken)
  bool stuck;   // the counter stuck below bound
};
CounterStop advanceCounter(double j, double bound);

}  // namespace calc
