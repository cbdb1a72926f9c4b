// The Permutations, Combinations, Factorial and Exponent Law tools of the "Combinatorics" tab,
// from the texts of their fields to the texts (and colours) they show. The main window's
// handlers read the fields, call these and write back:
//   permutationn_TextChange / permutationk_TextChange: countFieldRule on the changed field;
//     above the limit the field turns blue and `permutationresult` is emptied, otherwise it turns
//     black and `permutationsmethod` writes permutationsResult(n, k);
//   combinationn_TextChange / combinationk_TextChange: the same with combinationsResult;
//   factorialsource_TextChange: sets the input mask "##############", then factorialResult;
//   basefield_TextChange / exponentfield_TextChange: exponentLawResult.
#pragma once

#include <string>
#include <string_view>

#include "calculators/factorial.h"
#include "facts/colour.h"

namespace calc {

// n! / (n - k)!. For whole n >= 0 and whole k outside 0..n there is no way to pick, so the
// count is 0; whole k in 0..n give the true count at every size of n (an n too large for a double
// included), infinite above the largest double; other values (fractions, negative n) go through
// the factorial routine by its own rules, e.g. 5 and 2.5 give 120 / (2.5)! = -128.
double permutations(double n, double k);

// n! / ((n - k)! * k!), with the same 0 outside 0..n, the same true counts and the same factorial
// routine for other values.
double combinations(double n, double k);

// A count of things: whole and not negative, or a number too large for a double (read from a
// text such as "1e400"), which is whole too.
bool wholeCountOrInfinite(double x);

// The true counts of whole 0 <= k <= n (n may be +infinity, a count beyond every double): the
// double nearest the exact count, +infinity where none holds it. The products stop there, so they
// take at most a few hundred steps whatever n and k are.
double truePermutations(double n, double k);
double trueCombinations(double n, double k);
// n! for whole 0 <= n <= 170, the double nearest the exact product.
double trueFactorial(double n);

// Result text of Permutations from the texts of `permutationn` and `permutationk`.
std::string permutationsResult(std::string_view n, std::string_view k);

// Result text of Combinations from the texts of `combinationn` and `combinationk`.
std::string combinationsResult(std::string_view n, std::string_view k);

// The Factorial tool after an edit of `factorialsource`: the field's colour and the text of
// `factorialresult` (empty above the count limit).
struct FactorialOutcome {
  facts::Rgb sourceColour;
  std::string result;
};
FactorialOutcome factorialResult(std::string_view x);

// Result text of Exponent Law: `basefield` to the power `exponentfield`, unguarded.
std::string exponentLawResult(std::string_view base, std::string_view exponent);

}  // namespace calc
