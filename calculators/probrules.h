// Probability relation, total probability and Bayes' theorem: the three tools that combine
// probabilities typed by the user. Every function reads its texts with the lenient conversion, at
// the digits as typed (0.1 is one tenth), works exactly and writes the default text of the exact
// result rounded once; where a text reads as an infinity, the double formula's value. Colours are
// not returned: a probability field colours itself from its own text (calc::probabilityColour), so
// the handlers colour on write.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace calc {

// ---- Probability relation (probrelationmethod, RadioButton1..3_Action) ----

// P(A∪B) = (A + B) − AB. Texts of probrel1, probrel2, probrel3 -> probrel4. Worked from the
// typed digits, 0.1 + 0.2 − 0.3 is 0 and a difference of 1e-16 is 1e-16.
std::string probabilityUnion(std::string_view a, std::string_view b, std::string_view ab);

// Which probability a radio button solves: RadioButton1 -> A, RadioButton2 -> B,
// RadioButton3 -> AB.
enum class RelationTarget { A, B, AB };

struct RelationSolve {
  std::string target;     // new text of the solved field (probrel1, probrel2 or probrel3)
  std::string unionText;  // probrel4 as the write of `target` then recomputes it
};

// Solves the target from the other two and P(A∪B): U − B + AB, U − A + AB or A + B − U. The
// union is recomputed from the three fields with the target's new text read back, which is what
// writing the target field sets off.
RelationSolve solveProbabilityRelation(RelationTarget target, std::string_view a,
                                       std::string_view b, std::string_view ab, std::string_view u);

// ---- Total probability (conmethod) ----

// P(B) = c1·q1 + c2·q2 + c3·q3 + c4·q4 from the texts of con1..con4 (`given`) and
// prob1..prob4 (`priors`). No text while donothing is not exactly 1: probresult keeps its text.
std::optional<std::string> totalProbability(const std::array<std::string_view, 4>& given,
                                            const std::array<std::string_view, 4>& priors,
                                            int donothing = 1);

// ---- Bayes' theorem (bayesmethod, bayespop_Open, bayespop_Change) ----

// Rows of bayespop, in order.
inline constexpr std::array<std::string_view, 4> kBayesRows{"P(A1|B)", "P(A2|B)", "P(A3|B)",
                                                            "P(A4|B)"};

// P(Aj|B) for the selected row j of bayespop: (c(j+1)·q(j+1)) / D with D the sum of the four
// products, the exact value rounded once to a double; 0 for any index other than 0..3. Not
// guarded: D = 0 gives not-a-number or an infinity.
double bayesPosterior(const std::array<std::string_view, 4>& given,
                      const std::array<std::string_view, 4>& priors, int row);

struct BayesResult {
  std::string result;                // text of bayesresult
  std::optional<std::string> label;  // text of StaticText88, none for an index outside 0..3
};

// Everything the tool writes for the selected row: bayesmethod writes `result` (the exact
// posterior rounded once to its text),
// bayespop_Change then writes `label` when there is one (typing into an input leaves the
// label alone).
BayesResult bayes(const std::array<std::string_view, 4>& given,
                  const std::array<std::string_view, 4>& priors, int row);

}  // namespace calc
